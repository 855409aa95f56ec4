#include "platform/system/timeslice.h"

#include <cerrno>
#include <cstdint>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// The kernel's struct sched_attr (glibc has no wrapper for sched_setattr).
struct SchedAttr {
  std::uint32_t size;
  std::uint32_t policy;
  std::uint64_t flags;
  std::int32_t nice;
  std::uint32_t priority;
  std::uint64_t runtime; // a fair thread's own slice; 0: the default
  std::uint64_t deadline;
  std::uint64_t period;
  std::uint32_t utilmin;
  std::uint32_t utilmax;
};

bool setslice(std::uint64_t slice, int nice) {
#ifdef SYS_sched_setattr
  SchedAttr attr{};
  attr.size = sizeof attr;
  attr.policy = SCHED_OTHER;
  attr.nice = nice;
  attr.runtime = slice;
  return ::syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
#else
  (void)slice;
  (void)nice;
  return false;
#endif
}

int currentnice() {
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, 0); // the calling thread's, on Linux
  return errno == 0 ? nice : 0;
}
} // namespace

void askforshortslices() {
  // A failure (another scheduling policy, a filter on the call) leaves the
  // thread as it was, which only costs smoothness on a busy machine.
  (void)setslice(shortslice, currentnice());
}

void usedefaultslices(int nice) {
  if (!setslice(0, nice))
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice);
}
