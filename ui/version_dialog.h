// Version information. Ctrl+Alt+right click on the icon opens the settings
// file in the program the desktop associates with it.
#pragma once

#include <QDialog>
#include <QLabel>

#include "design/case.h"
#include "ui/desktop.h"

class QPushButton;

namespace kelmu {

inline constexpr const char* kVersionNumber = "3.11";

// The platform line beside the program's name: what this build runs on,
// "for 64bit Linux".
QString PlatformText();

// Whether a press on the icon is the settings gesture: the right button with
// exactly Ctrl and Alt held.
bool IsSettingsGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

class VersionIcon : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class VersionDialog : public QDialog {
  Q_OBJECT
 public:
  VersionDialog(const SettingsValues& settings, DesktopOpener& desktop, QWidget* parent = nullptr);

  VersionIcon* Icon() const { return icon_; }
  QLabel* VersionLabel() const { return versionLabel_; }
  QLabel* PlatformLabel() const { return platformLabel_; }
  QPushButton* OkButton() const { return okButton_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const SettingsValues& settings_;
  DesktopOpener& desktop_;
  VersionIcon* icon_ = nullptr;
  QLabel* nameLabel_ = nullptr;     // "ケルマ"
  QLabel* productLabel_ = nullptr;  // "VQ-MRL"
  QLabel* platformLabel_ = nullptr;
  QLabel* versionLabel_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace kelmu
