// A show laid out in time for a video: which frame is on screen from when to
// when, with which reveal pattern, and which sounds play where. The automatic
// show's own clock and sound rules run on a simulated clock to make it, so a
// video shows and sounds like the show.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/sld0.h"

// One frame change: from start the frame n is on screen for length, both in
// samples of the video's audio rate (whole seconds but for a movie). image
// empty: the background alone. movie: the frame plays the movie named by its
// sound, for the movie's own length.
struct TimelineFrame {
  int n = 0;
  std::int64_t start = 0;
  std::int64_t length = 0;
  int pattern = 0; // the reveal's pattern, 1..3; 0 without a picture
  bool movie = false;
  std::string image, comment, sound;
};

// A sound playing from its beginning at start for length, in samples of the
// video's audio rate. A clip is cut where the player stopped it.
struct SoundClip {
  std::string path;
  std::int64_t start = 0;
  std::int64_t length = 0;
};

struct ShowTimeline {
  std::vector<TimelineFrame> frames;
  std::vector<SoundClip> clips;
  std::int64_t length = 0;           // the whole show, in samples
  bool onepass = false;              // the show repeats for ever; this is one pass
  std::vector<std::string> unplayed; // sounds that could not be decoded, each once
};

// The length of a sound or a movie in samples, or nothing when it cannot be
// decoded.
using SoundLength = std::function<std::optional<std::int64_t>(const std::string &path)>;

// Plays frames from..to of t once, as the automatic show plays them after
// "Start": an endless show is laid out for one pass of its range. rate is
// the audio rate the clips are counted in; seed fixes the patterns.
// A movie frame whose movie decodes stays for the movie's length instead of
// its interval, its sound ending with it; movielength tells that length.
ShowTimeline planshow(const SlideTable &t, int from, int to, const SoundLength &soundlength,
                      const SoundLength &movielength, int rate, std::uint32_t seed);
