/*
 * Tests the slide table and the small questions asked about it. Entry 0 is a header whose comment
 * is the repeat flag and whose sound is the music; entries 1 to 999 are frames. The tests cover
 * resetting, the repeat flag, telling movies from sounds by name, and the functions that look for
 * the last frame in use, which differ in what they count.
 */
#include <gtest/gtest.h>

#include "core/sld0.h"

TEST(Table, HasAHeaderAnd999Frames) {
  EXPECT_EQ(gfile.size(), 1000u);
  EXPECT_EQ(maxframe, 999);
}

TEST(Table, ResetEmptiesEveryEntryAndSetsTheInterval) {
  SlideTable t;
  t[0] = {"h", "-1", "bgm.mid", "9"};
  t[999] = {"a.jpg", "c", "s.wav", "5"};
  resettable(t, "3");
  // The header's comment becomes "0" while a frame's becomes empty, so entry 0 needs its own
  // check.
  EXPECT_EQ(t[0], (gfileb{"", "0", "", "3"}));
  for (int n = 1; n <= maxframe; ++n)
    ASSERT_EQ(t[n], (gfileb{"", "", "", "3"})) << n;
}

TEST(Table, TheShowRepeatsUnlessTheFlagIsExactlyZero) {
  // The flag is compared as text, not as a number: "00" and " 0" repeat, and so does an empty
  // flag.
  const std::pair<const char *, bool> cases[] = {
      {"-1", true},  {"0", false}, {"", true},   {"1", true},
      {"-1 ", true}, {"00", true}, {" 0", true},
  };
  SlideTable t;
  for (auto [flag, repeats] : cases) {
    t[0].comment = flag;
    EXPECT_EQ(showrepeats(t), repeats) << '"' << flag << '"';
  }
  resettable(t, "3");
  EXPECT_FALSE(showrepeats(t)) << "a reset table plays once";
}

TEST(Table, AviTestLooksForDotAAnywhereInThatCase) {
  // A ".a" in either case counts anywhere in the path, even in a folder's name such as sound.arc.
  const std::pair<const char *, bool> cases[] = {
      {"", false},        {"C:\\sound.arc\\x.wav", true}, {"MOVIE.AVI", true},
      {"clip.Avi", true}, {"C:\\music\\bgm.WAV", false},  {"my.audio\\x", true},
      {"a.mid", false},   {"\x95\x5c.a", true},
  };
  for (auto [sound, avi] : cases) {
    EXPECT_EQ(isavi(sound), avi) << sound;
    EXPECT_TRUE(!avi || ismovieframe(sound)) << sound << ": every AVI frame is a movie frame";
  }
}

TEST(Table, PhoneMoviesAreMovieFramesByTheirExtension) {
  // What counts is the text after the last dot, in either case, so x.mp4.txt is no movie.
  const std::pair<const char *, bool> cases[] = {
      {"/home/u/Videos/IMG_0001.MOV", true},
      {"clip.mp4", true},
      {"clip.M4V", true},
      {"x.mkv", true},
      {"C:\\v\\y.WebM", true},
      {"bgm.wav", false},
      {"/m/mp4/x.ogg", false}, // a folder's name is not an extension
      {"mp4", false},
      {"song.mp3", false},
      {"x.mp4.txt", false},
  };
  for (auto [sound, movie] : cases)
    EXPECT_EQ(ismovieframe(sound), movie) << sound;
}

// One table that tells the five occupancy tests apart: a picture at 3, a
// movie without picture at 10, a caption at 20 and a plain sound at 30.
TEST(Table, OccupancyTestsEachHaveTheirOwnRule) {
  SlideTable t;
  resettable(t, "3");
  t[3].image = "a.jpg";
  t[10].sound = "m.avi";
  t[20].comment = "only a caption";
  t[30].sound = "s.wav";

  // Pictures and movies count here; the caption at 20 and the sound at 30 do not.
  EXPECT_EQ(savelastframe(t), 10);
  t[12].sound = "phone.mov";
  EXPECT_EQ(savelastframe(t), 12) << "a phone movie counts as a movie frame";
  // The list also counts captions, but not the plain sound at 30.
  EXPECT_EQ(listlastframe(t), 20);
  t[12].sound.clear();
  EXPECT_TRUE(hasshowpicture(t));
  // Plain sounds count for the editor and the show, so both reach 30.
  EXPECT_EQ(editorlastframe(t), 30);
  EXPECT_EQ(showlastframe(t), 30);
  EXPECT_EQ(listlastframe(t), 20);

  t[3].image.clear();
  EXPECT_FALSE(hasshowpicture(t)) << "movies and sounds alone cannot start a show";
  EXPECT_EQ(savelastframe(t), 10) << "a movie frame is saved";

  resettable(t, "3");
  EXPECT_EQ(savelastframe(t), 0);
  EXPECT_FALSE(hasshowpicture(t));
  // In an empty table the editor still gets frame 1, where the other functions answer 0 for none.
  EXPECT_EQ(editorlastframe(t), 1);
  EXPECT_EQ(showlastframe(t), 0);
  EXPECT_EQ(listlastframe(t), 0);

  t[999].image = "z.bmp";
  t[0].image = "header is never a frame";
  EXPECT_EQ(savelastframe(t), 999);
  EXPECT_EQ(editorlastframe(t), 999);
  EXPECT_EQ(showlastframe(t), 999);
  EXPECT_EQ(listlastframe(t), 999);
}
