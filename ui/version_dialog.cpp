#include "ui/version_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>

#include "printing/window_helpers.h"

namespace kelmu {

namespace {

QFont Font(std::initializer_list<const char*> families, double points, bool bold = false) {
  QFont f;
  QStringList list;
  for (const char* name : families) list << QString::fromUtf8(name);
  f.setFamilies(list);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

}  // namespace

QString PlatformText() {
#if defined(Q_OS_LINUX)
  const QString system = QStringLiteral("Linux");
#elif defined(Q_OS_WIN)
  const QString system = QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
  const QString system = QStringLiteral("macOS");
#else
  const QString system = QSysInfo::kernelType();
#endif
  return QStringLiteral("for %1bit %2").arg(QSysInfo::WordSize).arg(system);
}

bool IsSettingsGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  const auto held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                 Qt::MetaModifier);
  return button == Qt::RightButton && held == (Qt::ControlModifier | Qt::AltModifier);
}

void VersionIcon::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->button(), event->modifiers());
  event->accept();
}

VersionDialog::VersionDialog(const SettingsValues& settings, DesktopOpener& desktop, QWidget* parent)
    : QDialog(parent), settings_(settings), desktop_(desktop) {
  setObjectName(QStringLiteral("VersionDialog"));
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);

  ima_v_ = new VersionIcon(this);
  ima_v_->setObjectName(QStringLiteral("ima_v"));
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  ima_v_->setPixmap(icon.pixmap(TwipsToPx(480), TwipsToPx(480)));
  ima_v_->setGeometry(TwipsToPx(480), TwipsToPx(480), TwipsToPx(480), TwipsToPx(480));
  connect(ima_v_, &VersionIcon::pressed, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            if (IsSettingsGesture(button, modifiers)) OpenSettingsFile(desktop_, settings_.SettingsPath);
          });

  auto label = [this](int index, const QString& text, int x, int y, const QFont& font) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("lbl_v_%1").arg(index));
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->adjustSize();
    l->move(TwipsToPx(x), TwipsToPx(y));
    lbl_v_[index] = l;
  };
  // The Mincho face the report resolves "ＭＳ 明朝" to.
  label(1, QStringLiteral("ケルマ"), 1200, 480, ReportDialogFont(11.25, "ＭＳ 明朝"));
  label(0, QStringLiteral("VQ-MRL"), 1200, 900,
        Font({"Times New Roman", "Liberation Serif", "DejaVu Serif Condensed", "DejaVu Serif"}, 14.25, true));
  label(4, PlatformText(), 2376, 960,
        Font({"Times New Roman", "Liberation Serif", "DejaVu Serif Condensed", "DejaVu Serif"}, 11.25));
  // A wider stand-in for the serif font must not run the title into its tag.
  lbl_v_[4]->move(std::max(lbl_v_[4]->x(), lbl_v_[0]->geometry().right() + 6), lbl_v_[4]->y());
  label(3, QStringLiteral("Version ") + QLatin1String(kVersionNumber), 1635, 1320,
        Font({"Times New Roman", "Liberation Serif", "DejaVu Serif Condensed", "DejaVu Serif"}, 11.25));

  cmd_v_ = new QPushButton(QStringLiteral("OK"), this);
  cmd_v_->setObjectName(QStringLiteral("cmd_v"));
  cmd_v_->setGeometry(TwipsToPx(1980), TwipsToPx(2400), TwipsToPx(960), TwipsToPx(435));
  cmd_v_->setDefault(true);
  connect(cmd_v_, &QPushButton::clicked, this, &QDialog::accept);

  setFixedSize(TwipsToPx(4770), TwipsToPx(2955));
}

void VersionDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(this);
}

// The etched separator above the button.
void VersionDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  p.setPen(Qt::black);
  p.drawLine(TwipsToPx(240), TwipsToPx(2250), TwipsToPx(4448), TwipsToPx(2250));
  p.setPen(Qt::white);
  p.drawLine(TwipsToPx(240), TwipsToPx(2250) + 1, TwipsToPx(4448), TwipsToPx(2250) + 1);
}

}  // namespace kelmu
