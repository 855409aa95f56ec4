/*
 * Tests planshow(), which turns a slide table into a timeline of frames and sound clips measured
 * in samples. Entry 0 of the table holds the repeat flag and the music, and the frames start at
 * entry 1. Lengths of sounds and movies come from two lookup functions, so no media file is needed
 * and a path without a length stands for one that cannot be decoded. The tests go from plain frame
 * times through the seeded choice of patterns to sounds and finally movies.
 */
#include "core/show/showtimeline.h"

#include <gtest/gtest.h>
#include <map>

namespace {
constexpr int rate = 10; // samples a second: lengths in tenths

// from and to are the range given to planshow(); shown and seconds list the expected frame numbers
// and their lengths, in playing order.
struct Case {
  const char *name;
  std::vector<std::pair<const char *, const char *>> frames; // image, interval
  const char *endless;
  int from, to;
  std::vector<int> shown, seconds;
};

// The table is reset first, because resettable() also writes the header's flag and the intervals
// and would undo the values set below.
SlideTable table(const Case &c) {
  SlideTable t;
  resettable(t, "1");
  t[0].comment = c.endless;
  for (std::size_t i = 0; i < c.frames.size(); ++i) {
    t[i + 1].image = c.frames[i].first;
    t[i + 1].interval = c.frames[i].second;
  }
  return t;
}

// Gives no length for any path. As the movie lookup it keeps frames from being taken for movies,
// so their intervals decide.
std::optional<std::int64_t> nolength(const std::string &) {
  return std::nullopt;
}
} // namespace

