// The media backend behind MediaPlayer: Qt Multimedia, in a module of its own
// (libquillane_media.so beside the program) that is loaded the first time a
// show needs it. Qt Multimedia brings the sound server's libraries and a
// score of codecs with it, a good part of the program's start-up if linked.
//
// Only Qt types cross this line, so the module needs nothing of the program.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

struct MediaEvents {
  std::function<void()> ended;  // a play ran to its end
  std::function<void()> failed; // the backend found the file unplayable
  std::function<void()> video;  // the open file turns out to hold a picture
  std::function<void()> loaded; // the open file's playable streams are known
};

class MediaBackend {
public:
  virtual ~MediaBackend() = default;
  // absolutepath is opened; a movie gets its video output before the source.
  virtual void setsource(const QString &absolutepath, bool movie) = 0;
  // Plays from the start if the last play ran to the end.
  virtual void play() = 0;
  // Stops, lets go of the file and hides the movie.
  virtual void stop() = 0;
  // The movie is drawn inside the window that plays it, in box (the
  // window's coordinates), keeping its proportions.
  virtual void showmovie(const QRect &box) = 0;
  virtual bool movieshown() const = 0;
  // The open file's streams the backend can decode, once loaded: a stream
  // without a decoder is dropped and the rest plays.
  virtual bool haspicture() const = 0;
  virtual bool hassound() const = 0;
  // The movie's picture now on show, null when none (for the tests).
  virtual QImage moviepicture() const = 0;
};

// The module's one entry point. moviehost is the window a movie is drawn in.
#define QUILLANE_MEDIA_ENTRY "quillane_makemediabackend"
class QWidget;
using MakeMediaBackend = MediaBackend *(*)(MediaEvents events, QWidget *moviehost);
