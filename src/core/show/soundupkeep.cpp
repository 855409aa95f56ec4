/*
 * Decides what one shared player plays next, a frame's sound or the main music. The start methods
 * set onbgm_ and soundon_ and begin a play; upkeep then polls the player and uses those flags to
 * repeat it or to return to the music. Paths that pass ismp3 go to shellopen_ and never reach the
 * player. A set failure flag stops upkeep from retrying that sound until the flag is cleared.
 */
#include "core/show/soundupkeep.h"

#include "core/apperror.h"

bool SoundUpkeep::loadandplay(const std::string &path) {
  try {
    player_.open(path);
    player_.play();
    return true;
  } catch (const AppError &) {
    // Only AppError becomes false; any other exception passes on to the caller without closing the
    // player.
    player_.close();
    return false;
  }
}

bool SoundUpkeep::playagain() {
  try {
    player_.play();
    return true;
  } catch (const AppError &) {
    player_.close();
    return false;
  }
}

void SoundUpkeep::reset(const std::string &m) {
  onbgm_ = !m.empty();
  soundon_ = false;
  newshow();
}

void SoundUpkeep::showing(const std::string &m) {
  onbgm_ = !m.empty();
}

void SoundUpkeep::newshow() {
  bgmfail_ = false;
  soundfail_ = false;
  bgmlaunched_ = false;
  soundlaunched_ = false;
}

void SoundUpkeep::autostart(const std::string &framesound, const std::string &m) {
  if (!framesound.empty()) {
    startframesound(framesound);
  } else if (!m.empty()) {
    onbgm_ = true;
    soundon_ = true;
    startmainmusic(m);
  }
}

void SoundUpkeep::startframesound(const std::string &sound) {
  onbgm_ = false;
  soundon_ = true;
  if (ismp3(sound))
    shellopen_(sound); // the player goes on with what it plays
  else if (!loadandplay(sound))
    soundfail_ = true;
}

void SoundUpkeep::startmainmusic(const std::string &m) {
  if (ismp3(m)) {
    // In the automatic show rule 3 comes back here after frame sounds, so without this flag each
    // return would launch the mp3 again.
    if (!bgmlaunched_)
      shellopen_(m);
    bgmlaunched_ = true;
  } else if (!loadandplay(m)) {
    bgmfail_ = true;
  }
}

void SoundUpkeep::manualstart(const std::string &framesound, const std::string &m) {
  if (!framesound.empty()) {
    onbgm_ = false;
    soundon_ = true;
    if (ismp3(framesound)) {
      shellopen_(framesound);
      soundlaunched_ = true;
    } else if (!loadandplay(framesound)) {
      soundfail_ = true;
    }
  } else if (!m.empty()) {
    onbgm_ = true;
    soundon_ = true;
    if (!ismp3(m)) {
      // Assigned rather than only set, so a successful load also clears an earlier failure.
      bgmfail_ = !loadandplay(m);
    } else if (!soundlaunched_) {
      shellopen_(m);
      bgmlaunched_ = true;
    }
  }
}

void SoundUpkeep::manualframesound(const std::string &sound) {
  player_.close();
  if (ismp3(sound)) {
    shellopen_(sound);
    soundlaunched_ = true;
  } else if (!loadandplay(sound)) {
    soundfail_ = true;
  }
  onbgm_ = false;
}

void SoundUpkeep::upkeep(const std::string &m, const std::string &framesound) {
  // Must come before the rules: onbgm_ still tells whose play failed, and rule 3 may change it.
  if (player_.failed()) {
    player_.close();
    (onbgm_ ? bgmfail_ : soundfail_) = true;
  }
  // Rule 1: the main music repeats.
  if (onbgm_ && !bgmfail_ && player_.done()) {
    // The file already open is just played again; a changed m has to be loaded first.
    if (player_.filename() == m) {
      if (!playagain())
        bgmfail_ = true;
    } else {
      startmainmusic(m);
    }
  }
  // Rule 2: a frame's sound repeats while its frame is on screen.
  if (soundon_ && !onbgm_ && player_.done() && player_.filename() == framesound && !soundfail_) {
    if (!playagain())
      soundfail_ = true;
    // Keeps rule 3 from switching to the music in the same call, even when the replay failed.
    return;
  }
  // Rule 3: back to the main music.
  if (soundon_ && !onbgm_ && player_.done() && !m.empty() && !bgmfail_) {
    onbgm_ = true;
    if (kind_ == automatic) {
      startmainmusic(m);
    } else {
      soundon_ = true;
      if (!ismp3(m))
        bgmfail_ = !loadandplay(m);
      else if (!soundlaunched_ && !bgmlaunched_)
        shellopen_(m);
    }
  }
}
