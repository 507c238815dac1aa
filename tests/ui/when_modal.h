// Answering a modal window from a test: the window's own event loop runs the
// answer once the window is up.
#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace kelmu {

// An answer that failed half-way leaves its window open, and the test would
// wait on that window's event loop until its time limit: it is closed.
inline void CloseIfTheAnswerFailed(const QPointer<QWidget>& w) {
  if (!::testing::Test::HasFatalFailure() || !w || !w->isVisible()) return;
  if (auto* dialog = qobject_cast<QDialog*>(w.data()))
    dialog->reject();
  else
    w->close();
}

// Runs `act` on the next modal widget once it is up.
inline void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      WhenModal(act);
      return;
    }
    const QPointer<QWidget> answered(w);
    act(w);
    CloseIfTheAnswerFailed(answered);
  });
}

// Runs `act` on the next modal widget of type T once it is up.
template <typename T>
inline void WhenModalIs(std::function<void(T*)> act) {
  QTimer::singleShot(0, [act] {
    if (T* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      const QPointer<QWidget> answered(w);
      act(w);
      CloseIfTheAnswerFailed(answered);
      return;
    }
    WhenModalIs<T>(act);
  });
}

}  // namespace kelmu
