// What the shows need of a media player and of the desktop's file hand-over.
#pragma once

#include <functional>
#include <string>

class Player {
public:
  virtual ~Player() = default;

  // Opens the file (table text), closing the one open before. Raises
  // AppError when it cannot be opened.
  virtual void open(const std::string &filename) = 0;
  // Plays the open file in the background, from its start when it has
  // finished. Raises AppError when it cannot be played.
  virtual void play() = 0;
  // Stops and lets go of the file.
  virtual void close() = 0;
  // Whether the last play ran to its end; true before anything was played.
  // A play that was superseded, closed or failed does not count as done;
  // closing (or opening) while nothing plays leaves the answer as it was.
  virtual bool done() const = 0;
  // The file last opened, as given.
  virtual const std::string &filename() const = 0;
  // Whether the backend refused the open file after the play had started
  // (a damaged sound, a MIDI without a synthesiser, a movie without a codec):
  // such a failure arrives a moment after play, not from it.
  virtual bool failed() const = 0;
};

// Hands a file (table text) to the program the desktop associates with it.
using ShellOpen = std::function<void(const std::string &)>;

// The shows hand mp3 files to the desktop: a path whose last character is "3".
inline bool ismp3(const std::string &path) {
  return !path.empty() && path.back() == '3';
}
