#include <gtest/gtest.h>

#include "../fakeplayer.h"
#include "core/show/soundupkeep.h"

// What the manual show does differently from the automatic one.
class ManualSound : public ::testing::Test {
protected:
  FakePlayer player;
  SoundUpkeep sound{player, player.shellopen(), SoundUpkeep::manual};
};

TEST_F(ManualSound, AFrameSoundClosesThePlayerAndLeavesSoundonAlone) {
  sound.manualstart("", "bgm.mid");
  EXPECT_TRUE(sound.onbgm() && sound.soundon());
  sound.reset("bgm.mid"); // as at the window's creation: the music meant, nothing started
  sound.manualframesound("song.mp3");
  EXPECT_EQ(player.log.back(), "close") << "the music stops even for an mp3";
  EXPECT_EQ(player.shell, std::vector<std::string>{"song.mp3"});
  EXPECT_TRUE(sound.soundlaunched());
  EXPECT_FALSE(sound.onbgm());
  EXPECT_FALSE(sound.soundon());
}

TEST_F(ManualSound, WithoutSoundonFrameSoundsPlayOnce) {
  sound.manualframesound("a.wav");
  player.finish();
  sound.upkeep("", "a.wav");
  EXPECT_EQ(player.log, (std::vector<std::string>{"open a.wav", "play a.wav"}));
  sound.manualstart("a.wav", ""); // the one-shot start sets soundon
  player.finish();
  sound.upkeep("", "a.wav");
  EXPECT_EQ(player.log, (std::vector<std::string>{"open a.wav", "play a.wav", "close", "open a.wav",
                                                  "play a.wav", "play a.wav"}));
}

TEST_F(ManualSound, Rule3BringsTheMusicBackAndSetsSoundon) {
  sound.manualstart("", "bgm.mid");
  sound.manualframesound("a.wav");
  player.finish();
  sound.upkeep("bgm.mid", ""); // on a frame without a sound
  EXPECT_EQ(player.filename(), "bgm.mid");
  EXPECT_TRUE(sound.onbgm() && sound.soundon());
}

TEST_F(ManualSound, AnMp3MusicIsHandedOverTwiceASecondApart) {
  // A frame's WAV played to its end while a frame without a sound is shown:
  // rule 3 hands the music over and sets neither flag, so at the next second
  // rule 1 finds the player done with another file and hands it over again,
  // this time setting bgmlaunched; after that it stays with the desktop.
  sound.manualstart("a.wav", "bgm.mp3");
  player.finish();
  sound.upkeep("bgm.mp3", "");
  EXPECT_EQ(player.shell, std::vector<std::string>{"bgm.mp3"});
  EXPECT_TRUE(sound.onbgm());
  EXPECT_FALSE(sound.bgmlaunched());
  sound.upkeep("bgm.mp3", "");
  EXPECT_EQ(player.shell, (std::vector<std::string>{"bgm.mp3", "bgm.mp3"}));
  EXPECT_TRUE(sound.bgmlaunched());
  for (int tick = 0; tick < 3; ++tick)
    sound.upkeep("bgm.mp3", "");
  EXPECT_EQ(player.shell.size(), 2u);

  // A frame's mp3 keeps the music from the desktop at rule 3.
  player.shell.clear();
  sound.newshow();
  EXPECT_FALSE(sound.bgmlaunched());
  sound.manualframesound("song.mp3");
  EXPECT_TRUE(sound.soundlaunched());
  sound.manualframesound("b.wav");
  player.finish();
  sound.upkeep("bgm.mp3", "");
  EXPECT_EQ(player.shell, std::vector<std::string>{"song.mp3"});

  // The one-shot start checks soundlaunched and sets bgmlaunched.
  player.shell.clear();
  sound.newshow();
  EXPECT_FALSE(sound.soundlaunched());
  sound.manualstart("", "bgm.mp3");
  EXPECT_EQ(player.shell, std::vector<std::string>{"bgm.mp3"});
  EXPECT_TRUE(sound.bgmlaunched());
}
