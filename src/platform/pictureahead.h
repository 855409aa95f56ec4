// Decoding the next picture of a show on a worker thread while the current
// one is on screen, so a frame change does not stall the reveal clock.
#pragma once

#include <QDateTime>
#include <future>
#include <optional>
#include <string>

#include "pictureload.h"

class PictureAhead {
public:
  ~PictureAhead();

  // Starts decoding the picture in the background, dropping one under way.
  void start(const std::string &nativepath, QSize limit);

  // The picture: the one decoded ahead when it is of the same file, still
  // unchanged, else loaded now. Raises the loader's error.
  PictureRegion take(const std::string &nativepath, QSize limit);

private:
  std::string path_;
  QSize limit_;
  qint64 size_ = -1;
  QDateTime modified_;
  std::future<std::optional<PictureRegion>> next_;
};
