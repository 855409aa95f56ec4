/*
 * Tests how a picture is revealed on screen in 16-pixel tiles: where it is placed, how many ticks
 * a pattern takes and which tiles a tick copies, in what order. The helper reveal() steps a Reveal
 * until step() returns true and keeps one tile list per tick, so a test can look at a single
 * moment of the run. The last test steps a Reveal by hand because it interrupts a run.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/show/reveal.h"

namespace {
// Every tick of a whole reveal: the tiles it copies.
std::vector<std::vector<Tile>> reveal(int picw, int pich, int pattern) {
  Reveal r;
  r.start(picw, pich, pattern);
  std::vector<std::vector<Tile>> ticks;
  // The tick on which step() returns true may still copy tiles, so its list is kept too. A tick
  // that copies nothing keeps an empty entry, which the tick counts rely on.
  for (bool finished = false; !finished;) {
    ticks.emplace_back();
    finished = r.step(ticks.back());
    if (ticks.size() > 10000)
      ADD_FAILURE() << "never finishes";
  }
  EXPECT_EQ(r.effect(), Reveal::none);
  return ticks;
}

// Merges only neighbouring equal columns, so the drawing order stays visible: 19, 19, 21, 21 gives
// {19, 21}.
std::vector<int> columnsof(const std::vector<Tile> &tiles) {
  std::vector<int> cols;
  for (const auto &t : tiles)
    if (cols.empty() || cols.back() != t.column)
      cols.push_back(t.column);
  return cols;
}
} // namespace

// The left edge is (1024 - 640) div 2 - 10 = 182. The top is half of the same sum for the height,
// (144 - 10) div 2 = 67, plus the last argument: 99 with 32.
TEST(Reveal, Offsets) {
  EXPECT_EQ(revealoffsets(1024, 768, 640, 480, 32).a, 182);
  EXPECT_EQ(revealoffsets(1024, 768, 640, 480, 32).b, 99);
  EXPECT_EQ(revealoffsets(1024, 768, 640, 480, 0).b, 67);
  EXPECT_EQ(revealoffsets(1024, 768, 2000, 900, 32).a, 0) << "wider than the screen";
  EXPECT_EQ(revealoffsets(1024, 768, 2000, 900, 32).b, 32);
  EXPECT_EQ(revealoffsets(1024, 768, 1003, 613, 0).a, 0) << "(21 div 2) - 10 = 0";
  EXPECT_EQ(revealoffsets(1024, 768, 1005, 615, 0).a, 0) << "-1 becomes 0";
}

TEST(Reveal, TickCountsOfThePatterns) {
  struct Case {
    int w, h, columns, spiral, centreout;
  };
  // With C = width div 16 and R = height div 16, the column wipe takes C + 1 ticks, the spiral
  // max(C, R) + 1 and the centre-out (C + 1) div 2 + 1. For 15x200, C = 0 and R = 12 give 1, 13
  // and 1.
  const Case cases[] = {
      {640, 480, 41, 41, 21}, {90, 40, 6, 6, 4},   {100, 50, 7, 7, 4},
      {16, 16, 2, 2, 2},      {15, 200, 1, 13, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(reveal(c.w, c.h, Reveal::columns).size(), static_cast<std::size_t>(c.columns));
    EXPECT_EQ(reveal(c.w, c.h, Reveal::spiral).size(), static_cast<std::size_t>(c.spiral));
    EXPECT_EQ(reveal(c.w, c.h, Reveal::centreout).size(), static_cast<std::size_t>(c.centreout));
  }
}

// The spiral's last ring may go over a one-column or one-row middle twice
// (its edges test only one bound each); copying a tile again changes nothing.
TEST(Reveal, EveryPatternCoversThePictureAndStaysInsideIt) {
  for (auto [w, h] : {std::pair{640, 480}, {90, 40}, {100, 50}, {16, 16}, {33, 300}, {1, 1}}) {
    for (int pattern : {1, 2, 3}) {
      std::set<std::pair<int, int>> seen;
      // Counts a tile only the first time its cell is seen, so a repeat in the spiral cannot hide
      // a gap elsewhere.
      long area = 0;
      for (const auto &tick : reveal(w, h, pattern))
        for (const auto &t : tick) {
          const bool first = seen.insert({t.column, t.row}).second;
          EXPECT_TRUE(first || pattern == Reveal::spiral) << "tile drawn twice";
          EXPECT_LE(t.source.right, w);
          EXPECT_LE(t.source.bottom, h);
          if (first)
            area += long(t.source.width()) * t.source.height();
        }
      EXPECT_EQ(area, long(w) * h) << w << "x" << h << " pattern " << pattern;
    }
  }
}

TEST(Reveal, ColumnWipeGoesLeftToRightTopToBottom) {
  const auto ticks = reveal(90, 40, Reveal::columns);
  EXPECT_EQ(ticks[0],
            (std::vector<Tile>{
                {0, 0, {0, 0, 16, 16}}, {0, 1, {0, 16, 16, 32}}, {0, 2, {0, 32, 16, 40}}}));
  EXPECT_EQ(ticks[5].front().source, (Rect{80, 0, 90, 16})) << "the 10-pixel strip at the right";
}

TEST(Reveal, SpiralRingsGoClockwiseFromTheOutside) {
  // 100×50: C = 6, R = 3, so rows 0..3 with row 3 only 2 pixels high.
  const auto ticks = reveal(100, 50, Reveal::spiral);
  std::vector<std::pair<int, int>> first;
  for (const auto &t : ticks[0])
    first.push_back({t.column, t.row});
  const std::vector<std::pair<int, int>> ring = {
      {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, // top, left to right
      {6, 1}, {6, 2}, {6, 3},                                 // right, downwards
      {5, 3}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 3},         // bottom, right to left
      {0, 2}, {0, 1},                                         // left, upwards
  };
  EXPECT_EQ(first, ring);
  EXPECT_FALSE(ticks[1].empty());
  for (std::size_t i = 2; i < ticks.size(); ++i)
    EXPECT_TRUE(ticks[i].empty()) << "only the first two ticks draw";

  // Here R = 30, so ring 15 is the single row 15 and nothing is left to draw, though the run lasts
  // 41 ticks.
  const auto big = reveal(640, 480, Reveal::spiral);
  EXPECT_FALSE(big[15].empty());
  for (std::size_t i = 16; i < big.size(); ++i)
    ASSERT_TRUE(big[i].empty()) << "the last ring is drawn at tick 16";
}

TEST(Reveal, CentreOutWidensFromTheMiddleColumn) {
  const auto ticks = reveal(640, 480, Reveal::centreout);
  EXPECT_EQ(columnsof(ticks[0]), std::vector<int>{20});
  EXPECT_EQ(columnsof(ticks[1]), (std::vector<int>{19, 21}));
  EXPECT_EQ(columnsof(ticks[19]), (std::vector<int>{1, 39}));
  EXPECT_EQ(columnsof(ticks[20]), (std::vector<int>{0})) << "column 40 is empty";

  // C = 5 puts the middle at column 2, so the right side is one column longer and the last tick
  // has column 5 alone.
  const auto small = reveal(90, 40, Reveal::centreout);
  std::vector<std::vector<int>> order;
  for (const auto &t : small)
    order.push_back(columnsof(t));
  EXPECT_EQ(order, (std::vector<std::vector<int>>{{2}, {1, 3}, {0, 4}, {5}}));
}

TEST(Reveal, ANewStartDropsTheRunningReveal) {
  Reveal r;
  r.start(640, 480, Reveal::columns);
  std::vector<Tile> tiles;
  r.step(tiles);
  r.start(16, 16, Reveal::spiral);
  tiles.clear();
  EXPECT_FALSE(r.step(tiles));
  EXPECT_EQ(tiles.size(), 1u);
  r.stop();
  tiles.clear();
  // A stopped Reveal answers false, as a running one does, so a loop waiting for true would not
  // end.
  EXPECT_FALSE(r.step(tiles));
  EXPECT_TRUE(tiles.empty());
}
