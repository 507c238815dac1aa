/*
 * The Qt side of the message hook: Show runs a modal box through ExecMessageBox, Beep sounds the
 * application beep, and Wait calls WaitSeconds.
 */
#include "ui/messages.h"

#include <QApplication>

#include "report/layout.h"

namespace kelmu {

MessageAnswer QtMessageHook::Show(QWidget* parent, MessageIcon icon, const QString& caption,
                                  const QString& text, MessageButtons buttons) {
  return ExecMessageBox(parent, icon, caption, text, buttons);
}

void QtMessageHook::Beep() { QApplication::beep(); }

void QtMessageHook::Wait(int seconds) { WaitSeconds(seconds); }

}  // namespace kelmu
