/*
 * Drives a manual slide show against a fake view and a fake player, so that each test can compare
 * the exact drawing requests and sound commands a step causes. The usual order is a showing, the
 * one-shot start, then a typed start answer, steps or ticks, and at last the end. The slide table
 * is passed to most calls, and tests change it between them.
 */
#include <gtest/gtest.h>

#include "../fakeplayer.h"
#include "../fakeview.h"
#include "core/show/manualshow.h"

namespace {
class ManualShowTest : public ::testing::Test {
protected:
  ManualShowTest() {
    resettable(t, "1");
    for (int n = 1; n <= 4; ++n)
      t[n] = {"p" + std::to_string(n) + ".jpg", "c" + std::to_string(n), "", "1"};
    t[5] = {"", "five", "five.wav", "1"}; // a sound alone makes the last frame
    show.create(t);
  }
  // Hands back only what the view was asked since the last call, so each step is compared by
  // itself.
  std::string seen() { return view.take(); }

  SlideTable t;
  FakeView view;
  FakePlayer player;
  // Stays below the player and the view: members are built in declaration order, and this one is
  // handed both.
  ManualShow show{player, player.shellopen(), view};
};
} // namespace

TEST_F(ManualShowTest, ArrowsStepAndTurnIntoTheNameToggleAtBothEnds) {
  ASSERT_TRUE(show.oneshot(t));
  EXPECT_EQ(seen(), "draw 1,done 1 first");
  struct Step {
    bool forward;
    const char *seen;
    int pos;
  };
  // Each row starts where the row before ended, so the order matters; pos is the position after
  // the step.
  const Step steps[] = {
      {false, "toggle", 1},
      {true, "draw 2,done 2", 2},
      {true, "draw 3,done 3", 3},
      {false, "draw 2,done 2", 2},
      {true, "draw 3,done 3", 3},
      {true, "draw 4,done 4", 4},
      {true, "clear,done 5 last", 5}, // no picture: the background
      {true, "toggle", 5},
      {false, "draw 4,done 4", 4},
  };
  for (const auto &s : steps) {
    s.forward ? show.forward(t) : show.back(t);
    EXPECT_EQ(seen(), s.seen) << (s.forward ? "→ to " : "← to ") << s.pos;
    EXPECT_EQ(show.pos(), s.pos);
  }
  show.redraw(t);
  EXPECT_EQ(seen(), "draw 4,done 4") << "the same frame again";
  EXPECT_EQ(view.caption, "c4");
}

TEST_F(ManualShowTest, TheStartAnswerIsClampedToTheFramesInUse) {
  // Five frames are in use: 0 and -7 rise to 1, and 50 drops to 5.
  const std::pair<const char *, int> cases[] = {
      {"0", 1}, {"-7", 1}, {"3", 3}, {"5", 5}, {"50", 5}, {" $4", 4}, {"1", 1},
  };
  for (const auto &[answer, pos] : cases) {
    show.show(t, 2);
    EXPECT_EQ(show.pos(), 2) << "the last start is the default";
    ASSERT_TRUE(show.oneshot(t));
    show.start(answer);
    EXPECT_EQ(show.pos(), pos) << '"' << answer << '"';
  }
  show.show(t, 3);
  ASSERT_TRUE(show.oneshot(t));
  // The position is 1 rather than the 3 given to the showing, because the one-shot start moved it
  // before the answer was refused.
  EXPECT_THROW(show.start("abc"), AppError);
  EXPECT_EQ(show.pos(), 1) << "where the one-shot start left it";
}

TEST_F(ManualShowTest, TheOneShotStartNeedsAFrameInUse) {
  resettable(t, "1");
  // Row 0 holds the main music and is no frame, so a sound there does not put a frame in use.
  t[0].sound = "bgm.wav";
  show.show(t, 1);
  EXPECT_FALSE(show.oneshot(t));
  EXPECT_FALSE(show.clockon());
  EXPECT_EQ(seen(), "");
  EXPECT_TRUE(player.log.empty()) << "no music without a frame";

  // Frame 1 with a sound and no picture: its caption and its sound, and the
  // screen left as it is.
  t[1] = {"", "words", "one.wav", "1"};
  ASSERT_TRUE(show.oneshot(t));
  EXPECT_EQ(seen(), "");
  EXPECT_EQ(view.caption, "words");
  EXPECT_TRUE(show.clockon());
  // The main music is still set in row 0, but the frame's own sound is opened instead of it.
  EXPECT_EQ(player.log, (std::vector<std::string>{"open one.wav", "play one.wav"}));
}

TEST_F(ManualShowTest, TheSoundsOfTheFrameOnScreenKeepTheirRules) {
  t[0].sound = "bgm.wav";
  t[2].sound = "two.wav";
  show.show(t, 1);
  ASSERT_TRUE(show.oneshot(t));
  EXPECT_EQ(player.filename(), "bgm.wav");
  show.forward(t);
  EXPECT_EQ(player.filename(), "two.wav");
  player.finish();
  show.tick(t);
  EXPECT_EQ(player.log.back(), "play two.wav") << "repeats while its frame is on screen";
  show.forward(t);
  // Frame 3 has no sound of its own, so the next tick has nothing to repeat and turns to the
  // music.
  player.finish();
  show.tick(t);
  EXPECT_EQ(player.filename(), "bgm.wav") << "the music comes back on a frame without a sound";
  EXPECT_TRUE(show.sound.onbgm());

  show.end();
  EXPECT_EQ(player.log.back(), "close");
  EXPECT_EQ(view.log.back(), "hide");
  EXPECT_FALSE(show.clockon());
  // The count is compared because a second "close" would look the same as the last entry.
  const auto played = player.log.size();
  show.tick(t);
  EXPECT_EQ(player.log.size(), played) << "no upkeep after the end";
}

// A music that failed is not tried again in its show; the next showing tries it.
TEST_F(ManualShowTest, ANewShowTriesAFailedMusicAgain) {
  t[0].sound = "missing.mid";
  show.show(t, 1);
  ASSERT_TRUE(show.oneshot(t));
  EXPECT_TRUE(show.sound.bgmfail());
  show.end();
  show.show(t, 1);
  // Read before a one-shot start: the new showing alone has cleared the failure.
  EXPECT_FALSE(show.sound.bgmfail());
  EXPECT_TRUE(show.sound.onbgm());
}

// The one-shot start's frame closes a player that has played nothing: the
// music still comes back by rule 3.
TEST_F(ManualShowTest, TheMusicComesBackAfterAnMp3AtTheOneShotStart) {
  t[0].sound = "bgm.mid";
  t[1].sound = "song.mp3";
  show.show(t, 1);
  ASSERT_TRUE(show.oneshot(t));
  EXPECT_EQ(player.shell.front(), "song.mp3");
  // No finish is needed first, since the mp3 went to the shell and left the player idle.
  show.tick(t);
  EXPECT_EQ(player.filename(), "bgm.mid");
  EXPECT_TRUE(show.sound.onbgm());
}
