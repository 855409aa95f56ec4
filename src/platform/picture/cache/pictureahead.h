// Decoding the next picture of a show on a worker thread while the current
// one is on screen, so a frame change does not stall the reveal clock.
#pragma once

#include <QDateTime>
#include <future>
#include <optional>
#include <string>

#include "platform/picture/pictureload.h"

class PictureAhead {
public:
  ~PictureAhead();

  // Starts decoding the picture in the background as loadshowpicture does,
  // dropping one under way.
  void start(const std::string &nativepath, QSize limit, QSize fitarea);

  // The picture: the one decoded ahead when it is of the same file, still
  // unchanged and asked for alike, else loaded now. Raises the loader's error.
  PictureRegion take(const std::string &nativepath, QSize limit, QSize fitarea);

private:
  std::string path_;
  QSize limit_;
  QSize fitarea_;
  qint64 size_ = -1;
  QDateTime modified_;
  std::future<std::optional<PictureRegion>> next_;
};
