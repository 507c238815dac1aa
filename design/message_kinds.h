// The kinds of a message box: which buttons, which icon, and the answer.
// Plain values, so that the routines below the windows can ask too.
#pragma once

namespace kelmu {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { Information, Question, Exclamation, Critical };
enum class MessageAnswer { Ok, Cancel, Yes, No };

}  // namespace kelmu
