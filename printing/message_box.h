// The program's message box, for the main window and the print windows alike.
#pragma once

#include <QString>

#include "design/message_kinds.h"

class QWidget;

namespace kelmu {

// Modal: Japanese button texts ("OK", "キャンセル", "はい(&Y)", "いいえ(&N)"),
// the first button the default, "\r", "\r\n" and "\n" as line breaks, the
// text never taken for markup. Closing it counts as Cancel, or No / OK where
// there is no Cancel.
MessageAnswer ExecMessageBox(QWidget* parent, MessageIcon icon, const QString& caption,
                             const QString& text, MessageButtons buttons);

}  // namespace kelmu
