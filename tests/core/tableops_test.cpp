/*
 * Checks the operations that delete, overwrite, insert, append, move and swap frames in the fixed
 * table. Each test starts from a table whose entries name their own origin, so a comparison with
 * old(n) shows where a frame went. Entry 0 is not a frame, but new pictures take their interval
 * from it. What is pushed past 999 is lost.
 */
#include <gtest/gtest.h>

#include "core/tableops.h"

namespace {
// The entry that frame n of full() holds: every field tells where it came from.
gfileb old(int n) {
  const auto s = std::to_string(n);
  return {"p" + s + ".jpg", "c" + s, "s" + s + ".wav", s};
}

// Every frame used, the header's interval "7".
SlideTable full() {
  SlideTable t;
  t[0] = {"", "0", "bgm.mid", "7"};
  for (int n = 1; n <= maxframe; ++n)
    t[n] = old(n);
  return t;
}

// A newly placed picture has no caption or sound and takes the interval "7" that full() puts in
// the header.
gfileb fresh(const std::string &path) {
  return {path, "", "", "7"};
}

const std::vector<std::string> abc = {"a.jpg", "b.jpg", "c.jpg"};

std::vector<std::string> pictures(int k) {
  std::vector<std::string> v;
  for (int i = 0; i < k; ++i)
    v.push_back("new" + std::to_string(i) + ".jpg");
  return v;
}
} // namespace

TEST(TableOps, DeleteShiftsLaterFramesDownAndEmptiesEntry999) {
  auto t = full();
  deleteframe(t, 5);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(t[n], old(n));
  for (int n = 5; n <= 998; ++n)
    ASSERT_EQ(t[n], old(n + 1)) << n;
  // The freed last entry is wholly empty, unlike one left by resettable, which would have an
  // interval.
  EXPECT_EQ(t[999], gfileb{}) << "its interval is emptied too";
  EXPECT_EQ(t[0].interval, "7");

  t = full();
  deleteframe(t, 999);
  EXPECT_EQ(t[998], old(998));
  EXPECT_EQ(t[999], gfileb{});

  t = full();
  deleteframe(t, 0);
  deleteframe(t, 1000);
  EXPECT_EQ(t, full()) << "numbers outside 1..999 change nothing";
}

TEST(TableOps, OverwriteWritesFromTheFrameAndDropsWhatPasses999) {
  auto t = full();
  EXPECT_EQ(overwriteframes(t, 5, abc), 7);
  EXPECT_EQ(t[4], old(4));
  EXPECT_EQ(t[5], fresh("a.jpg"));
  EXPECT_EQ(t[7], fresh("c.jpg"));
  EXPECT_EQ(t[8], old(8));

  t = full();
  // Five pictures from 997 would reach 1001: new0 to new2 are written, the other two are dropped,
  // and the result is the last frame written, not a count.
  EXPECT_EQ(overwriteframes(t, 997, pictures(5)), 999);
  EXPECT_EQ(t[997], fresh("new0.jpg"));
  EXPECT_EQ(t[999], fresh("new2.jpg"));

  t = full();
  EXPECT_EQ(overwriteframes(t, 999, pictures(2)), 999);
  EXPECT_EQ(t[999], fresh("new0.jpg"));
  EXPECT_EQ(t[998], old(998));
}

