// Answering a modal window from a test: the window's own event loop runs the
// answer once the window is up.
#pragma once

#include <functional>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace kelmu {

// Runs `act` on the next modal widget once it is up.
inline void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      WhenModal(act);
      return;
    }
    act(w);
  });
}

}  // namespace kelmu
