#include "platform/media/quietaudio.h"

#include <cstdlib>
#include <dlfcn.h>

namespace {
// ALSA's handler type, spelt out so that its headers are not needed: the
// library is found at run time, where the media backend loads it too.
using AlsaErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void silent(const char *, int, const char *, int, const char *, ...) {}
} // namespace

void quietaudiolibrary() {
  static const bool done = [] {
    // OpenAL, which GStreamer probes too, is told by its environment.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (void *alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
      if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(silent);
      // Kept loaded: the handler stays set for the backend's own use.
    }
    return true;
  }();
  (void)done;
}
