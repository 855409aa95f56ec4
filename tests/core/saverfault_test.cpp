// Every saver under the faults a user's disk can throw at it: whatever goes
// wrong, the old file stays byte for byte, no temporary file stays behind,
// the user gets the platform's message and the next save works.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fmxutils.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/sldwrite.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {
// Large enough to need several writes and to overflow a 16 KiB filesystem.
constexpr std::size_t newsize = 100000;
const std::string oldbytes(3000, 'o');

struct Saver {
  const char *name;
  // Saves new content over path; source is a folder outside path's folder.
  std::function<void(const std::string &path, const std::string &source, const WriteFn &write)>
      save;
  // The message the user sees for a failure that is errnum underneath.
  std::function<std::string(const std::string &path, int errnum)> message;
};

SlideTable bigtable() {
  SlideTable t;
  resettable(t, "3");
  t[0].image = std::string(newsize, 'h');
  t[1].image = "a.jpg";
  return t;
}

std::string platformmessage(const std::string &, int errnum) {
  return ioerror(errnum).what();
}

// A file that cannot be given its name (its folder gone) was not created.
std::string savemessage(const std::string &path, int errnum) {
  return errnum == ENOENT ? "ﾌｧｲﾙ " + path + " を作成できません" : platformmessage(path, errnum);
}

const Saver savers[] = {
    {"writesld",
     [](const std::string &path, const std::string &, const WriteFn &write) {
       writesld(bigtable(), path, PathMode::keep, "", write);
     },
     savemessage},
    {"writeextract",
     [](const std::string &path, const std::string &, const WriteFn &write) {
       writeextract(bigtable(), path, {1, 1, 1}, write);
     },
     savemessage},
    {"writesettings",
     [](const std::string &path, const std::string &, const WriteFn &write) {
       writesettings(path, Settings{std::string(newsize, 's'), 255}, write);
     },
     [](const std::string &path, int) { return path + " に書き込めません"; }},
    {"filecopy",
     [](const std::string &path, const std::string &source, const WriteFn &write) {
       const std::string from = source + "/" + fs::path(path).filename().string();
       writebytes(from, std::string(newsize, 'c'));
       filecopy(from, path, {}, write);
     },
     savemessage},
};

// A write that takes room bytes, then calls fault (which may fail the write
// with errno, or end the process).
WriteFn faultafter(std::size_t room, std::function<ssize_t()> fault) {
  return [room, fault](int fd, const void *data, std::size_t size) mutable -> ssize_t {
    if (room == 0)
      return fault();
    const auto n = std::min(room, size);
    room -= n;
    return ::write(fd, data, n);
  };
}

std::function<ssize_t()> failwith(int errnum) {
  return [errnum]() -> ssize_t { return errno = errnum, -1; };
}

// CTest lists a case by this name rather than by a dump of its bytes.
void PrintTo(const Saver &saver, std::ostream *os) {
  *os << saver.name;
}

class SaverFault : public ::testing::TestWithParam<Saver> {
protected:
  void SetUp() override {
    fs::create_directory(dir.path() / "show");
    fs::create_directory(dir.path() / "source");
    writebytes(path, oldbytes);
  }

  // The saver's message for the failure, or "no error".
  std::string save(const WriteFn &write) {
    try {
      GetParam().save(path, source, write);
    } catch (const AppError &e) {
      return e.what();
    }
    return "no error";
  }

  void expectoldfilealone() {
    EXPECT_EQ(readbytes(path), oldbytes);
    EXPECT_EQ(listing(folder), std::vector<std::string>{"show.sld"}) << "temporary file left";
  }

  void expectnextsaveworks() {
    EXPECT_EQ(save({}), "no error");
    EXPECT_GE(readbytes(path).size(), newsize);
    EXPECT_EQ(listing(folder), std::vector<std::string>{"show.sld"});
  }

  TempDir dir;
  std::string folder = dir.file("show");
  std::string path = dir.file("show/show.sld");
  std::string source = dir.file("source");
};

TEST_P(SaverFault, AWriteFailingPartWayKeepsTheOldFileAndTellsWhy) {
  const struct {
    std::size_t room;
    int errnum;
  } cases[] = {{0, ENOSPC}, {newsize / 2, ENOSPC}, {newsize / 2, EIO}, {newsize - 1, EACCES}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.room) + " bytes, errno " + std::to_string(c.errnum));
    EXPECT_EQ(save(faultafter(c.room, failwith(c.errnum))), GetParam().message(path, c.errnum));
    expectoldfilealone();
  }
  expectnextsaveworks();
}

TEST_P(SaverFault, AWriteThatStopsTakingBytesCountsAsAFullDisk) {
  EXPECT_EQ(save(faultafter(newsize / 2, [] { return ssize_t{0}; })),
            GetParam().message(path, ENOSPC));
  expectoldfilealone();
  expectnextsaveworks();
}

// The real thing where this machine lets us mount a small filesystem.
TEST_P(SaverFault, ARealFullDiskKeepsTheOldFile) {
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  writebytes(path, oldbytes);
  EXPECT_EQ(save({}), GetParam().message(path, ENOSPC));
  expectoldfilealone();
  ::umount(folder.c_str());
}

