/*
 * Loads the settings from an INI file and stores them back into it. Reading starts from the
 * defaults in Settings and overrides a field when its key is present. Writing parses the current
 * file again, changes its own keys and hands the whole text to savefile, so other lines survive.
 * Both directions share readall, whose empty result means an unreadable file: reading then yields
 * defaults, writing refuses.
 */
#include "core/settings.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/apperror.h"
#include "core/inifile.h"
#include "core/strtoint.h"

namespace {
const char *const slidesection = "SLIDEFILE";
const char *const slidekey = "slidefilename";
const char *const colorsection = "COLOR";
const char *const colorkey = "color";
// Our own section, so the two sections older versions wrote stay as they were.
const char *const displaysection = "DISPLAY";
const char *const fitkey = "fitpictures";
const char *const transitionkey = "transition";

// The file's bytes; empty when there is none, nothing when it cannot be read.
std::optional<std::string> readall(const std::string &path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; the S_ISREG test then
  // rejects it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
  std::optional<std::string> bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes.emplace();
    char buffer[8192];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0)
        bytes->append(buffer, static_cast<std::size_t>(n));
    // A partial read must not pass for the whole file, or writesettings would save it back cut
    // short.
    if (n < 0)
      bytes.reset();
  }
  ::close(fd);
  return bytes;
}
} // namespace

// Decodes each sequence and checks its value. E3 81 82 gives 3, then 0xC1, then 0x3042, which is
// at least 0x800 and so accepted. Empty input is valid.
bool isvalidutf8(const std::string &bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int more;
    std::uint32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
      cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      cp = b & 0x07u;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(more) >= bytes.size())
      return false;
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // Rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must reach.
    const std::uint32_t least = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

Settings readsettings(const std::string &path, const Cp932ToUtf8 &fromcp932) {
  Settings s;
  const auto bytes = readall(path);
  if (!bytes)
    return s;
  const IniFile ini(*bytes);
  // Bytes that are not valid UTF-8 are taken as CP932; writesettings stores the name without
  // converting it back.
  if (auto name = ini.read(slidesection, slidekey))
    s.slidefilename = isvalidutf8(*name) ? *name : fromcp932(*name);
  if (auto color = ini.read(colorsection, colorkey))
    s.color = parseint(*color).value_or(defaultcolor);
  if (auto fit = ini.read(displaysection, fitkey))
    s.fitpictures = *fit != "0";
  if (auto transition = ini.read(displaysection, transitionkey))
    s.transition = parsetransition(*transition).value_or(Transition::tiles);
  return s;
}

void writesettings(const std::string &path, const Settings &settings, const WriteFn &write) {
  // Stopping here keeps an unreadable file from being replaced by one holding just these keys.
  const auto bytes = readall(path);
  if (!bytes)
    throw AppError("%s に書き込めません", path, ArgText::utf8);
  IniFile ini(*bytes);
  ini.write(slidesection, slidekey, settings.slidefilename);
  ini.write(colorsection, colorkey, std::to_string(settings.color));
  // Left out while it holds the default, so the file keeps the bytes it had
  // before this key existed.
  if (!settings.fitpictures || ini.read(displaysection, fitkey))
    ini.write(displaysection, fitkey, settings.fitpictures ? "1" : "0");
  // A key already present is rewritten even with the default, since otherwise its old value would
  // return at the next read.
  if (settings.transition != Transition::tiles || ini.read(displaysection, transitionkey))
    ini.write(displaysection, transitionkey, transitionname(settings.transition));
  try {
    savefile(path, ini.bytes(), write);
  } catch (const AppError &) {
    throw AppError("%s に書き込めません", path, ArgText::utf8);
  }
}
