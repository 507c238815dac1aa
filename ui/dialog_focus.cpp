#include "ui/dialog_focus.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kelmu {

namespace {

// Every window the program opens over the main window is modal; menus,
// tooltips and completer lists never are.
bool IsModalWindow(const QObject* o, const QWidget& main) {
  if (!o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  return w != &main && w->isWindow() && w->isModal();
}

}  // namespace

DialogFocus::DialogFocus(QWidget& mainWindow) : main_(mainWindow) {
  qApp->installEventFilter(this);
}

DialogFocus::~DialogFocus() { qApp->removeEventFilter(this); }

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
  // A minimised window hides spontaneously; only a closing one is left.
  // Activated once the closing has finished: the next dialog of the same
  // command may be opening.
  if (event->type() == QEvent::Hide && !event->spontaneous() && IsModalWindow(watched, main_))
    QTimer::singleShot(0, this, [this] { ActivateTheWindowBelow(); });
  return QObject::eventFilter(watched, event);
}

void DialogFocus::ActivateTheWindowBelow() {
  if (QApplication::activePopupWidget()) return;
  QWidget* below = QApplication::activeModalWidget();
  if (!below) below = &main_;
  if (!below->isVisible() || below->isMinimized()) return;
  below->activateWindow();
}

}  // namespace kelmu
