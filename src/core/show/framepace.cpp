#include "core/show/framepace.h"

#include <algorithm>
#include <cmath>

FrameTurn FramePace::first(double at, double period) {
  drawn_ = static_cast<std::int64_t>(std::ceil((at + work_) / period));
  return {drawn_, 0};
}

FrameTurn FramePace::woken(double at, double period) {
  // The first refresh the drawing can make; a timer woken early draws no
  // refresh twice.
  const auto refresh =
      std::max(static_cast<std::int64_t>(std::ceil((at + work_) / period)), drawn_ + 1);
  // One that waits for a later refresh than it was woken for (a timer or a
  // frame change late) begins at its own time.
  const double begin = double(refresh) * period - lead(period);
  if (begin > at + 1)
    return {refresh, begin - at};
  drawn_ = refresh;
  return {refresh, 0};
}

void FramePace::took(double ms) {
  // A slower frame at once (a crossfade's frames after a change cost more
  // than the moving picture's alone), a faster one slowly.
  work_ = std::max(ms, work_ + (ms - work_) / 8);
}

double FramePace::nextbegin(double period) const {
  return double(drawn_ + 1) * period - lead(period);
}

double FramePace::lead(double period) const {
  return std::clamp(2 * work_ + 2, 5.0, period - 2);
}
