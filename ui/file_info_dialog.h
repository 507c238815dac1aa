// File information: name and modification time of the file read last, and
// the design's comment (at most 25 characters, no "," and no line breaks,
// since the comment is one field of the data file).
#pragma once

#include <string>

#include <QDialog>
#include <QPlainTextEdit>

#include "design/case.h"

class QLineEdit;
class QPushButton;

namespace kelmu {

inline constexpr int kCommentMaxLength = 25;

// The comment as the box may hold it: without ",", CR, LF and the Unicode
// line and paragraph separators, and cut after kCommentMaxLength characters.
QString CleanComment(const QString& text);

// Modification date and time of `path` ("yyyy/MM/dd H:mm:ss"); "" when the
// file does not exist.
QString ModificationTimeText(const std::string& path);

// The comment box: refuses what CleanComment removes, typed, pasted or
// dropped; Enter is left to the dialog (its default button).
class CommentEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CommentEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void Enforce();
  bool enforcing_ = false;
};

class FileInfoDialog : public QDialog {
  Q_OBJECT
 public:
  FileInfoDialog(DesignCase& designCase, WorkingState& state, QWidget* parent = nullptr);

  // Form_Activate: fills the boxes from the state.
  void Fill();

  QLineEdit* FileNameBox() const { return fileNameBox_; }
  QLineEdit* TimeBox() const { return timeBox_; }
  CommentEdit* CommentBox() const { return commentBox_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Ok();

  DesignCase& case_;
  WorkingState& state_;
  QLineEdit* fileNameBox_ = nullptr;
  QLineEdit* timeBox_ = nullptr;
  CommentEdit* commentBox_ = nullptr;
  QString shown_;  // the comment as Fill put it into the box
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace kelmu
