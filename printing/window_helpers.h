// What the dialogs and windows share: the original layout's twips in
// pixels, centring, and their fonts.
#pragma once

#include <QCursor>
#include <QFont>
#include <string_view>

class QCheckBox;
class QWidget;

namespace kelmu {

// Twips of the original layout to pixels, to the nearest pixel.
constexpr int TwipsToPx(int twips) { return (twips + 7) / 15; }

// The first time the program shows a dialog: centres it on its screen, frame
// included, and takes away the hourglass of the command that opened it
// (EndWaitCursor). Shown again on its way back from the minimised state, it
// stays where the user put it.
void CentreAndEndWaitOnFirstShow(QWidget* window);

// A pointer over every window of the program while it lives: the hourglass
// by default.
class ScopedCursor {
 public:
  explicit ScopedCursor(Qt::CursorShape shape = Qt::WaitCursor);
  ~ScopedCursor();
  ScopedCursor(const ScopedCursor&) = delete;
  ScopedCursor& operator=(const ScopedCursor&) = delete;
};

// Makes `caption` the caption of `box`, for a caption the box cannot show
// itself (one that wraps): a left click on it ticks or unticks the box and
// gives it the focus, as a click on the box's own caption does.
void AttachCaption(QWidget* caption, QCheckBox* box);

// Takes away the hourglass of the command that opened a dialog, once the
// dialog shows.
void EndWaitCursor();

// The dialogs' Gothic face, at the size: "ＭＳ ゴシック" where a font
// substitution provides it, else an installed Japanese Gothic.
QFont DialogFont(double points = 10.5);

// A font name of the report ("ＭＳ ゴシック" by default, "ＭＳ 明朝", ...) as
// the report resolves it to an installed family, at the size; the
// application font when the family is missing.
QFont ReportDialogFont(double points, std::string_view fontName = "ＭＳ ゴシック");

}  // namespace kelmu
