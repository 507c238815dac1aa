/*
 * Builds the fixed-size version dialog from twip coordinates, which TwipsToPx turns into pixels:
 * an icon, four labels, the OK button and an etched separator drawn by paintEvent. The icon passes
 * each mouse press on as its pressed signal. The dialog tests that press with IsSettingsGesture
 * and, on a match, opens the settings file through the DesktopOpener it was given. The settings
 * and the opener are held by reference, so both must outlive the dialog.
 */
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

// Times New Roman, or the serif face most like it.
QFont SerifFont(double points, bool bold = false) {
  QFont f;
  // The families are tried in order, so a system without Times New Roman falls back to Liberation
  // Serif, then to the DejaVu faces.
  f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                 QStringLiteral("DejaVu Serif Condensed"), QStringLiteral("DejaVu Serif")});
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
  // QSysInfo::WordSize is the pointer width in bits, so a 64-bit Linux build reads "for 64bit
  // Linux".
  return QStringLiteral("for %1bit %2").arg(QSysInfo::WordSize).arg(system);
}

bool IsSettingsGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // Only these four modifiers count, so any other modifier flag does not spoil the match;
  // Ctrl+Alt+Shift fails, as do Ctrl alone and the left button.
  const auto held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                 Qt::MetaModifier);
  return button == Qt::RightButton && held == (Qt::ControlModifier | Qt::AltModifier);
}

void VersionIcon::mousePressEvent(QMouseEvent* event) {
  emit pressed(event->button(), event->modifiers());
  // The press is accepted here, so it does not travel on to the dialog.
  event->accept();
}

VersionDialog::VersionDialog(const SettingsValues& settings, DesktopOpener& desktop, QWidget* parent)
    : QDialog(parent), settings_(settings), desktop_(desktop) {
  setObjectName(QStringLiteral("VersionDialog"));
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  CentreAndEndWaitOnFirstShow(this);

  icon_ = new VersionIcon(this);
  icon_->setObjectName(QStringLiteral("icon"));
  QIcon icon = QApplication::windowIcon();
  // When the application has no window icon, the style's computer icon takes its place.
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  icon_->setPixmap(icon.pixmap(TwipsToPx(480), TwipsToPx(480)));
  icon_->setGeometry(TwipsToPx(480), TwipsToPx(480), TwipsToPx(480), TwipsToPx(480));
  connect(icon_, &VersionIcon::pressed, this,
          [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            if (IsSettingsGesture(button, modifiers)) OpenSettingsFile(desktop_, settings_.SettingsPath);
          });

  auto label = [this](const char* name, const QString& text, int x, int y, const QFont& font) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    // Each label is sized to its text before it is moved, so a later geometry() call reads its
    // real width.
    l->adjustSize();
    l->move(TwipsToPx(x), TwipsToPx(y));
    return l;
  };
  // The Mincho face the report resolves "ＭＳ 明朝" to.
  nameLabel_ = label("nameLabel", QStringLiteral("ケルマ"), 1200, 480, ReportDialogFont(11.25, "ＭＳ 明朝"));
  productLabel_ = label("productLabel", QStringLiteral("VQ-MRL"), 1200, 900, SerifFont(14.25, true));
  platformLabel_ = label("platformLabel", PlatformText(), 2376, 960, SerifFont(11.25));
  // A wider stand-in for the serif font must not run the title into its tag.
  platformLabel_->move(std::max(platformLabel_->x(), productLabel_->geometry().right() + 6),
                       platformLabel_->y());
  versionLabel_ = label("versionLabel", QStringLiteral("Version ") + QLatin1String(kVersionNumber), 1635,
                        1320, SerifFont(11.25));

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("okButton"));
  okButton_->setGeometry(TwipsToPx(1980), TwipsToPx(2400), TwipsToPx(960), TwipsToPx(435));
  // As the default button, it lets Enter close the dialog through accept.
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

  // Fixed after the children are placed; this size, like every position above, is given in twips.
  setFixedSize(TwipsToPx(4770), TwipsToPx(2955));
}

// The etched separator above the button.
void VersionDialog::paintEvent(QPaintEvent* event) {
  // The base paint runs first, so the two lines are drawn over the dialog's background.
  QDialog::paintEvent(event);
  QPainter p(this);
  p.setPen(Qt::black);
  p.drawLine(TwipsToPx(240), TwipsToPx(2250), TwipsToPx(4448), TwipsToPx(2250));
  // The white line sits one pixel below the black one, wherever TwipsToPx places 2250.
  p.setPen(Qt::white);
  p.drawLine(TwipsToPx(240), TwipsToPx(2250) + 1, TwipsToPx(4448), TwipsToPx(2250) + 1);
}

}  // namespace kelmu
