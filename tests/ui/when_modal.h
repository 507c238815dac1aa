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

// Runs `act` on the next modal widget of type T once it is up.
template <typename T>
inline void WhenModalIs(std::function<void(T*)> act) {
  QTimer::singleShot(0, [act] {
    if (T* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      act(w);
      return;
    }
    WhenModalIs<T>(act);
  });
}

}  // namespace kelmu
