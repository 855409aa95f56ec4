/*
 * Keeps one decoded picture, reused while path, size and modification time match.
 */
#include "picturecache.h"

#include <QFileInfo>

#include "pictureload.h"
#include "sjiscodec.h"

QImage PictureCache::load(const std::string &nativepath) {
  const QFileInfo info(fromnative(nativepath));
  if (nativepath == path_ && info.isFile() && info.size() == size_ &&
      info.lastModified() == modified_)
    return image_;
  // If loadpicture throws, the old picture no longer matches any file.
  path_.clear();
  image_ = loadpicture(nativepath);
  path_ = nativepath;
  size_ = info.size();
  modified_ = info.lastModified();
  return image_;
}
