// A movie decoded picture by picture for the video export, and its sound
// as it is mixed: GStreamer (in its
// module) decodes and scales it on its own threads, a few pictures ahead at
// most, so a long movie takes no more memory than a short one.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/export/gst/gstmodule.h"

// The movie's length and picture size, or nothing when it has no picture
// GStreamer can decode (or the GStreamer module is missing).
std::optional<MovieInfo> probemovie(const std::string &nativepath);

// A movie's sound decoded as it is read, or nothing when it has none
// GStreamer can decode.
std::unique_ptr<SoundStream> streamsound(const std::string &nativepath);

class MovieReader {
public:
  MovieReader();
  ~MovieReader();
  MovieReader(const MovieReader &) = delete;
  MovieReader &operator=(const MovieReader &) = delete;

  // Starts decoding the movie's pictures scaled to size; false when it
  // cannot be played.
  bool open(const std::string &nativepath, QSize size);
  // The picture on screen at the given time since the movie began: the last
  // one whose time has come. Null before the first; the last one stays
  // after the end or a failure.
  const QImage &pictureat(std::int64_t nanoseconds);
  // The movie stopped with an error before its end.
  bool failed() const { return pictures_ && pictures_->failed(); }

private:
  std::unique_ptr<MoviePictures> pictures_;
  QImage none_;
};
