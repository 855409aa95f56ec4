// The shows' sound rules: starting a frame's sound or the main music, and the
// upkeep every second that repeats them and brings the music back.
#pragma once

#include <string>

#include "core/show/player.h"

class SoundUpkeep {
public:
  // The manual show keeps the same rules with two differences in rule 3.
  enum Kind { automatic, manual };

  SoundUpkeep(Player &player, ShellOpen shellopen, Kind kind)
      : player_(player), shellopen_(std::move(shellopen)), kind_(kind) {}

  // The window's creation: nothing started, nothing failed, and the main
  // music m is what the player is meant to play when there is one.
  void reset(const std::string &m);
  // Each showing of the window: the music m is meant again when there is one.
  void showing(const std::string &m);
  // A new show: the music and the frame sounds may be tried and handed over
  // again. Whether some sound was started outlives the show.
  void newshow();
  // A new frame on screen: its sound has not failed yet.
  void newframe() { soundfail_ = false; }

  bool onbgm() const { return onbgm_; }
  bool soundon() const { return soundon_; }
  bool bgmfail() const { return bgmfail_; }
  bool soundfail() const { return soundfail_; }
  bool bgmlaunched() const { return bgmlaunched_; }
  bool soundlaunched() const { return soundlaunched_; }

  // Loads and plays a file; an error closes the player. Returns success.
  bool loadandplay(const std::string &path);

  // The automatic show's start: the first frame's sound, else the music m.
  void autostart(const std::string &framesound, const std::string &m);
  // A frame's sound, at the start of a show and at each frame change.
  void startframesound(const std::string &sound);
  // The header's music m.
  void startmainmusic(const std::string &m);

  // The manual show's one-shot start: frame 1's sound, else the music m.
  void manualstart(const std::string &framesound, const std::string &m);
  // The manual show's frame sound: the player closes first, even for an mp3,
  // and soundon stays as it is.
  void manualframesound(const std::string &sound);

  // Rules 1 to 3, for the music m and the sound of the frame on screen. A
  // play the backend refused since the last upkeep counts first as the
  // failed play it is: the player closes and the music's or the frame
  // sound's failure flag is set, as a play that raised at once.
  void upkeep(const std::string &m, const std::string &framesound);

  Player &player() { return player_; }
  void shellopen(const std::string &path) { shellopen_(path); }

private:
  bool playagain();

  Player &player_;
  ShellOpen shellopen_;
  Kind kind_;
  bool onbgm_ = false;         // the main music is what the player is meant to play
  bool soundon_ = false;       // some sound was started; enables rules 2 and 3
  bool bgmfail_ = false;       // the main music failed: not tried again in this show
  bool soundfail_ = false;     // the current frame's sound failed
  bool bgmlaunched_ = false;   // the main music's mp3 went to the desktop in this show
  bool soundlaunched_ = false; // the manual show: a frame's mp3 went to the desktop
};
