// libFuzzer target for the slide-file reader. The input is a whole file, read
// in pieces of sizes the input's first byte chooses (a reader must not care
// where a CR/LF pair or Ctrl-Z is split). The table read must survive a save
// and a second read byte for byte, and that save must read back to itself;
// only a field holding a line end (an LF inside a line) may refuse the save.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/apperror.h"
#include "core/sldread.h"
#include "core/sldwrite.h"

namespace {
SldLoad readfrom(SlideTable &t, const std::string &bytes, std::size_t piece) {
  std::size_t at = 0;
  return readsldfrom(t, [&](char *buffer, std::size_t size) -> ssize_t {
    const std::size_t n = std::min({size, piece, bytes.size() - at});
    std::copy_n(bytes.data() + at, n, buffer);
    at += n;
    return static_cast<ssize_t>(n);
  });
}
} // namespace

namespace {
// The last entry that differs from a reset one: what a save must carry.
int lastheld(const SlideTable &t) {
  int last = 0;
  for (int r = 0; r < tablesize; ++r)
    if (!t[r].image.empty() || !t[r].comment.empty() || !t[r].sound.empty() || t[r].interval != "1")
      last = r;
  return last;
}

bool haslineend(const SlideTable &t, int last) {
  for (int r = 0; r <= last; ++r)
    for (const std::string *field : {&t[r].image, &t[r].comment, &t[r].sound, &t[r].interval})
      if (field->find_first_of("\r\n") != std::string::npos)
        return true;
  return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::size_t piece = data[0] % 16 == 0 ? 65536 : data[0] % 16;
  const std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
  static SlideTable first, second;
  readfrom(first, bytes, piece);
  // Entries past the last one held read back as reset ones, so the save
  // stops there; that keeps each run short without losing anything.
  const int last = lastheld(first);
  std::string saved;
  try {
    saved = sldbytes(first, last, PathMode::keep, "");
  } catch (const AppError &) {
    if (!haslineend(first, last))
      std::abort();
    return 0;
  }
  readfrom(second, saved, piece);
  for (int r = 0; r <= last; ++r) {
    if (first[r].image != second[r].image || first[r].comment != second[r].comment ||
        first[r].sound != second[r].sound || first[r].interval != second[r].interval)
      std::abort();
  }
  if (sldbytes(second, last, PathMode::keep, "") != saved)
    std::abort();
  // The other path modes only rewrite, never read past, what was read.
  (void)sldbytes(first, savelastframe(first), PathMode::strip, "");
  (void)sldbytes(first, savelastframe(first), PathMode::replace, "C:\\表示");
  return 0;
}