TEST(ShowTimeline, FramesFollowTheShowsClock) {
  // An interval of "0", "x" or an empty string lasts one second. A range that starts after its
  // end, 3 to 1, shows just its first frame, and a frame without a picture still takes its time.
  const std::vector<Case> cases = {
      {"intervals 5 1 0",
       {{"a.png", "5"}, {"b.png", "1"}, {"c.png", "0"}},
       "0",
       1,
       3,
       {1, 2, 3},
       {5, 1, 1}},
      {"endless: one pass", {{"a.png", "2"}, {"b.png", "3"}}, "-1", 1, 2, {1, 2}, {2, 3}},
      {"a range within",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
       "0",
       2,
       3,
       {2, 3},
       {2, 3}},
      {"first after last", {{"a", "1"}, {"b", "1"}, {"c", "4"}}, "-1", 3, 1, {3}, {4}},
      {"no whole number", {{"a", "x"}, {"b", ""}}, "0", 1, 2, {1, 2}, {1, 1}},
      {"a frame without a picture",
       {{"a", "2"}, {"", "3"}, {"c", "1"}},
       "0",
       1,
       3,
       {1, 2, 3},
       {2, 3, 1}},
      {"starts without a picture", {{"", "2"}, {"b", "1"}}, "0", 1, 2, {1, 2}, {2, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const ShowTimeline tl = planshow(table(c), c.from, c.to, nolength, nolength, rate, 7);
    std::vector<int> shown, seconds;
    std::int64_t start = 0;
    for (const TimelineFrame &f : tl.frames) {
      shown.push_back(f.n);
      // Without movies a frame lasts whole seconds, so the division below loses nothing.
      EXPECT_EQ(f.length % rate, 0);
      seconds.push_back(int(f.length / rate));
      // Frames follow one another without a gap: intervals 5, 1 and 0 start at samples 0, 50 and
      // 60, and the timeline is 70 long.
      EXPECT_EQ(f.start, start);
      start += f.length;
      // Pattern 0 is kept for a frame with no picture to reveal; one with a picture gets 1 to 3.
      EXPECT_EQ(f.pattern == 0, f.image.empty());
      EXPECT_FALSE(f.movie);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(seconds, c.seconds);
    EXPECT_EQ(tl.length, start);
    // A timeline cannot be endless, so a repeating show is planned as one pass and marked with
    // onepass.
    EXPECT_EQ(tl.onepass, std::string(c.endless) != "0");
  }
}

TEST(ShowTimeline, ASeedFixesThePatterns) {
  SlideTable t;
  resettable(t, "1");
  for (int n = 1; n <= 30; ++n)
    t[static_cast<std::size_t>(n)].image = "p.png";
  // The pictures set above matter here, since a frame without one would give pattern 0 whatever
  // the seed.
  const auto patterns = [&](std::uint32_t seed) {
    std::vector<int> p;
    for (const TimelineFrame &f : planshow(t, 1, 30, nolength, nolength, rate, seed).frames)
      p.push_back(f.pattern);
    return p;
  };
  const std::vector<int> one = patterns(1);
  EXPECT_EQ(one, patterns(1));
  EXPECT_NE(one, patterns(2));
  for (int p : one)
    EXPECT_TRUE(p >= 1 && p <= 3);
  // Both ends of the range must turn up among the 30 frames, which a choice that leaves out 1 or 3
  // would fail.
  EXPECT_GT(std::count(one.begin(), one.end(), 1), 0);
  EXPECT_GT(std::count(one.begin(), one.end(), 3), 0);
}

TEST(ShowTimeline, SoundsFollowTheSoundRules) {
  // Lengths are in samples, so at 10 a second the 25 of music.wav is 2.5 seconds, and its repeat
  // waits for sample 30.
  const std::map<std::string, std::int64_t> lengths = {
      {"music.wav", 25}, {"bell.wav", 15}, {"long.mp3", 1000}, {"short.wav", 5}};
  const SoundLength length = [&](const std::string &path) -> std::optional<std::int64_t> {
    const auto found = lengths.find(path);
    if (found == lengths.end())
      return std::nullopt;
    return found->second;
  };
  struct SoundCase {
    const char *name;
    const char *music;
    std::vector<std::pair<const char *, const char *>> frames; // sound, interval
    std::vector<SoundClip> clips;
    std::vector<std::string> unplayed;
  };
  // In the first case the frames start at 0, 30 and 50. The bell started at 30 ends at 45 and is
  // noticed at 50, so it sounds once more although frame 3 has begun. That ends at 65, the music
  // returns at 70, and the show's end at 80 cuts it to 10 samples.
  const std::vector<SoundCase> cases = {
      // The music repeats, noticed at the next whole second; the frame's
      // sound replaces it and repeats while its frame is on screen, plays to
      // its end on the next frame, and the music comes back from its start.
      {"music and a frame sound",
       "music.wav",
       {{"", "3"}, {"bell.wav", "2"}, {"", "3"}},
       {{"music.wav", 0, 25}, {"bell.wav", 30, 15}, {"bell.wav", 50, 15}, {"music.wav", 70, 10}},
       {}},
      {"music alone repeats",
       "music.wav",
       {{"", "4"}, {"", "3"}},
       {{"music.wav", 0, 25}, {"music.wav", 30, 25}, {"music.wav", 60, 10}},
       {}},
      // A sound that cannot be decoded closes the player: silence until a
      // frame's sound next plays.
      {"an undecodable frame sound",
       "music.wav",
       {{"", "1"}, {"missing.wav", "2"}, {"", "2"}, {"short.wav", "2"}},
       {{"music.wav", 0, 10}, {"short.wav", 50, 5}, {"short.wav", 60, 5}},
       {"missing.wav"}},
      // An mp3 music goes to the desktop once and plays beside the frames'
      // sounds.
      {"mp3 music",
       "long.mp3",
       {{"", "1"}, {"short.wav", "2"}},
       {{"long.mp3", 0, 30}, {"short.wav", 10, 5}, {"short.wav", 20, 5}},
       {}},
  };
  for (const SoundCase &c : cases) {
    SCOPED_TRACE(c.name);
    SlideTable t;
    resettable(t, "1");
    t[0].sound = c.music;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      t[i + 1].image = "p.png";
      t[i + 1].sound = c.frames[i].first;
      t[i + 1].interval = c.frames[i].second;
    }
    const ShowTimeline tl =
        planshow(t, 1, static_cast<int>(c.frames.size()), length, nolength, rate, 1);
    // Stops the test on a wrong count, as the loop below indexes both lists.
    ASSERT_EQ(tl.clips.size(), c.clips.size());
    for (std::size_t i = 0; i < c.clips.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(tl.clips[i].path, c.clips[i].path);
      EXPECT_EQ(tl.clips[i].start, c.clips[i].start);
      EXPECT_EQ(tl.clips[i].length, c.clips[i].length);
    }
    EXPECT_EQ(tl.unplayed, c.unplayed);
  }
}

// A movie frame stays for its movie's length, not its interval; its sound
// replaces the music and ends with its picture, the music coming back at the
// clock's next second.
TEST(ShowTimeline, AMovieFramePlaysForItsLength) {
  const std::map<std::string, std::int64_t> sounds = {{"music.wav", 100}, {"talk.mp4", 23}};
  const std::map<std::string, std::int64_t> movies = {{"talk.mp4", 23}, {"quiet.avi", 17}};
  // The returned function refers to the map and does not copy it, so the map must outlive it;
  // sounds and movies live until the test ends.
  const auto lookup = [](const std::map<std::string, std::int64_t> &lengths) {
    return SoundLength([&lengths](const std::string &path) -> std::optional<std::int64_t> {
      const auto found = lengths.find(path);
      if (found == lengths.end())
        return std::nullopt;
      return found->second;
    });
  };
  struct MovieCase {
    const char *name;
    const char *movie;
    std::vector<std::int64_t> lengths; // of the three frames
    std::vector<SoundClip> clips;
    std::vector<std::string> unplayed;
  };
  // In the first case the movie runs from 20 to 43. The clock's seconds are then counted from 43
  // and not from the show's start, so the music returns at 53, not 50, and plays 10 samples up to
  // the end at 63.
  const std::vector<MovieCase> cases = {
      {"a movie with sound",
       "talk.mp4",
       {20, 23, 20},
       {{"music.wav", 0, 20}, {"talk.mp4", 20, 23}, {"music.wav", 53, 10}},
       {}},
      {"a silent movie",
       "quiet.avi",
       {20, 17, 20},
       {{"music.wav", 0, 20}, {"quiet.avi", 20, 17}, {"music.wav", 47, 10}},
       {}},
      // Not decodable: the frame keeps its interval, and nothing plays.
      {"a movie that cannot be decoded",
       "broken.avi",
       {20, 30, 20},
       {{"music.wav", 0, 20}},
       {"broken.avi"}},
  };
  for (const MovieCase &c : cases) {
    SCOPED_TRACE(c.name);
    SlideTable t;
    resettable(t, "2");
    t[0].comment = "0";
    t[0].sound = "music.wav";
    t[1].image = "a.png";
    t[2].sound = c.movie;
    // Three seconds matches neither movie's length, so the expected 23 and 17 can only come from
    // the movie lookup, and 30 only from the interval.
    t[2].interval = "3";
    t[3].image = "b.png";
    const ShowTimeline tl = planshow(t, 1, 3, lookup(sounds), lookup(movies), rate, 1);
    ASSERT_EQ(tl.frames.size(), 3u);
    std::vector<std::int64_t> lengths;
    for (const TimelineFrame &f : tl.frames)
      lengths.push_back(f.length);
    EXPECT_EQ(lengths, c.lengths);
    // A frame is marked as a movie only when the movie lookup knows its length; broken.avi is in
    // neither map and ends up in unplayed.
    EXPECT_EQ(tl.frames[1].movie, movies.contains(c.movie));
    EXPECT_EQ(tl.length, c.lengths[0] + c.lengths[1] + c.lengths[2]);
    ASSERT_EQ(tl.clips.size(), c.clips.size());
    for (std::size_t i = 0; i < c.clips.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(tl.clips[i].path, c.clips[i].path);
      EXPECT_EQ(tl.clips[i].start, c.clips[i].start);
      EXPECT_EQ(tl.clips[i].length, c.clips[i].length);
    }
    EXPECT_EQ(tl.unplayed, c.unplayed);
  }
}
