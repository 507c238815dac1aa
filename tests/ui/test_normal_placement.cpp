#include "ui/normal_placement.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// A placement as a failure shows it.
void PrintTo(const QRect& r, std::ostream* os) {
  *os << QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

namespace kelmu {
namespace {

// Where the window stands: its frame's corner and client size, and the
// frame's size when it is not the client's. Such a frame is fluxbox's: a
// border as wide all round, 1 or none, around a title bar 19 high above the
// client area.
WindowPlace At(int x, int y, int w, int h, int frameW = 0, int frameH = 0) {
  const int border = frameW ? (frameW - w) / 2 : 0;
  const int title = frameH ? 19 : 0;
  return {QRect(x, y, frameW ? frameW : w, frameH ? frameH : h), QRect(x + border, y + border + title, w, h)};
}

// What the window shows, in the order Qt and the window manager tell it: a
// placement seen in the normal state, or Qt's news that the window is
// maximised or minimised (seen no more until it is normal again), or normal
// again; or the window manager's news of the directions in which it holds
// the window maximised.
struct Step {
  enum Kind { Seen, Maximised, Minimised, Normal, Asked, Held } kind;
  WindowPlace placed;
  Qt::Orientations held;
};
Step Seen(int x, int y, int w, int h, int frameW = 0, int frameH = 0) {
  return {Step::Seen, At(x, y, w, h, frameW, frameH), {}};
}
const Step kMaximised{Step::Maximised, {}, {}};
const Step kMinimised{Step::Minimised, {}, {}};
Step NormalAgain(int x, int y, int w, int h) { return {Step::Normal, At(x, y, w, h), {}}; }
// The program asks for the maximised state itself.
const Step kAsked{Step::Asked, {}, {}};
const Step kHeldDown{Step::Held, {}, Qt::Vertical};
const Step kHeldAcross{Step::Held, {}, Qt::Horizontal};
const Step kHeldBoth{Step::Held, {}, Qt::Horizontal | Qt::Vertical};
const Step kReleased{Step::Held, {}, {}};

struct Case {
  const char* what;
  std::vector<Step> steps;
  WindowPlace now;  // where the window stands at the close
  QRect expected;
};

// Started at (100, 80) with 900 x 600 on a 1280 x 900 screen; the sizes while
// maximised are the ones openbox, icewm and fluxbox give there.
// Frames are given where the rule looks at them: fluxbox's frame is 2 wider
// and 24 higher than the window, maximised 22 higher, and spans 880 down
// from the top when maximised in either direction.
TEST(NormalPlacementTest, TheNormalPlacementIsWhatTheUserLeftTheWindowAt) {
  // Resized by the user under fluxbox, then maximised down, across, or both.
  const Step kResized = Seen(100, 80, 700, 500, 702, 524);
  const QRect kUsers(100, 80, 700, 500);
  const Step kDown = Seen(100, 0, 700, 856, 702, 880);
  const Step kAcross = Seen(0, 80, 1278, 500, 1280, 524);
  const Step kBoth = Seen(0, 0, 1280, 858, 1280, 880);
  const WindowPlace kMaximisedAt = kBoth.placed;
  // Moved or narrowed by the user while maximised in one direction only.
  const Step kDownMovedAcross = Seen(200, 0, 700, 856, 702, 880);
  const Step kDownNarrowed = Seen(100, 0, 600, 856, 602, 880);
  const Step kAcrossMovedDown = Seen(0, 150, 1278, 500, 1280, 524);
  const Case cases[] = {
      // openbox tells the state first, then gives the maximised size.
      {"maximised, state first", {kMaximised}, At(0, 0, 1280, 881), {100, 80, 900, 600}},
      // icewm gives the size at the old place, moves the frame, then tells
      // the state, tens of milliseconds later or seconds on a busy machine.
      {"maximised, size first", {Seen(100, 80, 1280, 855), Seen(-5, -5, 1280, 855), kMaximised},
       At(-5, -5, 1280, 855), {100, 80, 900, 600}},
      {"resized, then maximised at once",
       {Seen(100, 80, 700, 500), Seen(100, 80, 1280, 855), Seen(-5, -5, 1280, 855), kMaximised},
       At(-5, -5, 1280, 855), {100, 80, 700, 500}},
      {"resized by the left edge, then maximised state first", {Seen(60, 80, 940, 600), kMaximised},
       At(0, 0, 1280, 881), {60, 80, 940, 600}},
      {"a drag that ends just before the maximise",
       {Seen(250, 150, 900, 600), Seen(400, 300, 900, 600), Seen(400, 300, 1280, 858),
        Seen(0, 0, 1280, 858), kMaximised},
       At(0, 0, 1280, 858), {400, 300, 900, 600}},
      {"moved, then minimised", {Seen(400, 300, 900, 600), kMinimised}, {}, {400, 300, 900, 600}},
      {"resized and moved, then minimised", {Seen(100, 80, 700, 500), Seen(300, 200, 700, 500), kMinimised},
       {}, {300, 200, 700, 500}},
      // openbox restores by telling the state at the maximised placement,
      // then giving the normal size at a place that is not yet the normal
      // one, then the move.
      {"maximised, restored and maximised again, state first",
       {kMaximised, NormalAgain(0, 0, 1280, 881), Seen(-1, -1, 900, 600), Seen(100, 80, 900, 600), kMaximised},
       At(0, 0, 1280, 881), {100, 80, 900, 600}},
      // icewm restores before it tells the state.
      {"maximised, restored and maximised again, size first",
       {Seen(100, 80, 1280, 855), Seen(-5, -5, 1280, 855), kMaximised, NormalAgain(100, 80, 900, 600),
        Seen(100, 80, 1280, 855), Seen(-5, -5, 1280, 855), kMaximised},
       At(-5, -5, 1280, 855), {100, 80, 900, 600}},
      // fluxbox restores with a window still maximised across, then the size, then the move.
      {"restored through a half-maximised state, then resized",
       {kMaximised, NormalAgain(0, 80, 1278, 600), Seen(0, 80, 900, 600), Seen(100, 80, 900, 600),
        Seen(100, 80, 1000, 650), kMaximised},
       At(0, 0, 1280, 858), {100, 80, 1000, 650}},
      // fluxbox carries out the program's request in two steps, and tells
      // the half-way state as the normal one.
      {"maximised by the program, in two steps",
       {kAsked, Seen(0, 80, 1278, 600), NormalAgain(0, 80, 1278, 600), Seen(0, 0, 1280, 858), kMaximised},
       At(0, 0, 1280, 858), {100, 80, 900, 600}},
      {"maximised by the program, restored and resized",
       {kAsked, kMaximised, NormalAgain(0, 0, 1280, 858), Seen(100, 80, 900, 600), Seen(100, 80, 1000, 650),
        kMaximised},
       At(0, 0, 1280, 858), {100, 80, 1000, 650}},
      // fluxbox carries out an outside program's request for both directions
      // one after the other, each size before its news; Qt takes the
      // window maximised down only as normal, and its news of the
      // directions may come after the sizes or before.
      {"maximised down, then across, the news after the sizes",
       {kResized, kDown, kHeldDown, kHeldBoth, kMaximised},
       kMaximisedAt, kUsers},
      {"maximised down, then across, the news between the sizes",
       {kResized, kDown, kHeldDown, kBoth, kHeldBoth, kMaximised},
       kMaximisedAt, kUsers},
      {"maximised down, then across, no news but Qt's", {kResized, kDown, kBoth, kMaximised},
       kMaximisedAt, kUsers},
      {"maximised down, then across, the news before the sizes",
       {kResized, kHeldDown, kDown, kHeldBoth, kBoth, kMaximised},
       kMaximisedAt, kUsers},
      {"maximised across, then down, the news after the sizes",
       {kResized, kAcross, kHeldAcross, kHeldBoth, kMaximised},
       kMaximisedAt, kUsers},
      {"maximised across, then down, the news between the sizes",
       {kResized, kAcross, kHeldAcross, kBoth, kHeldBoth, kMaximised},
       kMaximisedAt, kUsers},
      {"maximised across, then down, the news before the sizes",
       {kResized, kHeldAcross, kAcross, kHeldBoth, kBoth, kMaximised},
       kMaximisedAt, kUsers},
      // fluxbox drops the border once it holds the window maximised; Qt,
      // acting on the half step after that, frames it without the border.
      {"maximised down, then across, the half step framed without its border",
       {kResized, Seen(101, 1, 700, 856, 700, 878), kHeldBoth, kMaximised},
       kMaximisedAt, kUsers},
      {"maximised down, then across, the news first, the half step framed without its border",
       {kResized, kHeldDown, Seen(101, 1, 700, 856, 700, 878), kHeldBoth, kMaximised},
       kMaximisedAt, kUsers},
      {"maximised across, then down, the half step framed without its border",
       {kResized, Seen(1, 81, 1278, 500, 1278, 522), kHeldBoth, kMaximised},
       kMaximisedAt, kUsers},
      // Closed while maximised in one direction only: normal for Qt.
      {"maximised down only, the news after the size", {kResized, kDown, kHeldDown},
       kDown.placed, kUsers},
      {"maximised down only, the news before the size", {kResized, kHeldDown, kDown},
       kDown.placed, kUsers},
      // Only narrowed by the user: across it stands as the window maximised
      // down does, which is no step of the window manager's.
      {"narrowed, then maximised down only",
       {Seen(100, 80, 900, 600, 902, 624), Seen(100, 80, 700, 600, 702, 624), kHeldDown, kDown},
       kDown.placed, {100, 80, 700, 600}},
      // The user's last resize reached the screen's foot, not its top.
      {"lengthened, then maximised state first",
       {Seen(100, 80, 900, 600, 902, 624), Seen(100, 80, 900, 776, 902, 800), kHeldBoth, kMaximised},
       kMaximisedAt, {100, 80, 900, 776}},
      // Maximised in one direction only, the window is the user's to move
      // or resize in the other.
      {"maximised down only, then moved across, the news after the size",
       {kResized, kDown, kHeldDown, kDownMovedAcross}, kDownMovedAcross.placed, {200, 80, 700, 500}},
      {"maximised down only, then moved across, the news before the size",
       {kResized, kHeldDown, kDown, kDownMovedAcross}, kDownMovedAcross.placed, {200, 80, 700, 500}},
      {"maximised down only, then narrowed, the news after the size",
       {kResized, kDown, kHeldDown, kDownNarrowed}, kDownNarrowed.placed, {100, 80, 600, 500}},
      {"maximised down only, then narrowed, the news before the size",
       {kResized, kHeldDown, kDown, kDownNarrowed}, kDownNarrowed.placed, {100, 80, 600, 500}},
      // fluxbox's second step comes while the window is held in one
      // direction: it is the window manager's once it holds the window both ways.
      {"maximised down, moved across, then maximised across, the news after the sizes",
       {kResized, kDown, kHeldDown, kDownMovedAcross, kBoth, kHeldBoth, kMaximised},
       kMaximisedAt, {200, 80, 700, 500}},
      {"maximised down, moved across, then maximised across, the news before the sizes",
       {kResized, kHeldDown, kDown, kDownMovedAcross, kHeldBoth, kBoth, kMaximised},
       kMaximisedAt, {200, 80, 700, 500}},
      {"maximised across, moved down, then maximised down, the news after the sizes",
       {kResized, kAcross, kHeldAcross, kAcrossMovedDown, kBoth, kHeldBoth, kMaximised},
       kMaximisedAt, {100, 150, 700, 500}},
      // Restored before the news, as icewm does: where it was moved to stays.
      {"maximised down, moved across, restored before the news, then maximised",
       {kResized, kDown, kHeldDown, kDownMovedAcross, Seen(200, 80, 700, 500, 702, 524), kReleased, kHeldBoth,
        kMaximised},
       kMaximisedAt, {200, 80, 700, 500}},
      {"maximised down, restored, resized",
       {kResized, kHeldDown, kDown, kReleased, kResized, Seen(100, 80, 800, 550, 802, 574)},
       At(100, 80, 800, 550, 802, 574), {100, 80, 800, 550}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NormalPlacement p;
    p.Reset(At(100, 80, 900, 600));
    bool maximised = false;
    for (const Step& s : c.steps) {
      if (s.kind == Step::Asked) p.MaximiseAsked();
      if (s.kind == Step::Maximised || s.kind == Step::Minimised) p.StateTold();
      if (s.kind == Step::Seen || s.kind == Step::Normal) p.Seen(s.placed);
      if (s.kind == Step::Held) p.Held(s.held);
      if (s.kind != Step::Asked && s.kind != Step::Held) maximised = s.kind == Step::Maximised;
    }
    EXPECT_EQ(p.Normal(c.now, maximised), c.expected);
  }
}

}  // namespace
}  // namespace kelmu
