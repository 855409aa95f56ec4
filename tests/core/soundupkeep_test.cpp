#include <gtest/gtest.h>

#include "fakeplayer.h"
#include "soundupkeep.h"

// What the manual show does differently from the automatic one.
class ManualSound : public ::testing::Test {
protected:
  FakePlayer player;
  SoundUpkeep sound{player, player.shellopen(), SoundUpkeep::manual};
};

TEST_F(ManualSound, AFrameSoundClosesThePlayerAndLeavesSoundonAlone) {
  sound.manualstart("", "bgm.mid");
  EXPECT_TRUE(sound.onbgm && sound.soundon);
  sound.soundon = false;
  sound.manualframesound("song.mp3");
  EXPECT_EQ(player.log.back(), "close") << "the music stops even for an mp3";
  EXPECT_EQ(player.shell, std::vector<std::string>{"song.mp3"});
  EXPECT_TRUE(sound.soundlaunched);
  EXPECT_FALSE(sound.onbgm);
  EXPECT_FALSE(sound.soundon);
}

TEST_F(ManualSound, WithoutSoundonFrameSoundsPlayOnce) {
  sound.manualframesound("a.wav");
  player.finish();
  sound.upkeep("", "a.wav");
  EXPECT_EQ(player.log, (std::vector<std::string>{"open a.wav", "play a.wav"}));
  sound.soundon = true; // as an earlier one-shot start leaves it
  sound.upkeep("", "a.wav");
  EXPECT_EQ(player.log.back(), "play a.wav");
  EXPECT_EQ(player.log.size(), 3u);
}

TEST_F(ManualSound, Rule3BringsTheMusicBackAndSetsSoundon) {
  sound.manualstart("", "bgm.mid");
  sound.manualframesound("a.wav");
  player.finish();
  sound.upkeep("bgm.mid", ""); // on a frame without a sound
  EXPECT_EQ(player.filename(), "bgm.mid");
  EXPECT_TRUE(sound.onbgm && sound.soundon);
}

TEST_F(ManualSound, AnMp3MusicIsHandedOverAgainWhileNeitherLaunchFlagIsSet) {
  sound.soundon = true;
  sound.manualframesound("a.wav"); // played to its end; the frame now shown has no sound
  player.finish();
  for (int tick = 0; tick < 3; ++tick) {
    sound.onbgm = false;
    sound.upkeep("bgm.mp3", "");
  }
  EXPECT_EQ(player.shell.size(), 3u) << "rule 3 sets neither flag";
  EXPECT_FALSE(sound.bgmlaunched);

  player.shell.clear();
  sound.soundlaunched = true;
  sound.onbgm = false;
  sound.upkeep("bgm.mp3", "");
  EXPECT_TRUE(player.shell.empty()) << "a frame's mp3 keeps the music from the desktop";

  // The one-shot start checks soundlaunched and sets bgmlaunched.
  sound.soundlaunched = false;
  sound.manualstart("", "bgm.mp3");
  EXPECT_EQ(player.shell, std::vector<std::string>{"bgm.mp3"});
  EXPECT_TRUE(sound.bgmlaunched);
}