TEST(TableOps, InsertMakesRoomOnlyWhenThePicturesFitBelow1000) {
  struct Case {
    int at, count, last;
    int movedfrom, movedto; // old frame movedfrom now stands at movedto (0: none)
  };
  // Room is made only while at + count stays below 1000. Inserting 3 at 10 moves old 996 to 999.
  // Inserting 4 at 995 gives 999, so old 995 just survives as 999. With 4 at 996 the pictures fill
  // 996 to 999 exactly and no old frame is left to move.
  const Case cases[] = {
      {5, 3, 7, 5, 8},                                  // old 5.. are now 8..
      {10, 3, 12, 996, 999},                            // old 997..999 are lost
      {998, 1, 998, 998, 999}, {995, 4, 998, 995, 999}, // n + k = 999 still makes room
      {995, 10, 999, 0, 0},                             // nothing moves, the rest is dropped
      {996, 4, 999, 0, 0}, // n + k = 1000: no room, old 996.. overwritten
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("insert " + std::to_string(c.count) + " at " + std::to_string(c.at));
    auto t = full();
    const auto paths = pictures(c.count);
    EXPECT_EQ(insertframes(t, c.at, paths), c.last);
    for (int n = 1; n < c.at; ++n)
      ASSERT_EQ(t[n], old(n));
    for (int i = 0; i < c.count && c.at + i <= maxframe; ++i)
      EXPECT_EQ(t[c.at + i], fresh(paths[static_cast<std::size_t>(i)]));
    // Behind the inserted block each frame must be the one that stood count places earlier, up to
    // the end of the table.
    if (c.movedto) {
      EXPECT_EQ(t[c.movedto], old(c.movedfrom));
      for (int n = c.at + c.count; n <= maxframe; ++n)
        ASSERT_EQ(t[n], old(n - c.count)) << n;
    }
  }
}

TEST(TableOps, AppendStartsAfterTheListsLastFrame) {
  SlideTable t;
  resettable(t, "4");
  // The result is the number of pictures placed, whereas overwriteframes and insertframes return a
  // frame number.
  EXPECT_EQ(appendframes(t, abc), 3);
  EXPECT_EQ(t[1], (gfileb{"a.jpg", "", "", "4"}));
  EXPECT_EQ(t[3].image, "c.jpg");

  t[10].image = "x.jpg";
  t[500].comment = "caption only";
  // The caption at 500 counts as the last listed frame although the last picture is at 10, so the
  // gap between them is not filled.
  EXPECT_EQ(appendstart(t), 501);
  EXPECT_EQ(appendframes(t, abc), 3);
  EXPECT_EQ(t[501].image, "a.jpg");
  EXPECT_EQ(t[499], (gfileb{"", "", "", "4"})) << "empty frames before stay";

  resettable(t, "4");
  t[997].image = "x.jpg";
  // Appending starts at 998, so two of the five pictures fit.
  EXPECT_EQ(appendframes(t, pictures(5)), 2);
  EXPECT_EQ(t[999].image, "new1.jpg");

  // A start of 1000 means the table has no place left; appending then returns 0 and changes
  // nothing.
  EXPECT_EQ(appendstart(t), 1000);
  const auto before = t;
  EXPECT_EQ(appendframes(t, abc), 0);
  EXPECT_EQ(t, before);
}

TEST(TableOps, MoveShiftsTheFramesBetweenTowardsTheGap) {
  auto t = full();
  // Frame 3 is taken out, 4 to 7 each go down one place, and it lands at 7. Moving 7 to 3 shifts
  // the frames between upwards instead. Frames outside the two numbers stay put.
  EXPECT_TRUE(moveframe(t, 3, 7));
  for (int n = 3; n <= 6; ++n)
    EXPECT_EQ(t[n], old(n + 1));
  EXPECT_EQ(t[7], old(3));
  EXPECT_EQ(t[8], old(8));

  t = full();
  EXPECT_TRUE(moveframe(t, 7, 3));
  EXPECT_EQ(t[3], old(7));
  for (int n = 4; n <= 7; ++n)
    EXPECT_EQ(t[n], old(n - 1));
  EXPECT_EQ(t[2], old(2));

  t = full();
  EXPECT_TRUE(moveframe(t, 1, 999));
  EXPECT_EQ(t[999], old(1));
  EXPECT_EQ(t[1], old(2));

  t = full();
  // Moving a frame onto itself returns false, which tells the caller that the table is unchanged;
  // swapframes does the same.
  EXPECT_FALSE(moveframe(t, 5, 5));
  EXPECT_EQ(t, full());
}

TEST(TableOps, SwapExchangesAllFourFields) {
  auto t = full();
  EXPECT_TRUE(swapframes(t, 2, 900));
  EXPECT_EQ(t[2], old(900));
  EXPECT_EQ(t[900], old(2));
  EXPECT_FALSE(swapframes(t, 4, 4));
  EXPECT_EQ(t[4], old(4));
}
