// When an effect's frames are drawn, and for which refresh of the screen.
// A frame shows the moment of its refresh (counted from when the frame
// change was due), so a late one never slows the effect; it is drawn for
// the first refresh its drawing and painting can still make, and begun at
// that refresh's time less a lead, never sooner: a frame ready a whole
// refresh early would be shown at the one before, a frame ahead.
// All times in ms since the change was due.
#pragma once

#include <cstdint>

struct FrameTurn {
  std::int64_t refresh = 0; // the refresh to draw for
  double wait = 0;          // more than 0: draw nothing now, wake again after this
};

class FramePace {
public:
  // The change's own frame, drawn at once at ms at.
  FrameTurn first(double at, double period);
  // A frame's timer woken at ms at.
  FrameTurn woken(double at, double period);
  // What the frame just drawn took to draw and paint.
  void took(double ms);
  // When the frame after the one just drawn is to be begun.
  double nextbegin(double period) const;
  // How long before its refresh a frame is begun: twice what a frame
  // usually takes or the slowest lately, and 2 ms for a timer waking late;
  // 5 ms at least, and at most 2 ms short of a whole refresh. The refresh
  // a frame is for is chosen by what it usually takes: a timer woken late
  // by a busy machine still draws for the refresh it makes.
  double lead(double period) const;

private:
  double typical_ = 3.0;   // what a frame's drawing and painting usually take
  double slowest_ = 3.0;   // the slowest lately
  std::int64_t drawn_ = 0; // the refresh the last frame was drawn for
  bool waited_ = false;    // the last wake drew nothing
};
