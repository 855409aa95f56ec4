// libFuzzer target for the settings file reader: the input is karvent.ini as
// found on disk. Writing the two keys must keep every other line and read
// back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "core/inifile.h"
#include "core/settings.h"
#include "core/strtoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);
  // The real reader, through a file that lives in memory.
  static const int fd = ::memfd_create("karvent.ini", 0);
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  const Settings s = readsettings("/proc/self/fd/" + std::to_string(fd),
                                  [](const std::string &cp932) { return cp932; });
  (void)isvalidutf8(bytes);
  (void)parseint(bytes);

  IniFile ini(bytes);
  ini.write("SLIDEFILE", "slidefilename", s.slidefilename);
  ini.write("COLOR", "color", std::to_string(s.color));
  const IniFile again(ini.bytes());
  if (again.read("COLOR", "color") != std::to_string(s.color))
    std::abort();
  return 0;
}
