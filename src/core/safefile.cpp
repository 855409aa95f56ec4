#include "core/safefile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/apperror.h"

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

constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t randomlength = 6;

// A hidden name beside the target for the file being written.
std::string tempname(const std::string &name) {
  unsigned char random[randomlength] = {};
  if (::getrandom(random, sizeof random, 0) != sizeof random) {
    static unsigned counter = 0;
    for (auto &b : random)
      b = static_cast<unsigned char>(::getpid() + counter++);
  }
  std::string out = "." + name + ".";
  for (const unsigned char b : random)
    out += letters[b % (sizeof letters - 1)];
  return out;
}

bool istempname(const std::string &entry, const std::string &name) {
  const std::string head = "." + name + ".";
  return entry.size() == head.size() + randomlength && entry.compare(0, head.size(), head) == 0 &&
         entry.find_first_not_of(letters, head.size()) == std::string::npos;
}

// A save killed between naming its file and renaming it leaves the file;
// the next save of the same target clears it away.
void sweep(int dir, const std::string &name, std::time_t olderthan) {
  const int listfd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listfd < 0)
    return;
  DIR *list = ::fdopendir(listfd);
  if (!list) {
    ::close(listfd);
    return;
  }
  while (const dirent *entry = ::readdir(list)) {
    struct stat st {};
    if (istempname(entry->d_name, name) &&
        ::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid() && st.st_nlink == 1 && st.st_ctime < olderthan)
      ::unlinkat(dir, entry->d_name, 0);
  }
  ::closedir(list);
}

// How long a save may take between naming its file and renaming it before
// the file counts as left over.
constexpr std::time_t stalesave = 600;

// Whether openat(O_TMPFILE) failed because the filesystem lacks it.
bool notmpfile(int errnum) {
  return errnum == EOPNOTSUPP || errnum == EISDIR || errnum == EINVAL;
}

} // namespace

PendingFile::PendingFile(const std::string &target) : name_(nameof(target)) {
  // Everything goes through the folder's descriptor, so a folder renamed or
  // removed while we write cannot make us name or remove the wrong file.
  dir_ = ::open(folderof(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_ < 0 && errno == EACCES)
    dir_ = ::open(folderof(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir_ < 0) {
    error_ = errno;
    return;
  }
  sweep(dir_, name_, std::time(nullptr) - stalesave);
  fd_ = ::openat(dir_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  for (int tries = 0; fd_ < 0 && tries < 100 && (tries > 0 || notmpfile(errno)); ++tries) {
    temp_ = tempname(name_);
    fd_ = ::openat(dir_, temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EEXIST)
      break;
  }
  if (fd_ < 0) {
    error_ = errno;
    temp_.clear();
  }
}

PendingFile::~PendingFile() {
  if (fd_ >= 0)
    ::close(fd_);
  if (!temp_.empty())
    ::unlinkat(dir_, temp_.c_str(), 0);
  if (dir_ >= 0)
    ::close(dir_);
}

void PendingFile::commit(const std::function<AppError(int)> &renameerror) {
  if (::fsync(fd_) != 0 && errno != EINVAL)
    throw ioerror(errno);
  // The unnamed file gets a name only now, for the rename: a kill before
  // this point leaves nothing in the folder.
  if (temp_.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int tries = 0; temp_.empty(); ++tries) {
      const std::string name = tempname(name_);
      int linked = ::linkat(AT_FDCWD, self.c_str(), dir_, name.c_str(), AT_SYMLINK_FOLLOW);
      if (linked != 0 && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
        linked = ::linkat(fd_, "", dir_, name.c_str(), AT_EMPTY_PATH);
      if (linked == 0)
        temp_ = name;
      else if (errno != EEXIST || tries == 100)
        throw renameerror(errno);
    }
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0)
    throw ioerror(errno);
  if (::renameat(dir_, temp_.c_str(), dir_, name_.c_str()) != 0)
    throw renameerror(errno);
  temp_.clear();
  // Make the rename itself durable; the data already is.
  ::fsync(dir_);
}

void sweepleftovers(const std::string &target, std::time_t olderthan) {
  const int dir = ::open(folderof(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return;
  sweep(dir, nameof(target), olderthan);
  ::close(dir);
}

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

// Closes a descriptor however a save ends.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0)
      ::close(fd);
  }
};

std::string readwhole(int fd) {
  std::string out;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      throw ioerror(errno);
    }
    if (n == 0)
      return out;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Puts bytes back as the whole content of fd; false when that fails too.
// Cutting the file to their size gives back the room taken ahead.
bool putback(int fd, const std::string &bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += static_cast<std::size_t>(n);
  }
  return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
         (::fsync(fd) == 0 || errno == EINVAL);
}

// For a folder that refuses a new file beside the old one: the new bytes go
// over the old file's own. Room for them is taken before the first old byte
// changes, so a full disk is met with the file untouched; the old bytes are
// held and written back when anything fails later.
void writeinplace(const std::string &path, const std::string &bytes, const WriteFn &write) {
  Descriptor file;
  file.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (file.fd < 0)
    throw ioerror(errno);
  const std::string oldbytes = readwhole(file.fd);
  if (bytes.size() > oldbytes.size() &&
      ::fallocate(file.fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS)
    throw ioerror(errno);
  try {
    if (::lseek(file.fd, 0, SEEK_SET) != 0)
      throw ioerror(errno);
    writeall(file.fd, bytes.data(), bytes.size(), write);
    if (bytes.size() < oldbytes.size() &&
        ::ftruncate(file.fd, static_cast<off_t>(bytes.size())) != 0)
      throw ioerror(errno);
    if (::fsync(file.fd) != 0 && errno != EINVAL)
      throw ioerror(errno);
  } catch (const AppError &) {
    if (!putback(file.fd, oldbytes))
      throw AppError("ﾌｧｲﾙ %s を書き込めず、元の内容にも戻せませんでした", path, ArgText::utf8);
    throw;
  }
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0)
    throw ioerror(errno);
}

// A folder that is not there, or a name in it that is not a folder.
bool nofolder(int errnum) {
  return errnum == ENOENT || errnum == ENOTDIR;
}

} // namespace

void savefile(const std::string &path, const std::string &bytes, const WriteFn &write) {
  const std::string target = resolvelinks(path);
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  // A file that may not be written is not replaced behind the user's back.
  if (existed && S_ISREG(old.st_mode) && ::access(target.c_str(), W_OK) != 0)
    throw ioerror(errno);

  PendingFile file(target);
  if (file.fd() < 0) {
    if (existed && S_ISREG(old.st_mode) && (file.error() == EACCES || file.error() == EPERM)) {
      writeinplace(target, bytes, write);
      return;
    }
    if (nofolder(file.error()))
      throw cannotcreate(path);
    throw ioerror(file.error());
  }
  if (existed) {
    ::fchmod(file.fd(), old.st_mode & 07777);
    if (::fchown(file.fd(), old.st_uid, old.st_gid) != 0) {
      // Only the owner may give a file away; the new file stays ours.
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file.fd(), 0666 & ~mask);
  }
  writeall(file.fd(), bytes.data(), bytes.size(), write);
  // A folder gone while we wrote cannot take the file's name.
  file.commit([&](int errnum) { return nofolder(errnum) ? cannotcreate(path) : ioerror(errnum); });
}
