/*
 * Checks the copying of a show's material on real files in a temporary folder: single copies,
 * batches, the list of files a slide table needs, and the check made before a batch. Outcomes are
 * compared as text, with a thrown AppError turned into its wording and a normal return into "no
 * error". The tests then look at the bytes and the folder listing, because a copy that fails or is
 * cancelled must leave the older file in place and nothing half-written beside it. checkcopy only
 * judges; filecopy and copyfiles do the writing.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/apperror.h"
#include "core/fmxutils.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {
// Only AppError is turned into text; an exception of another type passes through and fails the
// test.
std::string message(const std::function<void()> &f) {
  try {
    f();
  } catch (const AppError &e) {
    return e.what();
  }
  return "no error";
}

// Starts each test with a.bmp, an empty folder show, and the temporary folder as the current one,
// so that relative and absolute names reach the same files.
class CopyTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directory(dir.path() / "show");
    writebytes(dir.file("a.bmp"), "picture a");
    previous = fs::current_path();
    fs::current_path(dir.path());
  }
  // Runs before the members are destroyed, so the process has left the temporary folder when dir
  // goes.
  void TearDown() override { fs::current_path(previous); }

  TempDir dir;
  fs::path previous;
};
} // namespace

TEST_F(CopyTest, AttributesOfFoldersFilesAndMissingNames) {
  EXPECT_TRUE(attrtest(dir.file("show"), faDirectory));
  EXPECT_FALSE(attrtest(dir.file("a.bmp"), faDirectory));
  EXPECT_TRUE(attrtest(dir.file("a.bmp"), faArchive));
  // A missing name reads as if it had each attribute, so a true answer does not prove that a
  // folder exists.
  EXPECT_TRUE(attrtest(dir.file("missing"), faDirectory | faReadOnly)) << "all bits set";
  // An empty mask asks for nothing and is therefore met.
  EXPECT_TRUE(attrtest(dir.file("show"), 0));
}

TEST_F(CopyTest, DestinationAndErrorCases) {
  struct Case {
    std::string source, dest;
    std::string lands; // the copy's path, or the error message
  };
  const std::string d = dir.path().string();
  ::link(dir.file("a.bmp").c_str(), dir.file("show/linked.bmp").c_str());
  // An existing folder as destination gets the source's own name added, and an existing file is
  // replaced. Another name is taken for a folder, which is why show/new.bmp fails as
  // show/new.bmp/a.bmp. linked.bmp is a hard link to a.bmp and "." leads back to a.bmp itself:
  // both would write the source over itself and are refused.
  const Case cases[] = {
      {"a.bmp", "show", d + "/show/a.bmp"},
      {d + "/a.bmp", d + "/show/", d + "/show/a.bmp"},
      {"a.bmp", "show/b.bmp", d + "/show/b.bmp"}, // an existing file is replaced
      {"a.bmp", "show/new.bmp", "ﾌｧｲﾙ " + d + "/show/new.bmp/a.bmp を作成できません"},
      {"C:\\pics\\a.bmp", "show", "ﾌｧｲﾙ C:\\pics\\a.bmp は開けません"},
      {"show", "show/x", "ﾌｧｲﾙ show は開けません"},
      {"a.bmp", "nofolder", "ﾌｧｲﾙ " + d + "/nofolder/a.bmp を作成できません"},
      {"a.bmp", ".", "ﾌｧｲﾙ " + d + "/./a.bmp を作成できません"},
      {"a.bmp", "show/linked.bmp", "ﾌｧｲﾙ " + d + "/show/linked.bmp を作成できません"},
  };
  for (const auto &c : cases) {
    // Without this a copy left by an earlier case could pass for a success of this one.
    fs::remove(dir.file("show/a.bmp"));
    writebytes(dir.file("show/b.bmp"), "older b");
    const std::string got = message([&] { EXPECT_TRUE(filecopy(c.source, c.dest)); });
    // The expected paths are absolute and begin with a slash; the messages do not.
    if (c.lands.front() == '/') {
      EXPECT_EQ(got, "no error") << c.dest;
      EXPECT_EQ(readbytes(c.lands), "picture a") << c.dest;
    } else {
      EXPECT_EQ(got, c.lands);
    }
    EXPECT_EQ(readbytes(dir.file("a.bmp")), "picture a") << "the source is never touched";
  }
  // The failing cases have created neither nofolder nor a temporary file here.
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"a.bmp", "show"}));
}

TEST_F(CopyTest, LargeFileIsCopiedWholeWithProgress) {
  // The five odd bytes make the size no multiple of a usual block size, so the last block is a
  // short one.
  std::string big(3 * 1024 * 1024 + 5, '\0');
  // The pattern repeats after 251 bytes, a prime, so it is out of step with blocks whose size is a
  // power of two: a block lost, doubled or swapped with its neighbour changes the contents.
  for (std::size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>(i * 7 % 251);
  writebytes(dir.file("big.avi"), big);
  std::vector<std::uint64_t> seen;
  EXPECT_TRUE(filecopy("big.avi", "show", [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_EQ(total, big.size());
    seen.push_back(done);
    return true;
  }));
  EXPECT_EQ(readbytes(dir.file("show/big.avi")), big);
  // Has to stop the test when it fails, as back() below needs an element.
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), big.size());
}

TEST_F(CopyTest, FailedWriteReportsAndKeepsTheOlderFile) {
  writebytes(dir.file("show/a.bmp"), "older copy");
  // The first and last functions set errno and return -1. The middle one returns 0, which is no
  // error but no progress either; it is reported as a full disk instead of being tried forever.
  const struct {
    WriteFn write;
    const char *error;
  } cases[] = {
      {[](int, const void *, std::size_t) -> ssize_t { return errno = ENOSPC, -1; },
       "ﾃﾞｨｽｸがいっぱいです"},
      {[](int, const void *, std::size_t) -> ssize_t { return 0; }, "ﾃﾞｨｽｸがいっぱいです"},
      {[](int, const void *, std::size_t) -> ssize_t { return errno = EIO, -1; }, "I/O ｴﾗｰ (5)"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(message([&] { filecopy("a.bmp", "show", {}, c.write); }), c.error);
    EXPECT_EQ(readbytes(dir.file("show/a.bmp")), "older copy");
    // One name in the listing means that the temporary file was removed again.
    EXPECT_EQ(listing(dir.path() / "show"), std::vector<std::string>{"a.bmp"});
  }
  // Short writes are carried on, not lost.
  const WriteFn trickle = [](int fd, const void *data, std::size_t) {
    return ::write(fd, data, 1);
  };
  // One byte is taken per call, so the nine bytes arrive only if the rest is offered again each
  // time.
  EXPECT_TRUE(filecopy("a.bmp", "show", {}, trickle));
  EXPECT_EQ(readbytes(dir.file("show/a.bmp")), "picture a");
}

TEST_F(CopyTest, CancelKeepsEarlierCopiesAndDropsTheCurrentOne) {
  writebytes(dir.file("b.bmp"), std::string(5000, 'b'));
  writebytes(dir.file("c.bmp"), "picture c");
  writebytes(dir.file("show/b.bmp"), "older b");
  int calls = 0;
  EXPECT_FALSE(
      copyfiles({"a.bmp", "b.bmp", "c.bmp"}, "show", [&](std::uint64_t done, std::uint64_t total) {
        // The total is that of the batch, 9 + 5000 + 9 = 5018 bytes, not that of the file in hand.
        EXPECT_EQ(total, 9u + 5000 + 9);
        EXPECT_LE(done, total);
        return ++calls < 2; // cancelled within b.bmp
      }));
  // a.bmp was complete before the second call said stop and stays. b.bmp had not yet replaced the
  // older file, and c.bmp was not begun.
  EXPECT_EQ(readbytes(dir.file("show/a.bmp")), "picture a");
  EXPECT_EQ(readbytes(dir.file("show/b.bmp")), "older b");
  EXPECT_EQ(listing(dir.path() / "show"), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST(MaterialList, EntriesInOrderPictureThenSound) {
  SlideTable t;
  resettable(t, "3");
  t[0].sound = "C:\\music\\bgm.mid";
  t[1] = {"C:\\pics\\a.jpg", "", "C:\\snd\\a.wav", "3"};
  t[2] = {"D:\\show\\in.jpg", "", "D:\\SHOW\\case.wav", "3"}; // already there; other case
  t[3] = {"", "caption only", "", "3"};
  t[4] = {"C:\\pics\\a.jpg", "", "", "3"};
  t[5] = {"b.jpg", "", "", "3"};                                      // a bare name: always copied
  t[6] = {"C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86.jpg", "", "", "3"}; // 写真\表紙.jpg
  t[7] = {"", "", "after.wav", "3"};                                  // behind the last used frame
  // Frame 0 gives the show's sound first, then each frame its picture before its sound. Duplicates
  // stay: a.jpg is listed for frames 1 and 4. The folder is compared with regard to case, so
  // D:\SHOW is another folder than D:\show. A sound alone does not make frame 7 a used one.
  EXPECT_EQ(materiallist(t, "D:\\show"),
            (std::vector<std::string>{"C:\\music\\bgm.mid", "C:\\pics\\a.jpg", "C:\\snd\\a.wav",
                                      "D:\\SHOW\\case.wav", "C:\\pics\\a.jpg", "b.jpg",
                                      "C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86.jpg"}));
  // The seven entries above and in.jpg, which no longer counts as lying in the folder.
  EXPECT_EQ(materiallist(t, "D:\\show\\").size(), 8u) << "a final backslash matches nothing";
  // The second byte of 表 is 0x5C, the code of the backslash. Split by characters, frame 6 lies in
  // this folder and drops out, while in.jpg comes in: seven again. Split by bytes, the folder
  // would seem to end inside 表.
  EXPECT_EQ(materiallist(t, "C:\\\x8E\xCA\x90\x5E").size(), 7u) << "表 does not end the folder";

  SlideTable unused;
  resettable(unused, "3");
  // The show's sound is listed only when some frame after it is used.
  unused[0].sound = "C:\\music\\bgm.mid";
  EXPECT_TRUE(materiallist(unused, "D:\\show").empty());
}

namespace {
// Copies under their own names.
std::vector<NamedCopy> ownnames(const std::vector<std::string> &sources) {
  std::vector<NamedCopy> copies;
  for (const auto &source : sources)
    copies.push_back({source, {}});
  return copies;
}
} // namespace

// A copy that would replace a file of other bytes is refused before anything
// is copied, naming the clash; the same bytes under one name are no clash.
TEST_F(CopyTest, ClashesAreRefusedBeforeAnythingIsCopied) {
  const std::string d = dir.path().string();
  fs::create_directory(dir.path() / "pics");
  fs::create_directory(dir.path() / "other");
  writebytes(d + "/pics/b.bmp", "picture b");
  writebytes(d + "/other/a.bmp", "another a");
  writebytes(d + "/other/same.bmp", "picture a");
  writebytes(d + "/plain", "a file, not a folder");
  struct Case {
    std::vector<std::string> sources;
    std::string folder;
    std::string inshow; // what show/a.bmp holds beforehand, if anything
    std::string said;
  };
  const std::string clash =
      "同じ名前の別のファイルを上書きしてしまうため、保存も素材のコピーもしていません：\n";
  // Sources clash when they land on one name with different bytes. a.bmp and other/a.bmp both
  // become show/a.bmp; other/same.bmp becomes show/same.bmp and stays out of it. a.bmp given twice
  // is harmless, as the bytes agree. A differing file already in the folder adds the remark in
  // brackets.
  const Case cases[] = {
      {{"a.bmp", "pics/b.bmp", "a.bmp"}, "show", "", "no error"},
      {{"a.bmp", "pics/b.bmp"}, "show", "picture a", "no error"}, // the same bytes again
      {{"a.bmp", "other/same.bmp"}, "show", "", "no error"},
      {{"pics/b.bmp", "a.bmp", "other/a.bmp"},
       "show",
       "",
       clash + d + "/show/a.bmp ← a.bmp、other/a.bmp"},
      {{"pics/b.bmp", "a.bmp"},
       "show",
       "older a",
       clash + d + "/show/a.bmp ← a.bmp（コピー先に内容の違う同名のファイルがあります）"},
      {{"a.bmp", "other/a.bmp", "other/same.bmp"},
       d + "/show/",
       "older a",
       clash + d +
           "/show/a.bmp ← a.bmp、other/a.bmp（コピー先に内容の違う同名のファイルがあります）"},
      {{"a.bmp"},
       "plain",
       "",
       "コピー先 " + d +
           "/plain はフォルダではなくファイルです。素材をコピーすると、このファイルが失われます。"
           "保存もコピーもしていません"},
      {{"gone.bmp", "pics/gone.bmp", "a.bmp"}, "show", "", "no error"}, // left to the copy
      {{"a.bmp", "other/a.bmp"}, "nofolder", "", "no error"},           // left to the copy
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.folder + " " + c.inshow);
    // Made anew for each case, so that show holds just what inshow says.
    fs::remove_all(dir.path() / "show");
    fs::create_directory(dir.path() / "show");
    if (!c.inshow.empty())
      writebytes(d + "/show/a.bmp", c.inshow);
    EXPECT_EQ(message([&] { checkcopy(ownnames(c.sources), c.folder); }), c.said);
    // The check itself has copied nothing, even where it found no clash.
    EXPECT_EQ(listing(dir.path() / "show"),
              c.inshow.empty() ? std::vector<std::string>{} : std::vector<std::string>{"a.bmp"});
  }
  EXPECT_EQ(readbytes(d + "/plain"), "a file, not a folder");
}

// A material found under another spelling is judged under the name the
// slide file gives it in the folder.
TEST_F(CopyTest, AClashIsJudgedUnderTheNameTheCopyGets) {
  writebytes(dir.file("Beach.BMP"), "beach");
  fs::create_directory(dir.path() / "show");
  writebytes(dir.file("show/beach.bmp"), "another beach");
  // Under its own name the copy would be Beach.BMP, a different file from beach.bmp where case
  // counts. With beach.bmp as its second name it would replace the other bytes.
  EXPECT_EQ(message([&] { checkcopy({{"Beach.BMP", {}}}, "show"); }), "no error");
  EXPECT_NE(message([&] { checkcopy({{"Beach.BMP", "beach.bmp"}}, "show"); }), "no error");
  EXPECT_EQ(readbytes(dir.file("show/beach.bmp")), "another beach");
}

TEST_F(CopyTest, ManyClashesAreCounted) {
  std::vector<std::string> sources;
  for (int i = 0; i < 12; ++i) {
    const std::string name = std::to_string(i) + ".bmp";
    // The folder is the name's first digit, so 1, 10 and 11 share x/1; a folder that exists
    // already is no error here.
    fs::create_directories(dir.path() / "x" / name.substr(0, 1));
    writebytes(dir.file(name), "one");
    writebytes(dir.file("x/" + name.substr(0, 1) + "/" + name), "two");
    sources.push_back(name);
    sources.push_back("x/" + name.substr(0, 1) + "/" + name);
  }
  const std::string said = message([&] { checkcopy(ownnames(sources), "show"); });
  // Twelve names clash and ten are listed. One line break ends the heading and ten follow the
  // listed names, which makes 11; the remaining two are given as a number.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 11) << said;
  EXPECT_TRUE(said.ends_with("\nほか 2 件")) << said;
}
