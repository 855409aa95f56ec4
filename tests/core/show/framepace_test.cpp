#include <gtest/gtest.h>

#include <algorithm>

#include "core/show/framepace.h"

namespace {
constexpr double period = 1000.0 / 60;
} // namespace

// The change's frame is drawn at once for the refresh it can make; each
// timer after it draws the next refresh when woken at its time (or a little
// early or late), and one woken too late for it waits for the next one's
// time instead of drawing a moment the screen has passed.
TEST(FramePace, EachFrameIsForTheRefreshItCanStillMakeAndBegunAtItsTime) {
  struct Case {
    const char *what;
    double at;
    std::int64_t refresh;
    bool waits;
  } const cases[] = {
      {"at its time", 2 * period - 8, 2, false},
      {"half a ms early", 3 * period - 8.5, 3, false},
      {"2 ms late", 4 * period - 6, 4, false},
      {"too late for its refresh", 5 * period - 2, 6, true},
      {"at the next one's time", 6 * period - 8, 6, false},
      {"early again for a refresh drawn", 6 * period - 6, 7, true},
  };
  FramePace pace;
  EXPECT_EQ(pace.first(0.5, period).refresh, 1);
  for (const Case &c : cases) {
    const FrameTurn turn = pace.woken(c.at, period);
    EXPECT_EQ(turn.refresh, c.refresh) << c.what;
    EXPECT_EQ(turn.wait > 0, c.waits) << c.what;
    if (turn.wait > 0) { // woken again at the refresh's own time
      EXPECT_NEAR(c.at + turn.wait, double(c.refresh) * period - pace.lead(period), 1e-9) << c.what;
    }
  }
}

// The lead follows a slow frame at once and lets it go slowly, within its
// bounds.
TEST(FramePace, TheLeadFollowsWhatFramesTakeWithinABoundOfOneRefresh) {
  FramePace pace;
  EXPECT_DOUBLE_EQ(pace.lead(period), 8); // twice the 3 ms first guessed, and 2
  pace.took(9);                           // a slow frame
  EXPECT_DOUBLE_EQ(pace.lead(period), 11);
  pace.took(1); // a fast one
  EXPECT_DOUBLE_EQ(pace.lead(period), 10);
  for (int n = 0; n < 100; ++n)
    pace.took(0.5);
  EXPECT_DOUBLE_EQ(pace.lead(period), 5);
  pace.took(20);
  EXPECT_DOUBLE_EQ(pace.lead(period), period - 2);
  EXPECT_DOUBLE_EQ(pace.nextbegin(period), period - pace.lead(period));
}

// After a slow frame the lead is long; a timer then woken late by a busy
// machine still draws for the refresh it can make, not one ahead (which
// would be shown a refresh early).
TEST(FramePace, ALateTimerAfterASlowFrameDrawsForTheRefreshItMakes) {
  FramePace pace;
  pace.first(0, period);
  pace.took(20);
  ASSERT_DOUBLE_EQ(pace.lead(period), period - 2);
  const FrameTurn turn = pace.woken(pace.nextbegin(period) + 4, period);
  EXPECT_EQ(turn.wait, 0);
  EXPECT_EQ(turn.refresh, 2);
}

// Frames slower than a refresh (a busy machine) are each drawn, for a
// refresh or two later, and a timer late again after waiting draws at
// once: the effect goes on, never waiting for ever.
TEST(FramePace, SlowFramesAndLateTimersNeverStopTheEffect) {
  FramePace pace;
  pace.first(0, period);
  pace.took(30);
  std::int64_t last = 1;
  double at = pace.nextbegin(period);
  for (int n = 0; n < 20; ++n) {
    FrameTurn turn = pace.woken(at, period);
    if (turn.wait > 0)
      turn = pace.woken(at + turn.wait + 5, period); // woken 5 ms late again
    EXPECT_EQ(turn.wait, 0) << n;
    EXPECT_GT(turn.refresh, last) << n;
    EXPECT_LE(turn.refresh, last + 3) << n; // 30 ms is nearly two refreshes
    last = turn.refresh;
    pace.took(30);
    at = std::max(at + 30, pace.nextbegin(period));
  }
}
