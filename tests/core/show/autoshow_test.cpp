#include <algorithm>
#include <gtest/gtest.h>

#include "../fakeplayer.h"
#include "../fakeview.h"
#include "core/show/autoshow.h"

namespace {
class AutoShowTest : public ::testing::Test {
protected:
  AutoShowTest() {
    resettable(t, "1");
    for (int n = 1; n <= 12; ++n)
      t[n] = {"p" + std::to_string(n) + ".jpg", "c" + std::to_string(n), "", "1"};
    show.create(t);
    show.show(t);
  }

  // Runs the clock until the show hides or the ticks run out; returns what
  // the window was asked to do at each tick, "" for nothing.
  std::vector<std::string> run(int from, int to, int ticks) {
    show.start(t, from, to);
    std::vector<std::string> seen = {view.take()};
    for (int i = 0; i < ticks && show.clockon(); ++i) {
      show.tick(t, from);
      seen.push_back(view.take());
    }
    return seen;
  }

  SlideTable t;
  FakeView view;
  FakePlayer player;
  AutoShow show{player, player.shellopen(), view};
};
} // namespace

TEST_F(AutoShowTest, FramesStayForTheirIntervals) {
  t[0] = {"", "0", "bgm.mid", "1"};
  show.show(t);
  t[1].interval = "5";
  t[2].interval = "1";
  t[3].interval = "0";
  t[4].interval = "x"; // not a number: one second, and the show goes on
  t[5].interval = "-3";
  const std::vector<std::string> expected = {"draw 1", "",       "",       "",       "",
                                             "draw 2", "draw 3", "draw 4", "draw 5", "hide"};
  EXPECT_EQ(run(1, 5, 20), expected);
  EXPECT_FALSE(show.clockon());
  ASSERT_FALSE(player.log.empty());
  EXPECT_EQ(player.log.back(), "close") << "leaving closes the player";
}

TEST_F(AutoShowTest, RangesEndOrStartOverByTheEndlessFlag) {
  const std::pair<const char *, std::vector<std::string>> cases[] = {
      {"0", {"draw 3", "draw 4", "draw 5", "hide"}},
      {"-1", {"draw 3", "draw 4", "draw 5", "draw 3", "draw 4"}},
      {"", {"draw 3", "draw 4", "draw 5", "draw 3", "draw 4"}},
  };
  for (const auto &[flag, expected] : cases) {
    t[0].comment = flag;
    show.show(t);
    EXPECT_EQ(run(3, 5, 4), expected) << '"' << flag << '"';
  }
}

TEST_F(AutoShowTest, AReversedRangeShowsItsFirstFrameOnly) {
  t[0].comment = "0";
  t[8].interval = "2";
  EXPECT_EQ(run(8, 3, 5), (std::vector<std::string>{"draw 8", "", "hide"}));
  t[0].comment = "-1";
  show.show(t);
  EXPECT_EQ(run(8, 3, 4), (std::vector<std::string>{"draw 8", "", "draw 8", "", "draw 8"}));
}

TEST_F(AutoShowTest, AFrameWithoutAPictureShowsTheBackgroundAndItsCaption) {
  t[0].comment = "0";
  t[2].image.clear();
  t[1].image.clear();
  EXPECT_EQ(run(1, 2, 5), (std::vector<std::string>{"", "clear", "hide"}))
      << "at Start nothing is drawn; at a frame change the screen is cleared";
  EXPECT_EQ(view.caption, "c2");
}

TEST_F(AutoShowTest, MainMusicRepeatsFromItsStart) {
  t[0].sound = "bgm.mid";
  t[1].interval = "10";
  show.show(t);
  show.start(t, 1, 1);
  EXPECT_EQ(player.log, (std::vector<std::string>{"open bgm.mid", "play bgm.mid"}));
  show.tick(t, 1);
  EXPECT_EQ(player.log.size(), 2u) << "still playing";
  player.finish();
  show.tick(t, 1);
  EXPECT_EQ(player.log.back(), "play bgm.mid");
  EXPECT_EQ(player.log.size(), 3u) << "played again without opening";
}

TEST_F(AutoShowTest, AFrameSoundReplacesTheMusicThenTheMusicComesBack) {
  t[0].sound = "bgm.mid";
  t[2] = {"p2.jpg", "c2", "voice.wav", "2"};
  show.show(t);
  show.start(t, 1, 5);
  show.tick(t, 1); // frame 2 and its sound
  EXPECT_EQ(player.filename(), "voice.wav");
  EXPECT_FALSE(show.sound.onbgm());
  player.finish();
  show.tick(t, 1);
  EXPECT_EQ(player.log.back(), "play voice.wav") << "repeats while its frame is on screen";
  show.tick(t, 1); // frame 3: no sound, the WAV plays on
  EXPECT_EQ(player.filename(), "voice.wav");
  player.finish();
  show.tick(t, 1);
  EXPECT_EQ(player.filename(), "bgm.mid") << "rule 3 brings the music back from its start";
  EXPECT_EQ(player.log.back(), "play bgm.mid");
  EXPECT_TRUE(show.sound.onbgm());
}

TEST_F(AutoShowTest, AMissingFrameSoundSilencesTheMusicUntilTheNextFrameSound) {
  t[0].sound = "bgm.mid";
  t[2].sound = "missing.wav";
  t[5].sound = "five.wav";
  show.show(t);
  show.start(t, 1, 6);
  show.tick(t, 1);
  EXPECT_TRUE(show.sound.soundfail());
  EXPECT_EQ(player.log.back(), "close");
  show.tick(t, 1);
  show.tick(t, 1);
  EXPECT_EQ(player.log.back(), "close") << "nothing reports a finished play";
  show.tick(t, 1); // frame 5
  EXPECT_EQ(player.log.back(), "play five.wav");
  EXPECT_FALSE(show.sound.soundfail());
}

