/*
 * Runs the automatic show on its window's calls: start puts up the first frame itself, then each
 * tick counts secsleft down and, at zero, shows the next frame, wraps to the range's start or ends
 * the show. FrameBeat separately works out how many milliseconds to wait until the following tick.
 */
#include "core/show/autoshow.h"

#include <algorithm>

#include "core/strtoint.h"

int intervalseconds(const std::string &interval) {
  return parseint(interval).value_or(0);
}

std::int64_t FrameBeat::next(std::int64_t now) {
  ++seconds_;
  // With zero_ 0 and seconds_ now 3, a tick at 2100 waits 900 ms; one at 2600 would leave 400,
  // under shortest, so the count restarts from 2600.
  const std::int64_t due = zero_ + seconds_ * 1000 - now;
  if (due >= shortest)
    return std::min<std::int64_t>(due, 1000);
  // Late: this tick counts as on time and the next comes a second after it.
  zero_ = now;
  seconds_ = 1;
  return 1000;
}

std::optional<std::int64_t> FrameBeat::after(std::int64_t now) {
  if (zero_ + seconds_ * 1000 - now >= shortest)
    return std::nullopt;
  // The frame that came on the screen now keeps its second.
  zero_ = now;
  seconds_ = 1;
  return 1000;
}

void AutoShow::create(const SlideTable &t) {
  clockon_ = false;
  showpos = 1;
  showidle = true;
  sound.reset(t[0].sound);
}

void AutoShow::show(const SlideTable &t) {
  showidle = true;
  sound.showing(t[0].sound);
}

void AutoShow::start(const SlideTable &t, int from, int to) {
  sound.newshow();
  showpos = from;
  showidle = false;
  showend = to;
  const gfileb &frame = t[static_cast<std::size_t>(showpos)];
  if (!frame.image.empty())
    view_.drawframe(showpos);
  view_.setcaption(frame.comment);
  secsleft = intervalseconds(frame.interval);
  clockon_ = true;
  sound.autostart(frame.sound, t[0].sound);
  ++showpos;
}

void AutoShow::end() {
  clockon_ = false;
  sound.player().close();
  view_.hideshow();
}

void AutoShow::tick(const SlideTable &t, int from) {
  if (!clockon_)
    return;
  // showpos already names the coming frame, so the sound to keep up belongs to the one before it.
  sound.upkeep(t[0].sound, t[static_cast<std::size_t>(showpos - 1)].sound);

  --secsleft;
  // An interval of 3 changes the frame on the third tick; 0 and 1 both change it on the first.
  if (showpos > showend && secsleft <= 0) {
    if (!showrepeats(t)) {
      end();
      return;
    }
    showpos = from;
  }
  if (secsleft > 0)
    return;
  framechange(t, showpos);
}

int AutoShow::nextframe(int from) const {
  return showpos > showend ? from : showpos;
}

void AutoShow::framechange(const SlideTable &t, int n) {
  const gfileb &frame = t[static_cast<std::size_t>(n)];
  sound.newframe();
  if (!frame.image.empty())
    view_.drawframe(n);
  else
    view_.clearframe();
  secsleft = intervalseconds(frame.interval);
  view_.setcaption(frame.comment);
  if (!frame.sound.empty())
    sound.startframesound(frame.sound);
  ++showpos;
}
