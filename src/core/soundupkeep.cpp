/*
 * Keeps a show's sound going, either a frame's own sound or the main music, with onbgm telling
 * which of them counts as playing. The start functions open a file and leave flags behind; each
 * call of upkeep then reads those flags to repeat the sound, switch to the main music or give up
 * on a file that failed. MP3 files go to shellopen_ instead of the player.
 */
#include "core/soundupkeep.h"

#include "core/apperror.h"

bool SoundUpkeep::loadandplay(const std::string &path) {
  try {
    player_.open(path);
    player_.play();
    return true;
  } catch (const AppError &) {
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

void SoundUpkeep::startframesound(const std::string &sound) {
  onbgm = false;
  soundon = true;
  if (ismp3(sound))
    shellopen_(sound); // the player goes on with what it plays
  else if (!loadandplay(sound))
    soundfail = true;
}

void SoundUpkeep::startmainmusic(const std::string &m) {
  if (ismp3(m)) {
    // Rule 1 of upkeep comes back here while the player is done and holds another name, so without
    // bgmlaunched the shell would open the MP3 on each call.
    if (!bgmlaunched)
      shellopen_(m);
    bgmlaunched = true;
  } else if (!loadandplay(m)) {
    bgmfail = true;
  }
}

void SoundUpkeep::manualstart(const std::string &framesound, const std::string &m) {
  if (!framesound.empty()) {
    onbgm = false;
    soundon = true;
    if (ismp3(framesound)) {
      shellopen_(framesound);
      soundlaunched = true;
    } else if (!loadandplay(framesound)) {
      soundfail = true;
    }
  } else if (!m.empty()) {
    onbgm = true;
    soundon = true;
    if (!ismp3(m)) {
      // Assigned both ways, so a successful start also clears an earlier failure.
      bgmfail = !loadandplay(m);
    } else if (!soundlaunched) {
      shellopen_(m);
      bgmlaunched = true;
    }
  }
}

void SoundUpkeep::manualframesound(const std::string &sound) {
  // An MP3 goes to the shell, so the player would otherwise keep playing the previous file.
  player_.close();
  if (ismp3(sound)) {
    shellopen_(sound);
    soundlaunched = true;
  } else if (!loadandplay(sound)) {
    soundfail = true;
  }
  onbgm = false;
}

void SoundUpkeep::upkeep(const std::string &m, const std::string &framesound) {
  if (player_.failed()) {
    player_.close();
    (onbgm ? bgmfail : soundfail) = true;
  }
  // Rule 1: the main music repeats.
  if (onbgm && !bgmfail && player_.done()) {
    if (player_.filename() == m) {
      if (!playagain())
        bgmfail = true;
    } else {
      startmainmusic(m);
    }
  }
  // Rule 2: a frame's sound repeats while its frame is on screen.
  if (soundon && !onbgm && player_.done() && player_.filename() == framesound && !soundfail) {
    if (!playagain())
      soundfail = true;
    // Rule 3 waits for a later call; after a failed replay, soundfail keeps rule 2 from trying
    // again.
    return;
  }
  // Rule 3: back to the main music.
  if (soundon && !onbgm && player_.done() && !m.empty() && !bgmfail) {
    onbgm = true;
    if (kind_ == automatic) {
      startmainmusic(m);
    } else {
      soundon = true;
      if (!ismp3(m))
        bgmfail = !loadandplay(m);
      else if (!soundlaunched && !bgmlaunched)
        shellopen_(m);
    }
  }
}
