#include "printing/window_helpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "report/page_document.h"

namespace kelmu {

void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

ScopedCursor::ScopedCursor(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }

ScopedCursor::~ScopedCursor() { QApplication::restoreOverrideCursor(); }

void EndWaitCursor() {
  if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
    QApplication::restoreOverrideCursor();
}

QFont DialogFont(double points) {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                    QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
  font.setPointSizeF(points);
  return font;
}

QFont ReportDialogFont(double points, std::string_view fontName) {
  QFont f;
  try {
    f = QFont(QString::fromStdString(ResolveFontFamily(fontName)));
  } catch (const ReportFontError&) {
  }
  f.setPointSizeF(points);
  return f;
}

}  // namespace kelmu
