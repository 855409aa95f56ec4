#include <gtest/gtest.h>

#include "core/show/transition.h"

TEST(Transition, NamesRoundTripAndUnknownNamesAreRefused) {
  for (const Transition t : {Transition::tiles, Transition::crossfade, Transition::kenburns})
    EXPECT_EQ(parsetransition(transitionname(t)), t);
  for (const char *bad : {"", "Tiles", "fade", "crossfade "})
    EXPECT_FALSE(parsetransition(bad)) << bad;
}

TEST(Transition, CrossfadeGivesOldMixAndNewAtItsStartMiddleAndEnd) {
  struct Case {
    std::int64_t ms, length;
    int share;
  } const cases[] = {
      {0, 1000, 0},    {500, 1000, 128}, {1000, 1000, 256}, {1500, 1000, 256}, {-20, 1000, 0},
      {250, 500, 128}, {1, 1000, 0},     {999, 1000, 256},  {0, 0, 256}, // no time: a cut
  };
  for (const Case &c : cases)
    EXPECT_EQ(crossfadeshare(c.ms, c.length), c.share) << c.ms << " of " << c.length;
}

TEST(Transition, CrossfadeLastsASecondOrHalfAShorterInterval) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {5000, 1000}, {2000, 1000}, {1000, 500}, {1500, 750}, {0, 0}};
  for (auto [interval, length] : cases)
    EXPECT_EQ(crossfadelength(interval), length) << interval;
}

namespace {
bool inside(const ViewRect &r, int w, int h) {
  constexpr double slack = 1e-9;
  return r.left >= -slack && r.top >= -slack && r.width > 0 && r.height > 0 &&
         r.left + r.width <= w + slack && r.top + r.height <= h + slack;
}
} // namespace

// For landscape, portrait and panorama pictures and one smaller than any
// screen: every window along the way lies inside the picture, with its
// proportions; one end is the whole picture and the other the deepest
// window; the seed decides, and different seeds move differently.
TEST(Transition, KenBurnsStaysInsideThePictureAndIsWholeAtOneEnd) {
  struct Case {
    const char *name;
    int w, h;
  } const cases[] = {{"landscape", 6000, 4000},
                     {"portrait", 3000, 4000},
                     {"panorama", 12000, 2000},
                     {"small", 120, 90}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ViewRect whole{0, 0, double(c.w), double(c.h)};
    int zoomins = 0;
    std::vector<ViewRect> deeps;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      const KenBurns path = kenburns(c.w, c.h, seed);
      EXPECT_EQ(path, kenburns(c.w, c.h, seed)) << "the same seed, the same way";
      const bool zoomin = path.from == whole;
      EXPECT_TRUE(zoomin || path.to == whole) << seed;
      zoomins += zoomin;
      const ViewRect deep = zoomin ? path.to : path.from;
      EXPECT_NEAR(deep.width, c.w * kenburnsdepth, 1e-9);
      EXPECT_NEAR(deep.height, c.h * kenburnsdepth, 1e-9);
      deeps.push_back(deep);
      if (c.h > c.w) {
        // A portrait's deep window keeps to the upper part: its top edge in
        // the upper 35 % of the room it has to move in.
        EXPECT_LE(deep.top, 0.35 * (c.h - deep.height) + 1e-9);
      }
      for (int step = 0; step <= 20; ++step) {
        const ViewRect r = kenburnsat(path, step / 20.0);
        EXPECT_TRUE(inside(r, c.w, c.h)) << seed << " at " << step;
        EXPECT_NEAR(r.width / r.height, double(c.w) / c.h, 1e-9);
      }
      EXPECT_EQ(kenburnsat(path, -1), path.from);
      EXPECT_EQ(kenburnsat(path, 2), path.to);
    }
    EXPECT_GT(zoomins, 5);
    EXPECT_LT(zoomins, 35);
    EXPECT_NE(deeps[0], deeps[1]);
  }
}

TEST(Transition, KenBurnsMovesEvenly) {
  const KenBurns path{{0, 0, 1000, 500}, {100, 50, 870, 435}};
  EXPECT_EQ(kenburnsat(path, 0.5), (ViewRect{50, 25, 935, 467.5}));
  EXPECT_EQ(kenburnsat(path, 0.25).left - kenburnsat(path, 0).left,
            kenburnsat(path, 1).left - kenburnsat(path, 0.75).left);
}
