#include "ui/dialog_focus.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kelmu {

namespace {

// Every window the program opens over the main window is modal; menus,
// tooltips and completer lists are popups and never count.
bool IsModalWindow(const QObject* o, const QWidget& main) {
  if (!o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  return w != &main && w->isWindow() && w->isModal() && !(w->windowType() == Qt::Popup) &&
         w->windowType() != Qt::ToolTip;
}

}  // namespace

DialogFocus::DialogFocus(QWidget& mainWindow, std::function<void()> opened)
    : main_(mainWindow), opened_(std::move(opened)) {
  qApp->installEventFilter(this);
}

DialogFocus::~DialogFocus() { qApp->removeEventFilter(this); }

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A minimised window hides spontaneously; only a closing one is left.
  if ((type == QEvent::Show || type == QEvent::Hide) && !event->spontaneous() &&
      IsModalWindow(watched, main_)) {
    if (type == QEvent::Show) {
      if (opened_) opened_();
    } else {
      // Once the closing has finished: the next dialog of the same command
      // may be opening.
      QTimer::singleShot(0, this, [this] { ActivateTheWindowBelow(); });
    }
  }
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
