#include "ui/normal_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kelmu {
namespace {

// What the window shows, in the order the window manager tells it: a
// placement seen in the normal state (frame corner, client size), or the
// news that the window is maximised or minimised (seen no more until it is
// normal again), or normal again.
struct Step {
  enum Kind { Seen, Maximised, Minimised, Normal, Asked } kind;
  QRect placed;
};
Step Seen(int x, int y, int w, int h) { return {Step::Seen, QRect(x, y, w, h)}; }
const Step kMaximised{Step::Maximised, {}};
const Step kMinimised{Step::Minimised, {}};
Step NormalAgain(int x, int y, int w, int h) { return {Step::Normal, QRect(x, y, w, h)}; }
// The program asks for the maximised state itself.
const Step kAsked{Step::Asked, {}};

struct Case {
  const char* what;
  std::vector<Step> steps;
  QSize maximisedSize;  // the window's size while maximised, at the close
  QRect expected;
};

// Started at (100, 80) with 900 x 600 on a 1280 x 900 screen; the sizes while
// maximised are the ones openbox, icewm and fluxbox give there.
TEST(NormalPlacementTest, TheNormalPlacementIsWhatTheUserLeftTheWindowAt) {
  const Case cases[] = {
      // openbox tells the state first, then gives the maximised size.
      {"maximised, state first", {kMaximised}, {1280, 881}, {100, 80, 900, 600}},
      // icewm gives the size at the old place, moves the frame, then tells
      // the state, tens of milliseconds later or seconds on a busy machine.
      {"maximised, size first", {Seen(100, 80, 1280, 855), Seen(-5, -5, 1280, 855), kMaximised},
       {1280, 855}, {100, 80, 900, 600}},
      {"resized, then maximised at once",
       {Seen(100, 80, 700, 500), Seen(100, 80, 1280, 855), Seen(-5, -5, 1280, 855), kMaximised},
       {1280, 855}, {100, 80, 700, 500}},
      {"resized by the left edge, then maximised state first", {Seen(60, 80, 940, 600), kMaximised},
       {1280, 881}, {60, 80, 940, 600}},
      {"a drag that ends just before the maximise",
       {Seen(250, 150, 900, 600), Seen(400, 300, 900, 600), Seen(400, 300, 1280, 858),
        Seen(0, 0, 1280, 858), kMaximised},
       {1280, 858}, {400, 300, 900, 600}},
      {"moved, then minimised", {Seen(400, 300, 900, 600), kMinimised}, {}, {400, 300, 900, 600}},
      {"resized and moved, then minimised", {Seen(100, 80, 700, 500), Seen(300, 200, 700, 500), kMinimised},
       {}, {300, 200, 700, 500}},
      // openbox restores by telling the state at the maximised placement,
      // then giving the normal size at a place that is not yet the normal
      // one, then the move.
      {"maximised, restored and maximised again, state first",
       {kMaximised, NormalAgain(0, 0, 1280, 881), Seen(-1, -1, 900, 600), Seen(100, 80, 900, 600), kMaximised},
       {1280, 881}, {100, 80, 900, 600}},
      // icewm restores before it tells the state.
      {"maximised, restored and maximised again, size first",
       {Seen(100, 80, 1280, 855), Seen(-5, -5, 1280, 855), kMaximised, NormalAgain(100, 80, 900, 600),
        Seen(100, 80, 1280, 855), Seen(-5, -5, 1280, 855), kMaximised},
       {1280, 855}, {100, 80, 900, 600}},
      // fluxbox restores with a window still maximised across, then the size, then the move.
      {"restored through a half-maximised state, then resized",
       {kMaximised, NormalAgain(0, 80, 1278, 600), Seen(0, 80, 900, 600), Seen(100, 80, 900, 600),
        Seen(100, 80, 1000, 650), kMaximised},
       {1280, 858}, {100, 80, 1000, 650}},
      // fluxbox carries out the program's request in two steps, and tells
      // the half-way state as the normal one.
      {"maximised by the program, in two steps",
       {kAsked, Seen(0, 80, 1278, 600), NormalAgain(0, 80, 1278, 600), Seen(0, 0, 1280, 858), kMaximised},
       {1280, 858}, {100, 80, 900, 600}},
      {"maximised by the program, restored and resized",
       {kAsked, kMaximised, NormalAgain(0, 0, 1280, 858), Seen(100, 80, 900, 600), Seen(100, 80, 1000, 650),
        kMaximised},
       {1280, 858}, {100, 80, 1000, 650}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NormalPlacement p;
    p.Reset(QRect(100, 80, 900, 600));
    bool maximised = false;
    for (const Step& s : c.steps) {
      if (s.kind == Step::Asked) p.MaximiseAsked();
      if (s.kind == Step::Maximised || s.kind == Step::Minimised) p.StateTold();
      if (s.kind == Step::Seen || s.kind == Step::Normal) p.Seen(s.placed);
      if (s.kind != Step::Asked) maximised = s.kind == Step::Maximised;
    }
    const std::optional<QSize> enlarged = maximised ? std::optional(c.maximisedSize) : std::nullopt;
    EXPECT_EQ(p.Normal(enlarged), c.expected);
  }
}

}  // namespace
}  // namespace kelmu
