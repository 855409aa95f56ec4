/*
 * Loads libheif at run time and fills one table of function pointers from it, which later calls
 * share; a missing library or function gives nullptr instead of a partly filled table.
 */
#include "platform/picture/heif/heiflibrary.h"

#include <cstdio>
#include <dlfcn.h>

namespace {
// The name the library is installed under for the interface built against.
static_assert(LIBHEIF_NUMERIC_VERSION >> 24 == 1, "libheif's major version changed its file name");
constexpr const char *soname = "libheif.so.1";

const HeifLibrary *open() {
  void *library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "quillane: no HEIF pictures: %s\n", ::dlerror());
    return nullptr;
  }
  static HeifLibrary functions;
  bool complete = true;
#define QUILLANE_HEIF_RESOLVE(name)                                                                \
  functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));                   \
  complete = complete && functions.name != nullptr;
  QUILLANE_HEIF_FUNCTIONS(QUILLANE_HEIF_RESOLVE)
#undef QUILLANE_HEIF_RESOLVE
  if (!complete) {
    std::fprintf(stderr, "quillane: no HEIF pictures: %s lacks a function\n", soname);
    return nullptr;
  }
  return &functions;
}
} // namespace

const HeifLibrary *heiflibrary() {
  // The static runs open() once even when threads race here, and keeps a nullptr too, so a failure
  // is neither retried nor reported twice.
  static const HeifLibrary *const library = open();
  return library;
}
