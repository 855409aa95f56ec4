#include "core/sldread.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text lines as the slide file reader sees them: a line ends at CR, an LF
// right after the CR belongs to that end, any other LF is text, and Ctrl-Z
// ends the file.
class LineReader {
public:
  explicit LineReader(const ReadFn &read) : read_(read) {}

  bool eof() { return !fill(); }

  std::string readline() {
    std::string line;
    while (fill()) {
      const char *begin = buffer_.data() + pos_;
      const char *end = buffer_.data() + len_;
      const char *stop = begin;
      while (stop != end && *stop != '\r' && *stop != ctrlz)
        ++stop;
      line.append(begin, stop);
      pos_ += static_cast<std::size_t>(stop - begin);
      if (stop == end)
        continue;
      if (*stop == ctrlz) {
        ended_ = true;
        break;
      }
      ++pos_; // the CR
      if (fill() && buffer_[pos_] == '\n')
        ++pos_;
      break;
    }
    return line;
  }

private:
  static constexpr char ctrlz = '\x1A';

  // Whether a byte that is not the end of the file is waiting.
  bool fill() {
    if (ended_)
      return false;
    if (pos_ == len_) {
      ssize_t n;
      do
        n = read_(buffer_.data(), buffer_.size());
      while (n < 0 && errno == EINTR);
      if (n < 0)
        throw ioerror(errno);
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
      if (n == 0) {
        ended_ = true;
        return false;
      }
    }
    if (buffer_[pos_] == ctrlz) {
      ended_ = true;
      return false;
    }
    return true;
  }

  const ReadFn &read_;
  std::array<char, 65536> buffer_; // only the bytes read are looked at
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool ended_ = false;
};

} // namespace

SldLoad readsldfrom(SlideTable &t, const ReadFn &read) {
  resettable(t, "1");
  SldLoad result;
  result.opened = true;
  LineReader lines(read);
  try {
    for (auto &entry : t) {
      if (lines.eof())
        return result;
      entry.image = lines.readline();
      entry.comment = lines.readline();
      entry.sound = lines.readline();
      entry.interval = lines.readline();
    }
    result.dropped = !lines.eof();
  } catch (const AppError &e) {
    result.error = e;
  }
  return result;
}

SldLoad readsldfile(SlideTable &t, const std::string &path) {
  // Non-blocking, so that a named pipe cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    if (fd >= 0)
      ::close(fd);
    resettable(t, "1");
    return SldLoad{};
  }
  const ReadFn read = [fd](char *buffer, std::size_t size) { return ::read(fd, buffer, size); };
  SldLoad result = readsldfrom(t, read);
  ::close(fd);
  return result;
}
