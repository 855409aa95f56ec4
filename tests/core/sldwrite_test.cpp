/*
 * Checks the bytes that saving a slide table produces and what happens to the target file when
 * nothing can be saved. sldbytes and extractbytes build the content in memory, writesld and
 * writeextract put it on disk. The expected records follow the reader's layout of four CR LF
 * lines, header first, so one test reads the result back with readsldfile. A refused save throws
 * AppError and must leave the folder as it was.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/sldread.h"
#include "core/sldwrite.h"
#include "tempdir.h"

namespace {
// Frame 3 is the last one saved: it has no picture, but its sound names a movie. The mixed upper
// and lower case names and the Shift-JIS bytes have to come out unchanged.
SlideTable sample() {
  SlideTable t;
  resettable(t, "3");
  t[0] = {"", "-1", "C:\\music\\bgm.mid", "3"};
  t[1] = {"C:\\pics\\spring\\a.jpg", "\x8D\xF7", "", "5"};                          // 桜
  t[2] = {"C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86.jpg", "", "C:\\snd\\b.wav", "3"}; // 写真\表紙
  t[3] = {"", "movie", "C:\\mov\\clip.AVI", "3"};
  t[4] = {"", "", "C:\\snd\\only.wav", "9"}; // a sound that is not a movie: not saved
  return t;
}
} // namespace

TEST(SldWrite, WritesRecordsUpToTheLastUsedFrameInEachMode) {
  const auto t = sample();
  const std::string header = "\r\n-1\r\n";
  EXPECT_EQ(sldbytes(t, savelastframe(t), PathMode::keep, ""),
            header + "C:\\music\\bgm.mid\r\n3\r\n"
                     "C:\\pics\\spring\\a.jpg\r\n\x8D\xF7\r\n\r\n5\r\n"
                     "C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86.jpg\r\n\r\nC:\\snd\\b.wav\r\n3\r\n"
                     "\r\nmovie\r\nC:\\mov\\clip.AVI\r\n3\r\n");
  // The mode changes image and sound paths alone; captions and intervals stay. Empty paths stay
  // empty in replace mode too, so the folder is not written by itself.
  EXPECT_EQ(sldbytes(t, 3, PathMode::strip, ""), header +
                                                     "bgm.mid\r\n3\r\n"
                                                     "a.jpg\r\n\x8D\xF7\r\n\r\n5\r\n"
                                                     "\x95\x5C\x8E\x86.jpg\r\n\r\nb.wav\r\n3\r\n"
                                                     "\r\nmovie\r\nclip.AVI\r\n3\r\n");
  EXPECT_EQ(sldbytes(t, 1, PathMode::replace, "D:\\show\\"),
            header + "D:\\show\\\\bgm.mid\r\n3\r\n"
                     "D:\\show\\\\a.jpg\r\n\x8D\xF7\r\n\r\n5\r\n");
}

TEST(SldWrite, SavesAndLoadsBack) {
  TempDir dir;
  const auto path = dir.file("show.sld");
  const auto t = sample();
  ASSERT_TRUE(writesld(t, path, PathMode::keep, ""));
  EXPECT_EQ(readbytes(path), sldbytes(t, 3, PathMode::keep, ""));

  // This table is not reset here because the reader does it, which is why entry 4 comes back with
  // the interval "1" and not the "3" used in sample().
  SlideTable back;
  ASSERT_TRUE(readsldfile(back, path).opened);
  for (int r = 0; r <= 3; ++r)
    EXPECT_EQ(back[r], t[r]) << r;
  EXPECT_EQ(back[4], (gfileb{"", "", "", "1"})) << "a frame behind the last used one is not kept";
}

TEST(SldWrite, NothingUsedWritesNothing) {
  TempDir dir;
  const auto path = dir.file("old.sld");
  writebytes(path, "keep me");
  SlideTable t;
  resettable(t, "3");
  // Neither the header's music nor a frame with just a caption and a plain sound counts as used.
  // The last used frame is then 0, and writesld returns false without touching an old file or
  // creating a new one.
  t[0].sound = "bgm.mid";
  t[7] = {"", "caption", "x.wav", "3"};
  EXPECT_FALSE(writesld(t, path, PathMode::keep, ""));
  EXPECT_EQ(readbytes(path), "keep me");
  EXPECT_FALSE(writesld(t, dir.file("new.sld"), PathMode::keep, ""));
  EXPECT_FALSE(std::filesystem::exists(dir.file("new.sld")));
}

TEST(SldWrite, ExtractionWritesTheHeaderAndTheListedFrames) {
  auto t = sample();
  t[5] = {"e.jpg", "five", "", "2"};
  // The list's order and its repeats are kept: frame 5 is written, then 2, then 5 again. Paths go
  // out as they stand in the table.
  EXPECT_EQ(extractbytes(t, {5, 2, 5}),
            "\r\n-1\r\nC:\\music\\bgm.mid\r\n3\r\n"
            "e.jpg\r\nfive\r\n\r\n2\r\n"
            "C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86.jpg\r\n\r\nC:\\snd\\b.wav\r\n3\r\n"
            "e.jpg\r\nfive\r\n\r\n2\r\n");

  TempDir dir;
  resettable(t, "3");
  // An empty list is no reason to refuse, unlike an unused table in writesld; the file then holds
  // the header record alone.
  writeextract(t, dir.file("x.sld"), {});
  EXPECT_EQ(readbytes(dir.file("x.sld")), "\r\n0\r\n\r\n3\r\n");
}

TEST(SldWrite, AFieldHoldingALineEndIsRefusedAndTheOldFileKept) {
  struct Case {
    int entry;
    // A pointer to member lets one loop spoil whichever field the case names.
    std::string gfileb::*field;
    const char *text;
    const char *message;
  };
  const Case cases[] = {
      {2, &gfileb::comment, "spring\rsummer",
       "コマ 2 のコメントに改行が含まれているため保存できません"},
      {1, &gfileb::comment, "a\nb", "コマ 1 のコメントに改行が含まれているため保存できません"},
      {3, &gfileb::image, "C:\\a\r\n.jpg",
       "コマ 3 の画像ﾌｧｲﾙ名に改行が含まれているため保存できません"},
      {1, &gfileb::sound, "b\n.wav", "コマ 1 のサウンドに改行が含まれているため保存できません"},
      {2, &gfileb::interval, "3\r", "コマ 2 の表示間隔に改行が含まれているため保存できません"},
      {0, &gfileb::sound, "bgm\n.mid", "全体設定のﾒｲﾝBGMに改行が含まれているため保存できません"},
      {0, &gfileb::comment, "-1\r\n",
       "全体設定のエンドレス指定に改行が含まれているため保存できません"},
  };
  TempDir dir;
  const auto path = dir.file("show.sld");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    auto t = sample();
    t[static_cast<std::size_t>(c.entry)].*c.field = c.text;
    writebytes(path, "old");
    // The same message is expected from each way of saving. Stripping does not help the image
    // case, as its line end sits in the name part. For a header case the extraction lists frame 1,
    // which is sound, because the header is written with it in any case.
    for (const auto &save : std::vector<std::function<void()>>{
             [&] { writesld(t, path, PathMode::keep, ""); },
             [&] { writesld(t, path, PathMode::strip, ""); },
             [&] { writeextract(t, path, {c.entry == 0 ? 1 : c.entry}); }}) {
      try {
        save();
        ADD_FAILURE() << "saved";
      } catch (const AppError &e) {
        EXPECT_STREQ(e.what(), c.message);
      }
      EXPECT_EQ(readbytes(path), "old");
      // The listing proves that no half-written or temporary file stays beside the old one.
      EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"show.sld"});
    }
  }

  // The folder typed for the third way of saving goes into every path.
  try {
    // The header's music is the first path that is not empty, so the line end in the folder is
    // reported there although the table's own fields have none.
    writesld(sample(), path, PathMode::replace, "D:\\show\n");
    ADD_FAILURE() << "saved";
  } catch (const AppError &e) {
    EXPECT_STREQ(e.what(), "全体設定のﾒｲﾝBGMに改行が含まれているため保存できません");
  }
  EXPECT_EQ(readbytes(path), "old");
}
