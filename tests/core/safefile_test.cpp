/*
 * Checks that a save replaces a file whole or leaves it as it was. New contents go to a temporary
 * file beside the target, which is then renamed over it; where the folder allows no new file, the
 * target is written in place. Failures come from a write function passed in, from a small mounted
 * filesystem, and from permissions met as an ordinary user. After each failure the tests look at
 * the old bytes, the message, or the folder for a temporary file left behind.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/safefile.h"
#include "core/sldwrite.h"
#include "tempdir.h"

namespace {
// A write that takes `room` bytes and then fails with errnum.
WriteFn failingafter(std::size_t room, int errnum) {
  // mutable lets room shrink from call to call, so the limit holds for the whole save. With room 5
  // a first write of 30 bytes takes 5 and the next call fails.
  return [room, errnum](int fd, const void *data, std::size_t size) mutable -> ssize_t {
    if (room == 0) {
      errno = errnum;
      return -1;
    }
    const auto n = std::min(room, size);
    room -= n;
    return ::write(fd, data, n);
  };
}

// Hidden names are included, so a leftover temporary file shows up. Sorted, because the iterator
// promises no order.
std::vector<std::string> names(const std::filesystem::path &dir) {
  std::vector<std::string> out;
  for (const auto &e : std::filesystem::directory_iterator(dir))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
mode_t modeof(const std::string &path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

SlideTable onepicture() {
  SlideTable t;
  resettable(t, "3");
  t[1].image = "a.jpg";
  return t;
}
} // namespace

TEST(SafeFile, AFailedWriteLeavesTheOldFileAsItWas) {
  const std::pair<int, const char *> failures[] = {
      {ENOSPC, "ﾃﾞｨｽｸがいっぱいです"},
      {EACCES, "ﾌｧｲﾙへのｱｸｾｽが拒否されました"},
      {EIO, "I/O ｴﾗｰ (5)"},
  };
  for (auto [errnum, message] : failures) {
    TempDir dir;
    const auto path = dir.file("show.sld");
    const std::string old = "old\r\n0\r\n\r\n3\r\nold.jpg\r\n\r\n\r\n3\r\n";
    writebytes(path, old);
    try {
      // Five bytes are accepted first, so the failure comes with the new file partly written.
      writesld(onepicture(), path, PathMode::keep, "", failingafter(5, errnum));
      ADD_FAILURE() << "no error for " << message;
    } catch (const AppError &e) {
      EXPECT_STREQ(e.what(), message);
    }
    EXPECT_EQ(readbytes(path), old);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"show.sld"}) << "temporary file left";
  }
}

TEST(SafeFile, ADiskFullPartWayThroughKeepsTheOldFile) {
  TempDir dir;
  const auto path = dir.file("x.sld");
  writebytes(path, "previous");
  // Frame 1 is asked for 999 times, which makes the text far longer than the 100 bytes that are
  // let through.
  std::vector<int> frames(999, 1);
  EXPECT_THROW(writeextract(onepicture(), path, frames, failingafter(100, ENOSPC)), AppError);
  EXPECT_EQ(readbytes(path), "previous");
  EXPECT_EQ(names(dir.path()).size(), 1u);
}

// The file is named, not an error number: its folder is not there, or is a file.
TEST(SafeFile, AFolderThatIsNotThereNamesTheFile) {
  TempDir dir;
  writebytes(dir.file("plain"), "keep");
  // The first folder does not exist and the second is a plain file. The system reports different
  // errors for these, but the user gets the same message.
  for (const auto &path : {dir.file("nofolder/show.sld"), dir.file("plain/show.sld")}) {
    for (const auto &write : std::vector<std::function<void()>>{
             [&] { writesld(onepicture(), path, PathMode::keep, ""); },
             [&] { writeextract(onepicture(), path, {1}); }}) {
      try {
        write();
        ADD_FAILURE() << "no error for " << path;
      } catch (const AppError &e) {
        EXPECT_EQ(e.what(), "ﾌｧｲﾙ " + path + " を作成できません");
      }
    }
  }
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"plain"});
  EXPECT_EQ(readbytes(dir.file("plain")), "keep");
}

// The real thing where this machine lets us mount a small filesystem.
TEST(SafeFile, AFullDiskKeepsTheOldFile) {
  TempDir dir;
  if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  const auto path = dir.file("show.sld");
  const std::string old(3000, 'o');
  writebytes(path, old);
  SlideTable t = onepicture();
  // A text of over 100000 bytes cannot fit into 16 KiB, while the old file of 3000 bytes does.
  t[0].image = std::string(100000, 'h');
  try {
    writesld(t, path, PathMode::keep, "");
    ADD_FAILURE() << "no error";
  } catch (const AppError &e) {
    EXPECT_STREQ(e.what(), "ﾃﾞｨｽｸがいっぱいです");
  }
  // These checks do not end the test when they fail, so the unmounting below is still reached.
  EXPECT_EQ(readbytes(path), old);
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"show.sld"});
  ::umount(dir.path().c_str());
}

// What a save killed between naming its file and renaming it leaves behind is
// cleared by a later save of the same file, once it is too old to belong to
// a save still going on; nothing else in the folder is touched.
TEST(SafeFile, LeftoversOfAKilledSaveAreClearedOnceStale) {
  TempDir dir;
  const std::string target = dir.file("show.sld");
  const std::vector<std::string> leftovers = {".show.sld.Ab12Cd", ".show.sld.zzzzzz"};
  // Each name misses the pattern of a temporary file by one thing: five or seven characters at the
  // end instead of six, a hyphen among them, another target, or no leading dot. The folder and the
  // link made below fit the pattern but are not regular files.
  const std::vector<std::string> others = {"show.sld",          ".show.sld.Ab12C",
                                           ".show.sld.Ab12Cd7", ".show.sld.Ab-2Cd",
                                           ".other.sld.Ab12Cd", "show.sld.Ab12Cd"};
  for (const auto &name : leftovers)
    writebytes(dir.file(name), "half");
  for (const auto &name : others)
    writebytes(dir.file(name), "keep");
  ::mkdir(dir.file(".show.sld.Folder").c_str(), 0700);
  ::symlink("show.sld", dir.file(".show.sld.LinkIt").c_str());

  // lstat looks at the link itself and not at the file it points to.
  const auto present = [&](const std::string &name) {
    struct stat st {};
    return ::lstat(dir.file(name).c_str(), &st) == 0;
  };
  // The second argument is a time limit: leftovers last changed before it are removed. These are
  // newer than ten minutes ago and stay.
  sweepleftovers(target, std::time(nullptr) - 600); // just written: a save may be going on
  for (const auto &name : leftovers)
    EXPECT_TRUE(present(name)) << name;

  // A limit in the future makes the same files count as old without waiting.
  sweepleftovers(target, std::time(nullptr) + 10);
  for (const auto &name : leftovers)
    EXPECT_FALSE(present(name)) << name;
  for (const auto &name : others)
    EXPECT_EQ(readbytes(dir.file(name)), "keep") << name;
  EXPECT_TRUE(present(".show.sld.Folder"));
  EXPECT_TRUE(present(".show.sld.LinkIt"));
}

TEST(SafeFile, ReplacesTheFileALinkPointsToAndKeepsItsPermissions) {
  TempDir dir;
  const auto real = dir.file("real.sld");
  const auto link = dir.file("link.sld");
  writebytes(real, "old");
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink("real.sld", link);

  // The link has to be followed before the rename. Renaming over link.sld itself would turn it
  // into a plain file and leave real.sld with the old bytes.
  savefile(link, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readbytes(real), "new");
  EXPECT_EQ(modeof(real), 0640u);

  // A new file gets 0666 less the mask. Setting 022 makes that 0644 whatever mask the tests were
  // started with.
  const mode_t mask = ::umask(022);
  savefile(dir.file("fresh.sld"), "x");
  ::umask(mask);
  EXPECT_EQ(modeof(dir.file("fresh.sld")), 0644u);
}

// Permission bits do not stop root, so these run as an ordinary user in a
// child process.
class AsUser : public ::testing::Test {
protected:
  // With 0755 another user can enter the folder but cannot create a file in it.
  void SetUp() override {
    ::chmod(dir.path().c_str(), 0755);
    writebytes(file, "old");
  }
  // The group goes first, because after setuid the right to change it is gone. When the tests do
  // not run as root there is nothing to give up. Exit code 3 marks a failed change and does not
  // count as a pass.
  static void becomeuser() {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      std::_Exit(3);
  }
  TempDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and this one uses
  // dir.
  std::string file = dir.file("show.sld");
};

TEST_F(AsUser, AFolderWithoutRoomForATemporaryFileIsWrittenInPlace) {
  ::chmod(file.c_str(), 0666);
  // The body runs in a child process, so the parent keeps its rights. _Exit ends the child without
  // destructors, leaving the temporary folder to the parent.
  EXPECT_EXIT(
      {
        becomeuser();
        savefile(file, "new");
        std::_Exit(readbytes(file) == "new" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AsUser, AReadOnlyFileIsNotReplaced) {
  ::chmod(dir.path().c_str(), 0777);
  ::chmod(file.c_str(), 0444);
  // The folder would allow a rename over the file, so the refusal has to come from the file's own
  // mode, 0444. The child returns 0 for the right message, 2 for another and 1 if the save went
  // through.
  EXPECT_EXIT(
      {
        becomeuser();
        try {
          savefile(file, "new");
        } catch (const AppError &e) {
          std::_Exit(std::string(e.what()) == "ﾌｧｲﾙへのｱｸｾｽが拒否されました" ? 0 : 2);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "");
  // The child shares the disk with this process, so a replaced file would be seen here.
  EXPECT_EQ(readbytes(file), "old");
}
