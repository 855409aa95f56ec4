// The automatic show's frame clock: which frame is on screen, how long it
// stays, when the range ends or starts over, and the sound upkeep each
// second. The window draws and forwards its events.
#pragma once

#include <string>

#include "core/show/soundupkeep.h"
#include "core/sld0.h"

// What the clock asks of its window.
class ShowView {
public:
  virtual ~ShowView() = default;
  virtual void drawframe(int n) = 0; // prepare frame n's picture and start its reveal
  virtual void clearframe() = 0;     // fill the screen with the background, stop a reveal
  virtual void setcaption(const std::string &comment) = 0;
  virtual void hideshow() = 0; // the show is over: hide the window
};

class AutoShow {
public:
  AutoShow(Player &player, ShellOpen shellopen, ShowView &view)
      : sound(player, std::move(shellopen), SoundUpkeep::automatic), view_(view) {}

  // Creation and every showing of the window.
  void create(const SlideTable &t);
  void show(const SlideTable &t);
  // "Start": the first frame at once, the clock on.
  void start(const SlideTable &t, int from, int to);
  // "End", a double-click, or the end of a range that does not repeat.
  void end();
  // Every second while the clock runs; from is where an endless show starts again.
  void tick(const SlideTable &t, int from);

  // The frame the clock shows next, from after the range's last: what is
  // worth decoding ahead.
  int nextframe(int from) const;

  bool clockon() const { return clockon_; }
  bool idle() const { return showidle; }

  int showpos = 1;
  int showend = 1;
  bool showidle = true;
  int secsleft = 0;
  SoundUpkeep sound;

private:
  void framechange(const SlideTable &t, int n);

  ShowView &view_;
  bool clockon_ = false;
};

// A frame's interval in seconds as the clock counts it: text that is not a
// whole number counts as 0, so the frame stays one second like an interval of 0.
int intervalseconds(const std::string &interval);