TEST_F(AutoShowTest, Mp3FilesGoToTheDesktop) {
  t[0].sound = "C:\\music\\bgm.mp3";
  t[2].sound = "voice.wav";
  t[3].sound = "song.MP3";
  show.show(t);
  show.start(t, 1, 4);
  EXPECT_EQ(player.shell, std::vector<std::string>{"C:\\music\\bgm.mp3"});
  EXPECT_TRUE(player.log.empty()) << "the player never opens an mp3";
  show.tick(t, 1);
  EXPECT_EQ(player.log.back(), "play voice.wav");
  show.tick(t, 1); // frame 3: "song.MP3" ends in "3" too
  EXPECT_EQ(player.shell.back(), "song.MP3");
  player.finish();
  show.tick(t, 1); // rule 3 for an mp3 music: already handed over in this show
  EXPECT_EQ(player.shell.size(), 2u);
  EXPECT_TRUE(show.sound.onbgm());
}

TEST_F(AutoShowTest, SoundonOutlivesTheShow) {
  t[1].sound = "a.wav";
  show.start(t, 1, 1);
  show.end();
  EXPECT_EQ(view.log.back(), "hide");
  show.show(t);
  EXPECT_TRUE(show.sound.soundon());
  EXPECT_TRUE(show.idle());
}

// A music the backend refuses only after its play started (a damaged file)
// fails as one that cannot be opened does: the player closes, and the music
// is not tried again after each frame sound.
TEST_F(AutoShowTest, AMusicRefusedAfterItStartedIsNotRetriedAfterEachFrameSound) {
  t[0].sound = "damaged.mid";
  t[2].sound = "two.wav";
  t[4].sound = "four.wav";
  show.show(t);
  show.start(t, 1, 6);
  EXPECT_EQ(player.log.back(), "play damaged.mid");
  player.fail();
  show.tick(t, 1); // frame 2's sound; the upkeep first sees the failure
  EXPECT_TRUE(show.sound.bgmfail());
  for (int tick = 0; tick < 4; ++tick) {
    player.finish();
    show.tick(t, 1);
  }
  EXPECT_EQ(std::count(player.log.begin(), player.log.end(), "open damaged.mid"), 1)
      << "tried again";
  EXPECT_NE(std::find(player.log.begin(), player.log.end(), "play four.wav"), player.log.end());

  // A frame sound refused late sets its own flag: it is not repeated while
  // its frame stays.
  t[2].interval = "3";
  show.start(t, 2, 3);
  player.fail();
  show.tick(t, 2);
  EXPECT_TRUE(show.sound.soundfail());
  EXPECT_EQ(player.log.back(), "close");
  player.finish();
  show.tick(t, 2);
  EXPECT_EQ(player.log.back(), "close") << "not played again";
}

// What the window decodes ahead: the range's next frame, its first after its last.
TEST_F(AutoShowTest, TheNextFrameIsTheRangesFirstAfterItsLast) {
  t[0].comment = "-1";
  show.show(t);
  show.start(t, 3, 5);
  std::vector<int> next = {show.nextframe(3)};
  for (int i = 0; i < 4; ++i) {
    show.tick(t, 3);
    next.push_back(show.nextframe(3));
  }
  EXPECT_EQ(next, (std::vector<int>{4, 5, 3, 4, 5}));
}

// Closing a player that plays nothing reports no cut play: the main music
// comes back by rule 3 after a showing left before Start.
TEST_F(AutoShowTest, TheMusicComesBackAfterAShowingLeftBeforeStart) {
  t[0].sound = "bgm.mid";
  t[1].sound = "song.mp3";
  show.show(t);
  show.end();
  show.show(t);
  show.start(t, 1, 3); // the mp3 goes to the desktop; the player has played nothing
  EXPECT_TRUE(player.log == std::vector<std::string>{}) << "nothing was open to close";
  show.tick(t, 1);
  EXPECT_EQ(player.filename(), "bgm.mid");
  EXPECT_TRUE(show.sound.onbgm());
}

// The frame clock's beat: a tick a little late keeps the beat, one held up
// for seconds starts it afresh instead of firing the missed seconds at once.
TEST(FrameBeat, KeepsItsBeatAndDropsWhatAStallMissed) {
  FrameBeat beat;
  beat.start(5000); // the first frame on the screen
  const std::pair<std::int64_t, std::int64_t> ticks[] = {
      // {when the tick runs, the wait it asks for}
      {5000, 1000},  {6000, 1000},  {7300, 700}, // 300 ms late: the next on its second
      {8000, 1000},  {12500, 1000},              // held up 3.5 s: a second from now
      {13500, 1000}, {14620, 880},               // and the beat goes on from there
      {16100, 1000},                             // 600 ms late: no frame for 400 ms only
  };
  for (auto [now, wait] : ticks)
    EXPECT_EQ(beat.next(now), wait) << "at " << now;

  // A frame change that takes its time: the tick at 17100 runs until 18300.
  EXPECT_EQ(beat.next(17100), 1000);
  EXPECT_EQ(beat.after(17110), std::nullopt) << "a quick tick leaves the beat alone";
  EXPECT_EQ(beat.after(18300), 1000) << "the new frame keeps its second";
  EXPECT_EQ(beat.next(19300), 1000);
}