TEST_P(SaverFault, AFolderRemovedWhileSavingIsReportedAndNothingIsRecreated) {
  bool removed = false;
  const WriteFn removefolder = [&](int fd, const void *data, std::size_t size) {
    if (!removed)
      removed = fs::remove_all(folder) > 0;
    return ::write(fd, data, size);
  };
  const std::string said = save(removefolder);
  EXPECT_TRUE(removed);
  EXPECT_EQ(said, GetParam().message(path, ENOENT));
  EXPECT_FALSE(fs::exists(folder));
}

TEST_P(SaverFault, AFolderRenamedWhileSavingLeavesNoTemporaryFile) {
  const std::string moved = dir.file("moved");
  bool renamed = false;
  const WriteFn movefolder = [&](int fd, const void *data, std::size_t size) {
    if (!renamed)
      renamed = ::rename(folder.c_str(), moved.c_str()) == 0;
    return ::write(fd, data, size);
  };
  save(movefolder);
  EXPECT_TRUE(renamed);
  // The save may land in the folder under its new name, never half of it.
  const auto names = listing(moved);
  EXPECT_EQ(names, std::vector<std::string>{"show.sld"}) << "temporary file left";
  const auto bytes = readbytes(moved + "/show.sld");
  EXPECT_TRUE(bytes == oldbytes || bytes.size() >= newsize);
}

// The program killed at a chosen point of a save: before its first byte and
// half-way through.
TEST_P(SaverFault, AProgramKilledWhileSavingLeavesTheOldFileAndNoTemporary) {
  for (const std::size_t room : {std::size_t{0}, newsize / 2}) {
    SCOPED_TRACE(std::to_string(room) + " bytes written");
    EXPECT_EXIT(save(faultafter(room, []() -> ssize_t { return ::raise(SIGKILL); })),
                ::testing::KilledBySignal(SIGKILL), "");
    expectoldfilealone();
  }
  expectnextsaveworks();
}

INSTANTIATE_TEST_SUITE_P(Savers, SaverFault, ::testing::ValuesIn(savers),
                         [](const auto &saver) { return std::string(saver.param.name); });

// The savers that replace a file where its folder refuses a temporary file
// beside it but the file itself may be written: they write in place, and
// whatever fails, the old bytes are back. Permission bits do not stop root,
// so each case runs as an ordinary user in a child process.
class InPlaceSaverFault : public SaverFault {
protected:
  void SetUp() override {
    SaverFault::SetUp();
    ::chmod(dir.path().c_str(), 0755);
    refusenewfiles();
  }
  void TearDown() override { ::chmod(folder.c_str(), 0755); }

  void refusenewfiles() {
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
  }

  // Runs check as an ordinary user; check returns what went wrong, if anything.
  static void asuser(const std::function<std::string()> &check) {
    EXPECT_EXIT(
        {
          if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            std::_Exit(3);
          const std::string wrong = check();
          std::fputs(wrong.c_str(), stderr);
          std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }

  // What differs from a failed save that kept the old file, or nothing.
  std::string failedkeepingold(const WriteFn &write, int errnum) {
    const auto blocks = [this] {
      struct stat st {};
      ::stat(path.c_str(), &st);
      return st.st_blocks;
    };
    const auto before = blocks();
    const std::string said = save(write), expected = GetParam().message(path, errnum);
    if (said != expected)
      return "said " + said + ", expected " + expected;
    if (readbytes(path) != oldbytes)
      return "the old bytes are not back: " + std::to_string(readbytes(path).size()) + " bytes";
    if (listing(folder) != std::vector<std::string>{"show.sld"})
      return "another file in the folder";
    if (blocks() != before)
      return "the room taken for the new bytes was kept";
    return {};
  }
};

TEST_P(InPlaceSaverFault, AFailureAnywhereBringsTheOldBytesBack) {
  asuser([this]() -> std::string {
    const struct {
      std::size_t room;
      int errnum;
    } cases[] = {{0, ENOSPC}, {newsize / 2, ENOSPC}, {newsize / 2, EIO}, {newsize - 1, EACCES}};
    for (const auto &c : cases) {
      if (auto wrong = failedkeepingold(faultafter(c.room, failwith(c.errnum)), c.errnum);
          !wrong.empty())
        return std::to_string(c.room) + " bytes, errno " + std::to_string(c.errnum) + ": " + wrong;
    }
    if (auto wrong = failedkeepingold(faultafter(newsize / 2, [] { return ssize_t{0}; }), ENOSPC);
        !wrong.empty())
      return "a write taking nothing: " + wrong;
    if (save({}) != "no error" || readbytes(path).size() < newsize)
      return "the next save did not work";
    return {};
  });
}

TEST_P(InPlaceSaverFault, ARealFullDiskLeavesTheOldFileUntouched) {
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  writebytes(path, oldbytes);
  refusenewfiles();
  asuser([this] { return failedkeepingold({}, ENOSPC); });
  ::umount(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(Savers, InPlaceSaverFault,
                         ::testing::ValuesIn(savers, savers + 3), // filecopy never writes in place
                         [](const auto &saver) { return std::string(saver.param.name); });
} // namespace
