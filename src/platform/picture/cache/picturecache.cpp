/*
 * Answers load from the last picture shown, then from the frames decoded ahead, and only then
 * decodes on the spot. Each entry pairs a request and the file's size and time with a shared
 * future, so a finished picture and one still being decoded are handled alike. ahead rebuilds the
 * list of frames and sets unwanted decodes aside. Nothing is locked: the workers touch only their
 * own copies, so one thread must make all the calls.
 */
#include "platform/picture/cache/picturecache.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>

#include "platform/picture/pictureload.h"
#include "platform/system/workahead.h"
#include "platform/text/sjiscodec.h"

namespace {
QImage decode(const std::string &nativepath, PictureView view) {
  if (!view.area.isValid())
    return loadpicture(nativepath);
  return loadshowpicture(nativepath, view.area, view.fit ? view.area : QSize()).image;
}
} // namespace

PictureCache::~PictureCache() {
  for (Entry &e : ahead_)
    e.image.wait();
  for (auto &f : retired_)
    f.wait();
}

// True does not mean the decode is finished, only that its result would fit. An empty Entry has no
// valid future and so never matches.
bool PictureCache::current(const Entry &e, const std::string &path, PictureView view) {
  if (e.path != path || !(e.view == view) || !e.image.valid())
    return false;
  const QFileInfo info(fromnative(path));
  return info.isFile() && info.size() == e.size && info.lastModified() == e.modified;
}

QImage PictureCache::load(const std::string &nativepath, PictureView view) {
  if (current(last_, nativepath, view))
    return last_.image.get();
  for (auto it = ahead_.begin(); it != ahead_.end(); ++it)
    if (current(*it, nativepath, view)) {
      // Waits here if the worker is still decoding.
      const QImage image = it->image.get();
      if (!image.isNull()) {
        last_ = *it;
        ahead_.erase(it);
        return image;
      }
      break; // failed ahead: decoded again below, to raise its error
    }
  // Emptied first, so that a decode that throws leaves no old entry behind.
  last_ = Entry();
  const QFileInfo info(fromnative(nativepath));
  // An already fulfilled promise puts this picture into the same kind of future as the workers'
  // results.
  std::promise<QImage> ready;
  ready.set_value(decode(nativepath, view));
  last_ = {nativepath, view, info.size(), info.lastModified(), ready.get_future().share()};
  return last_.image.get();
}

void PictureCache::ahead(const std::vector<std::string> &nativepaths, PictureView view) {
  std::list<Entry> kept;
  for (const std::string &path : nativepaths) {
    if (current(last_, path, view))
      continue;
    auto found = std::find_if(ahead_.begin(), ahead_.end(),
                              [&](const Entry &e) { return current(e, path, view); });
    if (found != ahead_.end()) {
      // Moves the list node itself, so a decode under way carries on undisturbed.
      kept.splice(kept.end(), ahead_, found);
      continue;
    }
    const QFileInfo info(fromnative(path));
    if (!info.isFile())
      continue;
    auto image = std::async(std::launch::async, [path, view] {
                   markworkahead();
                   try {
                     return decode(path, view);
                   } catch (const std::exception &) {
                     return QImage();
                   }
                 }).share();
    kept.push_back({path, view, info.size(), info.lastModified(), std::move(image)});
  }
  for (Entry &e : ahead_)
    retired_.push_back(std::move(e.image));
  // A wait of zero seconds only asks whether the decode is done. Those still running stay until a
  // later call finds them finished.
  retired_.remove_if([](const std::shared_future<QImage> &f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // The entries still in ahead_ gave their futures away above, so dropping them here waits for no
  // thread.
  ahead_ = std::move(kept);
}
