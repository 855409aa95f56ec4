#include "core/show/framepace.h"

#include <algorithm>
#include <cmath>

FrameTurn FramePace::first(double at, double period) {
  waited_ = false;
  drawn_ = static_cast<std::int64_t>(std::ceil((at + typical_) / period));
  return {drawn_, 0};
}

FrameTurn FramePace::woken(double at, double period) {
  // The first refresh the drawing can make, as the lead allows for it; a
  // timer woken early draws no refresh twice.
  const double drawing = std::min(typical_, lead(period) - 2);
  const auto refresh =
      std::max(static_cast<std::int64_t>(std::ceil((at + drawing) / period)), drawn_ + 1);
  // One that waits for a later refresh than it was woken for (a timer or a
  // frame change late) begins at its own time; one woken late again after
  // waiting is drawn at once, so a busy machine never starves the effect.
  const double begin = double(refresh) * period - lead(period);
  if (begin > at + 1 && !waited_) {
    waited_ = true;
    return {refresh, begin - at};
  }
  waited_ = false;
  drawn_ = refresh;
  return {refresh, 0};
}

void FramePace::took(double ms) {
  // What a frame usually takes, and the slowest lately: followed at once
  // (a crossfade's frames after a change cost more than the moving picture
  // alone, another program takes a turn), let go slowly.
  typical_ += (ms - typical_) / 8;
  slowest_ = std::max(ms, slowest_ + (ms - slowest_) / 8);
}

double FramePace::nextbegin(double period) const {
  return double(drawn_ + 1) * period - lead(period);
}

double FramePace::lead(double period) const {
  return std::clamp(std::max(2 * typical_, slowest_) + 2, 5.0, period - 2);
}
