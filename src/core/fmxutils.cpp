#include "core/fmxutils.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "core/apperror.h"
#include "core/sjispath.h"

namespace {

// Large enough to keep a disk busy, small enough not to matter.
constexpr std::size_t chunk = std::size_t{1} << 20;

AppError cannotcreate(const std::string &dest) {
  return AppError("ﾌｧｲﾙ %s を作成できません", dest, ArgText::utf8);
}

std::string fullpath(const std::string &name) {
  if (!name.empty() && name.front() == '/')
    return name;
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  std::string base = cwd ? cwd.get() : ".";
  if (base.back() != '/')
    base += '/';
  return base + name;
}

// The file name of a native path. Table paths made on Windows separate with
// "\"; neither separator byte occurs inside a UTF-8 character.
std::string filename(const std::string &path) {
  const auto at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Closes the source however the copy ends.
struct Source {
  int fd = -1;
  ~Source() {
    if (fd >= 0)
      ::close(fd);
  }
};

} // namespace

unsigned fileattributes(const std::string &name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0)
    return ~0u;
  unsigned bits = 0;
  if (S_ISDIR(st.st_mode))
    bits |= faDirectory;
  else if (S_ISREG(st.st_mode))
    bits |= faArchive;
  if (::access(name.c_str(), W_OK) != 0)
    bits |= faReadOnly;
  if (filename(name).starts_with('.'))
    bits |= faHidden;
  return bits;
}

bool attrtest(const std::string &name, unsigned mask) {
  return (fileattributes(name) & mask) == mask;
}

namespace {
// Copies source onto the file target (a full native name).
bool copyonto(const std::string &source, const std::string &target, const CopyProgress &progress,
              const WriteFn &write) {
  Source in;
  in.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat from {};
  if (in.fd < 0 || ::fstat(in.fd, &from) != 0 || S_ISDIR(from.st_mode))
    throw AppError("ﾌｧｲﾙ %s は開けません", source, ArgText::utf8);

  // Linux lets a file be opened for writing while it is read, so copying a
  // file onto itself must be caught here or it would be truncated.
  struct stat to {};
  if (::stat(target.c_str(), &to) == 0) {
    const bool same = to.st_dev == from.st_dev && to.st_ino == from.st_ino;
    if (same || !S_ISREG(to.st_mode) || ::access(target.c_str(), W_OK) != 0)
      throw cannotcreate(target);
  }
  // Unnamed until complete, so neither a failure nor a kill leaves a partial
  // copy behind.
  PendingFile out(target);
  if (out.fd() < 0)
    throw cannotcreate(target);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(out.fd(), 0666 & ~mask);

  const std::uint64_t total = from.st_size > 0 ? static_cast<std::uint64_t>(from.st_size) : 0;
  std::uint64_t done = 0;
  const auto buffer = std::make_unique<char[]>(chunk);
  for (;;) {
    const ssize_t n = ::read(in.fd, buffer.get(), chunk);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      throw ioerror(errno);
    }
    if (n == 0)
      break;
    writeall(out.fd(), buffer.get(), static_cast<std::size_t>(n), write);
    done += static_cast<std::uint64_t>(n);
    if (progress && !progress(done, total))
      return false;
  }
  // A full disk may only show when the data reaches it, in the commit.
  out.commit([&](int) { return cannotcreate(target); });
  return true;
}

} // namespace

bool filecopy(const std::string &source, const std::string &dest, const CopyProgress &progress,
              const WriteFn &write) {
  std::string target = fullpath(dest);
  if (attrtest(target, faDirectory)) {
    if (target.back() != '/')
      target += '/';
    target += filename(source);
  }
  return copyonto(source, target, progress, write);
}

bool copyfiles(const std::vector<std::string> &sources, const std::string &folder,
               const CopyProgress &progress, const WriteFn &write) {
  std::vector<NamedCopy> copies;
  for (const auto &source : sources)
    copies.push_back({source, {}});
  return copyfilesas(copies, folder, progress, write);
}

bool copyfilesas(const std::vector<NamedCopy> &copies, const std::string &folder,
                 const CopyProgress &progress, const WriteFn &write) {
  std::uint64_t total = 0;
  for (const auto &copy : copies) {
    struct stat st {};
    if (::stat(copy.source.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      total += static_cast<std::uint64_t>(st.st_size);
  }
  std::uint64_t before = 0;
  for (const auto &copy : copies) {
    std::uint64_t size = 0;
    const auto each = [&](std::uint64_t done, std::uint64_t) {
      size = done;
      return !progress || progress(before + done, total);
    };
    const std::string full = fullpath(folder);
    const bool copied =
        copy.name.empty()
            ? filecopy(copy.source, folder, each, write)
            : copyonto(copy.source, full + (full.ends_with('/') ? "" : "/") + copy.name, each,
                       write);
    if (!copied)
      return false;
    before += size;
  }
  return true;
}

std::vector<std::string> materiallist(const SlideTable &t, const std::string &savefolder) {
  std::vector<std::string> out;
  const int last = savelastframe(t);
  for (int r = 0; last > 0 && r <= last; ++r) {
    for (const std::string *field : {&t[r].image, &t[r].sound}) {
      if (!field->empty() && folderpart(*field) != savefolder)
        out.push_back(*field);
    }
  }
  return out;
}
