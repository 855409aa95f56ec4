#include "core/fmxutils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "core/apperror.h"
#include "core/sjispath.h"

namespace {

// Large enough to keep a disk busy, small enough not to matter.
constexpr std::size_t chunk = std::size_t{1} << 20;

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

// Whether two files hold the same bytes; false when either cannot be read.
bool samebytes(const std::string &a, const std::string &b) {
  Source one, two;
  one.fd = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
  two.fd = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat sa {};
  struct stat sb {};
  if (one.fd < 0 || two.fd < 0 || ::fstat(one.fd, &sa) != 0 || ::fstat(two.fd, &sb) != 0 ||
      !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode))
    return false;
  if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
    return true;
  if (sa.st_size != sb.st_size)
    return false;
  constexpr std::size_t piece = 65536;
  const auto x = std::make_unique<char[]>(piece), y = std::make_unique<char[]>(piece);
  for (;;) {
    const ssize_t n = ::read(one.fd, x.get(), piece);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    // Regular files of one size: the second gives as much as the first.
    ssize_t m = 0;
    while (m < n) {
      const ssize_t k = ::read(two.fd, y.get() + m, static_cast<std::size_t>(n - m));
      if (k < 0 && errno == EINTR)
        continue;
      if (k <= 0)
        return false;
      m += k;
    }
    if (n == 0)
      return true;
    if (std::memcmp(x.get(), y.get(), static_cast<std::size_t>(n)) != 0)
      return false;
  }
}

bool isregular(const std::string &name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Clashes listed one a line; a long list ends with how many more there are.
constexpr std::size_t shownclashes = 10;

} // namespace

void checkcopy(const std::vector<NamedCopy> &copies, const std::string &folder) {
  const std::string target = fullpath(folder);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0)
    return; // the copy reports a folder that is not there
  if (!S_ISDIR(st.st_mode))
    throw AppError("コピー先 %s はフォルダではなくファイルです。素材をコピーすると、"
                   "このファイルが失われます。保存もコピーもしていません",
                   target, ArgText::utf8);

  // Materials by the name they get in the folder, in the order met.
  std::vector<std::string> names;
  std::map<std::string, std::vector<std::string>> byname;
  for (const auto &copy : copies) {
    const std::string name = copy.name.empty() ? filename(copy.source) : copy.name;
    auto &group = byname[name];
    if (group.empty())
      names.push_back(name);
    group.push_back(copy.source);
  }
  std::vector<std::string> clashes;
  for (const auto &name : names) {
    // One of each content among the readable materials of this name.
    std::vector<std::string> distinct;
    for (const auto &source : byname[name]) {
      if (!isregular(source))
        continue;
      bool seen = false;
      for (const auto &other : distinct)
        seen = seen || other == source || samebytes(other, source);
      if (!seen)
        distinct.push_back(source);
    }
    if (distinct.empty())
      continue;
    std::string dest = target;
    if (dest.back() != '/')
      dest += '/';
    dest += name;
    const bool replaces = isregular(dest) && !samebytes(dest, distinct.front());
    if (distinct.size() < 2 && !replaces)
      continue;
    std::string line = dest + " ← ";
    for (std::size_t i = 0; i < distinct.size(); ++i)
      line += (i > 0 ? "、" : "") + distinct[i];
    if (replaces)
      line += "（コピー先に内容の違う同名のファイルがあります）";
    clashes.push_back(line);
  }
  if (clashes.empty())
    return;
  std::string list;
  for (std::size_t i = 0; i < clashes.size() && i < shownclashes; ++i)
    list += "\n" + clashes[i];
  if (clashes.size() > shownclashes)
    list += "\nほか " + std::to_string(clashes.size() - shownclashes) + " 件";
  throw AppError(
      "同じ名前の別のファイルを上書きしてしまうため、保存も素材のコピーもしていません：%s", list,
      ArgText::utf8);
}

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
