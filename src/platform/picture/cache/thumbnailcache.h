// Thumbnails of picture files, kept in memory while the files stay as they
// were. A JPEG is decoded with libjpeg's DCT scaling at the smallest scale
// that still covers the thumbnail box; every picture is then scaled down to
// the box (keeping its proportions unless it has the box's shape), so that an
// entry costs at most the box's pixels.
#pragma once

#include <QImage>
#include <QSize>
#include <QThreadPool>
#include <atomic>
#include <cstddef>
#include <exception>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class ThumbnailCache {
public:
  // box: the largest size a thumbnail is shown at, in device pixels. budget:
  // bytes of pictures kept; the least recently used go first.
  ThumbnailCache(QSize box, std::size_t budget);
  ~ThumbnailCache();
  ThumbnailCache(const ThumbnailCache &) = delete;
  ThumbnailCache &operator=(const ThumbnailCache &) = delete;

  // The thumbnail of the picture at nativepath, or the error loadpicture
  // raises for it. The file is looked at on every call: one whose size,
  // times or identity changed is decoded again.
  QImage load(const std::string &nativepath);

  // Decodes those of the pictures that are not cached yet, several at a time,
  // and returns when all are in; errors are kept for load() to raise.
  void preload(const std::vector<std::string> &nativepaths);

  // Decodes the pictures on a worker thread, for a page the user may turn to
  // next; a later prefetch or preload drops what is still waiting.
  void prefetch(std::vector<std::string> nativepaths);

  // Lets the prefetch finish (tests and benchmarks).
  void waitforidle();
  void clear();
  std::size_t bytes() const;
  std::size_t count() const;

  // What makes two looks at a file the same file with the same content.
  struct Stamp {
    long long size = 0, mtime = 0, ctime = 0, inode = 0, device = 0;
    bool operator==(const Stamp &) const = default;
  };

private:
  struct Entry {
    Stamp stamp;
    QImage image;
    std::exception_ptr error;
    std::size_t cost = 0;
    std::list<std::string>::iterator use;
  };
  struct Decoded {
    QImage image;
    std::exception_ptr error;
  };

  Decoded decode(const std::string &nativepath) const;
  bool cached(const std::string &nativepath, const Stamp &stamp);
  void store(const std::string &nativepath, const Stamp &stamp, Decoded decoded);
  void evict(std::unordered_map<std::string, Entry>::iterator at);

  QSize box_;
  std::size_t budget_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
  std::list<std::string> uses_; // most recent first
  std::size_t bytes_ = 0;
  std::atomic<unsigned> generation_{0};
  QThreadPool helpers_;  // a second hand for a page being filled
  QThreadPool prefetch_; // one thread, so a page turn keeps the other core
};
