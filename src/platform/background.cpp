#include "platform/background.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {
thread_local bool background = false;
}

void asbackgroundwork() {
  background = true;
  // On Linux a nice value belongs to the thread; raising it needs no rights.
  // A failure leaves the thread as it was, which only costs smoothness.
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

bool inbackground() {
  return background;
}
