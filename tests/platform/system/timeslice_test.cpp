#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "platform/system/timeslice.h"
#include "platform/system/workahead.h"

namespace {
struct Scheduling {
  int nice = 0;
  int policy = -1;
  std::uint64_t slice = 0; // a fair thread's slice as the kernel reports it
};

// The calling thread's scheduling as the kernel reports it.
Scheduling scheduling() {
  struct {
    std::uint32_t size, policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime, deadline, period;
    std::uint32_t utilmin, utilmax;
  } attr{};
  Scheduling s;
  if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) == 0) {
    s.nice = attr.nice;
    s.policy = static_cast<int>(attr.policy);
    s.slice = attr.runtime;
  }
  return s;
}

TEST(TimeSlice, TheWindowThreadAsksForShortSlicesAndWorkAheadGoesBack) {
  // On a thread of its own: the test's own thread is left as it was.
  std::thread([] {
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 3);
    askforshortslices();
    const Scheduling asked = scheduling();
    EXPECT_EQ(asked.policy, SCHED_OTHER);
    EXPECT_EQ(asked.nice, 3) << "the nice value is kept";
    // Kernels before 6.12 take the request and report their own slice.
    const bool honoured = asked.slice == shortslice;

    markworkahead();
    const Scheduling ahead = scheduling();
    EXPECT_EQ(ahead.policy, SCHED_OTHER);
    EXPECT_EQ(ahead.nice, 10);
    if (honoured) {
      EXPECT_NE(ahead.slice, shortslice) << "work ahead keeps the default slice";
    }
  }).join();
}
} // namespace
