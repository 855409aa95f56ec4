/*
 * Checks how large a picture is shown and where it lands on the window. showarea gives the room
 * beside the caption bar, fitsize shrinks a picture into that room, and revealoffsets places the
 * result; the last test runs them in this order. sameshape is apart from that path and compares
 * proportions only.
 */
#include <gtest/gtest.h>

#include "core/fit.h"
#include "core/show/reveal.h"

TEST(Fit, Sizes) {
  struct Case {
    int picw, pich, areaw, areah;
    FitSize fitted;
    const char *why;
  } const cases[] = {
      {640, 480, 1920, 1048, {640, 480}, "smaller: never enlarged"},
      {1920, 1048, 1920, 1048, {1920, 1048}, "equal: as it is"},
      {6000, 4000, 1920, 1048, {1572, 1048}, "landscape photo: the height binds"},
      {6000, 2000, 1920, 1048, {1920, 640}, "wider than the area"},
      {3000, 4000, 1920, 1048, {786, 1048}, "taller than the area"},
      {2000, 500, 1920, 1080, {1920, 480}, "only the width is over"},
      {100, 2000, 1920, 1080, {54, 1080}, "only the height is over"},
      {50000, 1, 1920, 1080, {1920, 1}, "a side never falls to zero"},
      {1, 50000, 1920, 1080, {1, 1080}, "nor the other"},
      {4000, 3000, 0, 0, {4000, 3000}, "no area: unchanged"},
  };
  // The smaller of the two scales counts for both sides. For 6000x4000 in 1920x1048 they are 0.32
  // and 0.262, so the width becomes 6000 * 1048 / 4000 = 1572. For 50000x1 the height would come
  // to 0.04 and is held at 1.
  for (const auto &c : cases) {
    const FitSize got = fitsize(c.picw, c.pich, c.areaw, c.areah);
    EXPECT_EQ(got, c.fitted) << c.why << ": " << got.width << "x" << got.height;
  }
}

TEST(Fit, SameShapeWithinAFewPerCent) {
  struct Case {
    int picw, pich, areaw, areah;
    bool same;
  } const cases[] = {
      {4000, 3000, 201, 151, true},  {640, 480, 200, 150, true},    {201, 151, 201, 151, true},
      {4150, 3000, 201, 151, true},  {3850, 3000, 201, 151, true},  {4300, 3000, 201, 151, false},
      {3700, 3000, 201, 151, false}, {6000, 4000, 201, 151, false}, {1920, 1080, 201, 151, false},
      {3000, 4000, 201, 151, false}, {8, 8, 200, 150, false},       {0, 0, 201, 151, true},
      {4000, 3000, 0, 151, true},
  };
  // 201x151 has the ratio 1.331. 4150x3000 is 3.9% wider and passes, 4300x3000 is 7.7% wider and
  // does not. A zero side leaves nothing to compare and counts as the same shape.
  for (const auto &c : cases)
    EXPECT_EQ(sameshape(c.picw, c.pich, c.areaw, c.areah), c.same)
        << c.picw << "x" << c.pich << " in " << c.areaw << "x" << c.areah;
}

TEST(Fit, ShowAreaKeepsAFittedPictureWhole) {
  // Automatic show with its caption bar (topoffset 32), without (0), and the
  // manual show (0): a picture fitted to the area lies wholly on the window.
  for (const int topoffset : {32, 0}) {
    const FitSize area = showarea(1920, 1080, topoffset);
    for (const auto &[w, h] : {std::pair{6000, 4000}, {3000, 4000}, {8000, 1000}, {1000, 8000}}) {
      const FitSize f = fitsize(w, h, area.width, area.height);
      // The offsets are worked out from the whole window, with the bar given separately. 1000x8000
      // is fitted to 131x1048, so with the bar its top may be at 32 at most.
      const Offsets at = revealoffsets(1920, 1080, f.width, f.height, topoffset);
      EXPECT_LE(at.a + f.width, 1920) << w << "x" << h << " topoffset " << topoffset;
      EXPECT_LE(at.b + f.height, 1080) << w << "x" << h << " topoffset " << topoffset;
    }
  }
  EXPECT_EQ(showarea(1920, 1080, 32), (FitSize{1920, 1048}));
}
