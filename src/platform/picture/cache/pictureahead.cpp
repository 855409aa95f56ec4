/*
 * Holds a single picture decoded ahead on its own thread. start notes the request and the file's
 * size and time, and take hands the result over if all of these still match, else it decodes on
 * the caller's thread. The fields have no lock: the worker uses its own copies, and start and take
 * must come from one thread.
 */
#include "platform/picture/cache/pictureahead.h"

#include <QFileInfo>

#include "platform/system/workahead.h"
#include "platform/text/sjiscodec.h"

PictureAhead::~PictureAhead() {
  if (next_.valid())
    next_.wait();
}

void PictureAhead::start(const std::string &nativepath, QSize limit, QSize fitarea) {
  if (next_.valid())
    next_.wait();
  const QFileInfo file(fromnative(nativepath));
  path_ = nativepath;
  limit_ = limit;
  fitarea_ = fitarea;
  // Noted before the worker starts, so a file rewritten during the decode no longer matches in
  // take.
  size_ = file.size();
  modified_ = file.lastModified();
  next_ = std::async(std::launch::async,
                     [nativepath, limit, fitarea]() -> std::optional<PictureRegion> {
                       markworkahead();
                       try {
                         return loadshowpicture(nativepath, limit, fitarea);
                       } catch (const std::exception &) {
                         return std::nullopt; // loaded again when needed, to raise its error then
                       }
                     });
}

PictureRegion PictureAhead::take(const std::string &nativepath, QSize limit, QSize fitarea) {
  if (next_.valid() && nativepath == path_ && limit == limit_ && fitarea == fitarea_) {
    // get waits for a decode still running and leaves next_ invalid, so a result is handed out
    // once; asking again loads the file anew.
    auto picture = next_.get();
    const QFileInfo file(fromnative(nativepath));
    if (picture && file.size() == size_ && file.lastModified() == modified_)
      return std::move(*picture);
  }
  return loadshowpicture(nativepath, limit, fitarea);
}
