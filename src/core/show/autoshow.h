// The automatic show's frame clock: which frame is on screen, how long it
// stays, when the range ends or starts over, and the sound upkeep each
// second. The window draws and forwards its events.
#pragma once

#include <cstdint>
#include <optional>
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

// When the frame clock's ticks are due, in milliseconds of the show's own
// time, counted from the moment the first frame is on the screen (its
// picture decoded). Each second is due at that moment plus the seconds
// counted, so a tick a little late does not delay the ones after it. A tick
// that comes too late for the next second to keep its beat (the window's
// thread held up) starts the count afresh: the missed seconds are dropped,
// never fired at once, so a stall never plays several frames in a row.
class FrameBeat {
public:
  // The first frame is on the screen at now.
  void start(std::int64_t now) {
    zero_ = now;
    seconds_ = 0;
  }
  // A tick at now (or the start): how long until the next one.
  std::int64_t next(std::int64_t now);
  // A tick that ran until now (a slow frame change): when the next one,
  // armed before it, is now due too soon, how long it waits instead.
  std::optional<std::int64_t> after(std::int64_t now);

  // When the tick last armed for came due (the start, before the first).
  std::int64_t lastdue() const { return zero_ + (seconds_ > 1 ? seconds_ - 1 : 0) * 1000; }

  // The shortest wait after a late tick: half of the next frame's second.
  static constexpr std::int64_t shortest = 500;

private:
  std::int64_t zero_ = 0;
  std::int64_t seconds_ = 0;
};

// A frame's interval in seconds as the clock counts it: text that is not a
// whole number counts as 0, so the frame stays one second like an interval of 0.
int intervalseconds(const std::string &interval);
