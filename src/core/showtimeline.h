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

// One frame change: from start (in whole seconds since the show began) the
// frame n is on screen for seconds. image empty: the background alone.
struct TimelineFrame {
  int n = 0;
  int start = 0;
  int seconds = 0;
  int pattern = 0; // the reveal's pattern, 1..3; 0 without a picture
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
  int seconds = 0;                   // the whole show
  std::vector<std::string> unplayed; // sounds that could not be decoded, each once
};

// The length of a sound in samples, or nothing when it cannot be decoded.
using SoundLength = std::function<std::optional<std::int64_t>(const std::string &path)>;

// Plays frames from..to of t once, as the automatic show plays them after
// "Start": an endless show is laid out for one pass of its range. rate is
// the audio rate the clips are counted in; seed fixes the patterns.
ShowTimeline planshow(const SlideTable &t, int from, int to, const SoundLength &soundlength,
                      int rate, std::uint32_t seed);
