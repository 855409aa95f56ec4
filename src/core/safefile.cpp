#include "safefile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "apperror.h"

namespace {

// The file a path finally names, following symbolic links.
std::string resolvelinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0)
      return path;
    std::string link(target, static_cast<std::size_t>(n));
    if (link.front() == '/') {
      path = link;
    } else {
      const auto slash = path.rfind('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
    }
  }
  return path;
}

std::string folderof(const std::string &path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameof(const std::string &path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void writeall(int fd, const char *data, std::size_t size, const WriteFn &write) {
  while (size > 0) {
    const ssize_t n = write ? write(fd, data, size) : ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      throw ioerror(errno);
    }
    if (n == 0)
      throw ioerror(ENOSPC);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

namespace {

void writeinplace(const std::string &path, const std::string &bytes, const WriteFn &write) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    throw ioerror(errno);
  try {
    writeall(fd, bytes.data(), bytes.size(), write);
    if (::fsync(fd) != 0 && errno != EINVAL)
      throw ioerror(errno);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0)
    throw ioerror(errno);
}

} // namespace

void savefile(const std::string &path, const std::string &bytes, const WriteFn &write) {
  const std::string target = resolvelinks(path);
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  // A file that may not be written is not replaced behind the user's back.
  if (existed && S_ISREG(old.st_mode) && ::access(target.c_str(), W_OK) != 0)
    throw ioerror(errno);

  std::string temp = folderof(target) + "/." + nameof(target) + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) {
      writeinplace(target, bytes, write);
      return;
    }
    throw ioerror(errno);
  }
  try {
    if (existed) {
      ::fchmod(fd, old.st_mode & 07777);
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only the owner may give a file away; the new file stays ours.
      }
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd, 0666 & ~mask);
    }
    writeall(fd, bytes.data(), bytes.size(), write);
    if (::fsync(fd) != 0)
      throw ioerror(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
      throw ioerror(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0)
      throw ioerror(errno);
  } catch (...) {
    if (fd >= 0)
      ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  // Make the rename itself durable; the data already is.
  const int dir = ::open(folderof(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
