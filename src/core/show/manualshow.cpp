/*
 * Steps through the slides by hand, keeping pos_ between 1 and last_ while the arrows move it.
 * show sets that range, start only picks the position, and redraw, back and forward put the frame
 * up through showframe, which also hands over its caption and sound.
 */
#include "core/show/manualshow.h"

#include <algorithm>

#include "core/strtoint.h"

namespace {
const gfileb &frame(const SlideTable &t, int n) {
  return t[static_cast<std::size_t>(n)];
}
} // namespace

void ManualShow::create(const SlideTable &t) {
  clockon_ = false;
  sound.reset(t[0].sound);
}

void ManualShow::show(const SlideTable &t, int from) {
  sound.showing(t[0].sound);
  sound.newshow();
  // At least 1 even for an empty table, because std::clamp in start needs its upper bound not
  // below its lower.
  last_ = std::max(showlastframe(t), 1);
  pos_ = from;
}

bool ManualShow::oneshot(const SlideTable &t) {
  pos_ = 1;
  last_ = showlastframe(t);
  if (last_ < 1)
    return false;
  if (!frame(t, 1).image.empty())
    showframe(t, 1);
  view_.setcaption(frame(t, 1).comment);
  clockon_ = true;
  // When frame 1 has a picture and a sound, showframe started the sound
  // already: it starts over here.
  sound.manualstart(frame(t, 1).sound, t[0].sound);
  return true;
}

void ManualShow::start(const std::string &answer) {
  pos_ = std::clamp(strtoint(answer, ArgText::utf8), 1, last_);
}

void ManualShow::back(const SlideTable &t) {
  if (pos_ > 1)
    showframe(t, --pos_);
  else
    view_.togglename();
}

void ManualShow::forward(const SlideTable &t) {
  if (pos_ < last_)
    showframe(t, ++pos_);
  else
    view_.togglename();
}

void ManualShow::tick(const SlideTable &t) {
  if (clockon_)
    sound.upkeep(t[0].sound, frame(t, pos_).sound);
}

void ManualShow::end() {
  clockon_ = false;
  sound.player().close();
  view_.hideshow();
}

void ManualShow::showframe(const SlideTable &t, int n) {
  const gfileb &f = frame(t, n);
  sound.newframe();
  view_.setcaption(f.comment);
  if (!f.image.empty())
    view_.drawframe(n);
  else
    view_.clearframe();
  if (!f.sound.empty())
    sound.manualframesound(f.sound);
  // Reported after the picture and sound are handled; with a single frame both flags are true, so
  // neither arrow has anywhere to go.
  view_.framedone(n, n == 1, n == last_);
}
