// Remembers the last picture loaded, so that showing the same unchanged file
// again (each time a window is activated) does not decode it again.
#pragma once

#include <QDateTime>
#include <QImage>
#include <string>

class PictureCache {
public:
  // As loadpicture; failures are not remembered.
  QImage load(const std::string &nativepath);

private:
  std::string path_;
  qint64 size_ = -1;
  QDateTime modified_;
  QImage image_;
};
