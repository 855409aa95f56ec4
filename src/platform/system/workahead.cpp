#include "platform/system/workahead.h"

#include "platform/system/timeslice.h"

namespace {
thread_local bool workingahead = false;
}

void markworkahead() {
  workingahead = true;
  // On Linux a nice value belongs to the thread; raising it needs no rights.
  // The window thread's short slices are no use to work that can wait.
  usedefaultslices(10);
}

bool isworkahead() {
  return workingahead;
}
