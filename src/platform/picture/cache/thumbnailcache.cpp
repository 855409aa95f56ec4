/*
 * Keeps thumbnails, and the errors of files that gave none, by path with a stamp of the file. load
 * serves one picture, preload fills a page with the caller and a helper sharing the work, and
 * prefetch works through a list in the background until a newer generation number stops it. The
 * mutex guards the entries, their order of use and the byte total, which must change together.
 * Decoding is done outside it, so a slow picture does not hold up lookups.
 */
#include "platform/picture/cache/thumbnailcache.h"

#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <optional>
#include <sys/stat.h>

#include "platform/picture/pictureload.h"
#include "platform/system/workahead.h"

namespace {
using Stamp = ThumbnailCache::Stamp;

// Only a regular file has a stamp; anything else goes to the loader, which
// names the error.
std::optional<Stamp> stampof(const std::string &nativepath) {
  struct stat st {};
  if (::stat(nativepath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  // Seconds and nanoseconds become one number: 5 s and 250 ns give 5,000,000,250.
  const auto ns = [](const timespec &t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; };
  return Stamp{st.st_size, ns(st.st_mtim), ns(st.st_ctim), static_cast<long long>(st.st_ino),
               static_cast<long long>(st.st_dev)};
}

// A flat charge for each entry, so that one holding only an error counts against the budget too:
// with a path of 20 bytes it costs 148.
constexpr std::size_t entryoverhead = 128;
} // namespace

ThumbnailCache::ThumbnailCache(QSize box, std::size_t budget) : box_(box), budget_(budget) {
  helpers_.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
  prefetch_.setMaxThreadCount(1);
}

// The new generation stops a running prefetch after its current picture, and clear drops those
// queued. Both pools must be idle before the members go, since their jobs use this object.
ThumbnailCache::~ThumbnailCache() {
  ++generation_;
  prefetch_.clear();
  prefetch_.waitForDone();
  helpers_.waitForDone();
}

ThumbnailCache::Decoded ThumbnailCache::decode(const std::string &nativepath) const {
  Decoded decoded;
  try {
    // A camera's own preview or a phone's thumbnail, when the file has one
    // large enough, is the same picture at a fraction of the reading and
    // decoding.
    // Stretched to the box when it has the box's shape, any other keeping
    // its proportions (loadthumbnail).
    decoded.image = loadthumbnail(nativepath, box_);
  } catch (...) {
    // Kept as a value, so that no exception leaves a pool thread and preload can count a failed
    // picture as done.
    decoded.error = std::current_exception();
  }
  return decoded;
}

bool ThumbnailCache::cached(const std::string &nativepath, const Stamp &stamp) {
  const std::lock_guard lock(mutex_);
  const auto at = entries_.find(nativepath);
  return at != entries_.end() && at->second.stamp == stamp;
}

// The caller must hold the mutex. The place in uses_ is read from the entry, so the entry goes
// last.
void ThumbnailCache::evict(std::unordered_map<std::string, Entry>::iterator at) {
  bytes_ -= at->second.cost;
  uses_.erase(at->second.use);
  entries_.erase(at);
}

void ThumbnailCache::store(const std::string &nativepath, const Stamp &stamp, Decoded decoded) {
  const std::lock_guard lock(mutex_);
  // An older entry for the path goes first, which keeps one entry and one place in uses_ for each
  // path.
  if (const auto old = entries_.find(nativepath); old != entries_.end())
    evict(old);
  uses_.push_front(nativepath);
  Entry entry{stamp, std::move(decoded.image), decoded.error, 0, uses_.begin()};
  entry.cost =
      static_cast<std::size_t>(entry.image.sizeInBytes()) + nativepath.size() + entryoverhead;
  bytes_ += entry.cost;
  entries_.emplace(nativepath, std::move(entry));
  // With a budget of 100,000, two entries of 40,148 fit; a third makes 120,444 and the least
  // recently used goes. An entry larger than the whole budget ends up removed itself, but load
  // still returns its own copy.
  while (bytes_ > budget_ && !uses_.empty())
    evict(entries_.find(uses_.back()));
}

QImage ThumbnailCache::load(const std::string &nativepath) {
  // Taken before decoding: if the file changes meanwhile, the entry carries the old stamp and the
  // next look decodes it again.
  const auto stamp = stampof(nativepath);
  if (stamp) {
    const std::lock_guard lock(mutex_);
    const auto at = entries_.find(nativepath);
    if (at != entries_.end() && at->second.stamp == *stamp) {
      // Splicing moves the place to the front without invalidating the iterator the entry holds.
      uses_.splice(uses_.begin(), uses_, at->second.use);
      if (at->second.error)
        std::rethrow_exception(at->second.error);
      return at->second.image;
    }
  }
  Decoded decoded = decode(nativepath);
  if (stamp)
    store(nativepath, *stamp, decoded);
  if (decoded.error)
    std::rethrow_exception(decoded.error);
  return decoded.image;
}

void ThumbnailCache::preload(const std::vector<std::string> &nativepaths) {
  ++generation_; // the page being filled comes before the neighbours
  struct Job {
    std::vector<std::pair<std::string, Stamp>> work;
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex mutex;
    std::condition_variable finished;
  };
  // Shared, because the helper may get its turn only after preload has returned. It then finds no
  // index left and touches nothing but the job.
  auto job = std::make_shared<Job>();
  for (const auto &path : nativepaths) {
    const auto stamp = stampof(path);
    const bool listed = std::any_of(job->work.begin(), job->work.end(),
                                    [&](const auto &w) { return w.first == path; });
    if (stamp && !listed && !cached(path, *stamp))
      job->work.emplace_back(path, *stamp);
  }
  if (job->work.empty())
    return;
  const auto run = [this](Job &j) {
    // The atomic counter gives each index to one thread only.
    for (std::size_t i; (i = j.next++) < j.work.size();) {
      // Stored before it is counted, so the waiting caller does not return ahead of the last
      // store.
      store(j.work[i].first, j.work[i].second, decode(j.work[i].first));
      const std::lock_guard lock(j.mutex);
      if (++j.done == j.work.size())
        j.finished.notify_all();
    }
  };
  if (job->work.size() > 1)
    helpers_.start([job, run] { run(*job); });
  // The caller works as well, so the page gets done even if no helper thread is free.
  run(*job);
  std::unique_lock lock(job->mutex);
  job->finished.wait(lock, [&] { return job->done == job->work.size(); });
}

void ThumbnailCache::prefetch(std::vector<std::string> nativepaths) {
  const unsigned generation = ++generation_;
  prefetch_.start([this, generation, paths = std::move(nativepaths)] {
    markworkahead();
    for (const auto &path : paths) {
      // Asked before each picture, so a newer request costs at most the decode under way.
      if (generation_ != generation)
        return;
      const auto stamp = stampof(path);
      if (stamp && !cached(path, *stamp))
        store(path, *stamp, decode(path));
    }
  });
}

void ThumbnailCache::waitforidle() {
  prefetch_.waitForDone();
  helpers_.waitForDone();
}

void ThumbnailCache::clear() {
  ++generation_;
  // Must come before the lock: the workers need the mutex to store, and waiting while holding it
  // would never end.
  waitforidle();
  const std::lock_guard lock(mutex_);
  entries_.clear();
  uses_.clear();
  bytes_ = 0;
}

std::size_t ThumbnailCache::bytes() const {
  const std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t ThumbnailCache::count() const {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}
