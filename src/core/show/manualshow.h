// The manual show's rules: which frame is on screen, the arrows' steps that
// turn into the file name's toggle at both ends, the start frame's clamping,
// the one-shot start and the sound upkeep each second. The window draws and
// forwards its events.
#pragma once

#include <string>

#include "core/show/autoshow.h"

// What the manual show asks of its window beyond what a show asks.
class ManualView : public ShowView {
public:
  // Frame n is on screen: first and last say which arrows have nowhere to go.
  virtual void framedone(int n, bool first, bool last) = 0;
  // An arrow pressed where it has nowhere to go: shows or hides the file name.
  virtual void togglename() = 0;
};

class ManualShow {
public:
  ManualShow(Player &player, ShellOpen shellopen, ManualView &view)
      : sound(player, std::move(shellopen), SoundUpkeep::manual), view_(view) {}

  // Creation of the window.
  void create(const SlideTable &t);
  // Every showing of the window, before the start question; from is its default.
  void show(const SlideTable &t, int from);
  // The one-shot start: frame 1's picture (when it has one) and caption, its
  // sound or else the main music, and the upkeep clock on. False when no
  // frame is in use; nothing starts then.
  bool oneshot(const SlideTable &t);
  // The answer to the start question (UTF-8 text): raises "'%s' は整数では
  // ありません" when it is not a whole number, else the frame to show,
  // clamped to the frames in use; redraw shows it.
  void start(const std::string &answer);
  // The arrows: one frame back or forward, the file name's toggle at the ends.
  void back(const SlideTable &t);
  void forward(const SlideTable &t);
  // The frame on screen again: revealed anew, its sound started over.
  void redraw(const SlideTable &t) { showframe(t, pos_); }
  // Every second while the clock runs.
  void tick(const SlideTable &t);
  // A double-click or Esc: the player closes, the window hides.
  void end();

  bool clockon() const { return clockon_; }
  int pos() const { return pos_; }
  int last() const { return last_; }

  SoundUpkeep sound;

private:
  void showframe(const SlideTable &t, int n);

  ManualView &view_;
  int pos_ = 1;
  int last_ = 1;
  bool clockon_ = false;
};
