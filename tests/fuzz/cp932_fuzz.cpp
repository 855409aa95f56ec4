// libFuzzer target for the CP932 codec and the path transforms applied to
// table text: any bytes, as a slide file may hold them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/sjispath.h"
#include "platform/text/sjiscodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);

  const QString text = fromcp932(bytes);
  if (const auto back = tocp932(text); back && cp932length(text) != static_cast<int>(back->size()))
    std::abort();
  (void)tocp932replacing(text);
  const std::string native = nativename(bytes);
  (void)cp932name(native);
  (void)cp932name(bytes);
  (void)cp932path(fromnative(bytes));
  (void)tonative(text);

  // Splitting and joining a path loses no byte.
  const std::string folder = folderpart(bytes);
  const std::string name = namepart(bytes);
  const std::size_t at = lastseparator(bytes);
  if (at == std::string::npos ? !folder.empty() || name != bytes
                              : folder + bytes[at] + name != bytes)
    std::abort();
  for (const PathMode mode : {PathMode::keep, PathMode::strip, PathMode::replace})
    (void)pathformode(bytes, mode, folder);
  return 0;
}
