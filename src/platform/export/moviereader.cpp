/*
 * Passes requests on to the GStreamer module and gives empty results when it did not load.
 */
#include "platform/export/moviereader.h"

#include "platform/export/gstlibrary.h"

std::optional<MovieInfo> probemovie(const std::string &nativepath) {
  const GstModule *gst = gstmodule();
  return gst ? gst->probemovie(nativepath) : std::nullopt;
}

std::unique_ptr<SoundStream> streamsound(const std::string &nativepath) {
  const GstModule *gst = gstmodule();
  std::unique_ptr<SoundStream> stream = gst ? gst->makesoundstream() : nullptr;
  // Callers get either a stream ready to read or null.
  if (stream && !stream->open(nativepath))
    stream.reset();
  return stream;
}

MovieReader::MovieReader() {
  if (const GstModule *gst = gstmodule())
    pictures_ = gst->makemovie();
}

MovieReader::~MovieReader() = default;

bool MovieReader::open(const std::string &nativepath, QSize size) {
  return pictures_ && pictures_->open(nativepath, size);
}

const QImage &MovieReader::pictureat(std::int64_t nanoseconds) {
  // The result is a reference, so without a reader it needs a null picture that outlives the call.
  return pictures_ ? pictures_->pictureat(nanoseconds) : none_;
}
