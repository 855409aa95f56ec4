/*
 * Feeds the slide file reader from memory and compares the table it leaves with the expected
 * entries. A file is a run of lines, four to a record, and record 0 is the header. Most tests go
 * through readsldfrom with a callback that hands out bytes like read(), so errors and huge input
 * need no real file. The last test uses readsldfile on real paths. The reader resets the table
 * itself before it fills it, and expectreset checks the part no record reached.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include "core/sldread.h"
#include "tempdir.h"

namespace {
// Each field carries its record number, so a line that slips into the wrong field or record shows
// up. records(1) is "p0", "c0", "s0", "0", each ended by CR LF.
std::string records(int count) {
  std::string out;
  for (int r = 0; r < count; ++r) {
    const auto s = std::to_string(r);
    out += "p" + s + "\r\nc" + s + "\r\ns" + s + "\r\n" + s + "\r\n";
  }
  return out;
}

SldLoad readbytes(SlideTable &t, const std::string &bytes) {
  std::size_t at = 0;
  // Once at reaches the end of bytes, n becomes 0, and that return value is the end of the file
  // for the reader.
  return readsldfrom(t, [&](char *buffer, std::size_t size) {
    const auto n = std::min(size, bytes.size() - at);
    std::copy_n(bytes.data() + at, n, buffer);
    at += n;
    return static_cast<ssize_t>(n);
  });
}

// Every entry from `from` on is as the reader's reset left it.
void expectreset(const SlideTable &t, int from) {
  // The header resets differently from the frames: its comment is "0" where theirs is empty.
  if (from == 0) {
    EXPECT_EQ(t[0], (gfileb{"", "0", "", "1"}));
    from = 1;
  }
  for (int n = from; n < tablesize; ++n)
    ASSERT_EQ(t[n], (gfileb{"", "", "", "1"})) << "entry " << n;
}
} // namespace

TEST(SldRead, LineRule) {
  struct Case {
    const char *name;
    std::string bytes;
    std::vector<gfileb> entries; // entries 0.. as read; the rest stay reset
  };
  const std::string longline(200000, 'x');
  // A started record loses the reset interval "1": with five lines, record 1 has only its image
  // and an interval of "". The same happens when the ninth line is empty and opens record 2. The
  // Ctrl-Z text is split into two literals because the hex escape would otherwise take the "e" as
  // a further digit.
  const Case cases[] = {
      {"empty file", "", {}},
      {"five lines",
       "\r\n-1\r\nbgm.mid\r\n5\r\nC:\\a.jpg\r\n",
       {{"", "-1", "bgm.mid", "5"}, {"C:\\a.jpg", "", "", ""}}},
      {"short last record keeps its interval empty",
       "\r\n0\r\n\r\n3\r\na.jpg\r\ncap\r\n",
       {{"", "0", "", "3"}, {"a.jpg", "cap", "", ""}}},
      {"trailing empty line makes one more empty record",
       "\r\n0\r\n\r\n3\r\na.jpg\r\ncap\r\ns.wav\r\n4\r\n\r\n",
       {{"", "0", "", "3"}, {"a.jpg", "cap", "s.wav", "4"}, {"", "", "", ""}}},
      {"lone LF is text", "a\nb\nc\nd\ne\n", {{"a\nb\nc\nd\ne\n", "", "", ""}}},
      {"lone CR ends a line", "a\rb\rc\rd\r", {{"a", "b", "c", "d"}}},
      {"last line without CR LF", "a\r\nb\r\nc\r\nd", {{"a", "b", "c", "d"}}},
      {"Ctrl-Z ends the file",
       "a\r\nb\r\nc\r\nd\r\n\x1A"
       "e\r\nf\r\n",
       {{"a", "b", "c", "d"}}},
      {"Ctrl-Z inside a line", "a\r\nb\x1Ax\r\nc\r\nd\r\n", {{"a", "b", "", ""}}},
      {"any line length", longline + "\r\n0\r\n\r\n3\r\n", {{longline, "0", "", "3"}}},
      {"bytes kept as read",
       "\r\n0\r\n\r\n3\r\nC:\\\x95\x5C.jpg\r\n\x82\xA0\xFF\r\n\r\n3\r\n",
       {{"", "0", "", "3"}, {"C:\\\x95\x5C.jpg", "\x82\xA0\xFF", "", "3"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SlideTable t;
    // The interval "3" and the stale entry 500 differ from what expectreset wants, so the checks
    // below pass only if the reader did its own reset.
    resettable(t, "3");
    t[500].image = "left over";
    const auto load = readbytes(t, c.bytes);
    EXPECT_TRUE(load.opened);
    EXPECT_FALSE(load.dropped);
    EXPECT_FALSE(load.error);
    for (std::size_t r = 0; r < c.entries.size(); ++r)
      EXPECT_EQ(t[r], c.entries[r]) << "entry " << r;
    expectreset(t, static_cast<int>(c.entries.size()));
  }
}

TEST(SldRead, StopsAtTheTablesEndAndSaysSo) {
  SlideTable t;
  auto load = readbytes(t, records(1000));
  EXPECT_FALSE(load.dropped);
  EXPECT_EQ(t[999], (gfileb{"p999", "c999", "s999", "999"}));

  // Records 1000 to 1002 have no entry to go to; they set dropped, and entry 999 still holds its
  // own record instead of a later one. This is no error, and the file counts as opened.
  load = readbytes(t, records(1003));
  EXPECT_TRUE(load.opened);
  EXPECT_TRUE(load.dropped);
  EXPECT_FALSE(load.error);
  EXPECT_EQ(t[999], (gfileb{"p999", "c999", "s999", "999"}));
}

TEST(SldRead, AReadErrorKeepsTheRecordsReadSoFar) {
  // Three whole records and a fourth cut off in its second line, 51 bytes in all.
  const std::string head = records(3) + "p3\r\nc3";
  bool given = false;
  SlideTable t;
  // The first call delivers everything without looking at the size, so the reader's buffer must
  // hold at least those 51 bytes. The second call fails with errno set, which the reader turns
  // into the message.
  const auto load = readsldfrom(t, [&](char *buffer, std::size_t) -> ssize_t {
    if (given) {
      errno = EIO;
      return -1;
    }
    given = true;
    std::copy(head.begin(), head.end(), buffer);
    return static_cast<ssize_t>(head.size());
  });
  EXPECT_TRUE(load.opened);
  ASSERT_TRUE(load.error);
  EXPECT_STREQ(load.error->what(), "I/O ｴﾗｰ (5)");
  EXPECT_EQ(t[2], (gfileb{"p2", "c2", "s2", "2"}));
  // The image line was complete before the error and is kept, while entry 4 was not begun and
  // still has its reset interval.
  EXPECT_EQ(t[3].image, "p3");
  EXPECT_EQ(t[4], (gfileb{"", "", "", "1"}));
}

// A caption hundreds of megabytes long, served by a source that makes it up
// as it goes: it is read whole, and the fields after it still line up. A
// reader that copied the line for each piece would not finish here.
TEST(SldRead, ALineOfHundredsOfMegabytesIsReadWhole) {
  constexpr std::size_t length = 300u << 20;
  const std::string head = "music\r\n0\r\n\r\n1\r\npic.jpg\r\n";
  const std::string tail = "\r\nbell.wav\r\n7\r\n";
  std::size_t at = 0;
  SlideTable t;
  // The position at picks the byte: first from head, then 300 * 1048576 times 'x', then from tail.
  // Only the reader's copy of the caption takes up that memory.
  const auto load = readsldfrom(t, [&](char *buffer, std::size_t size) -> ssize_t {
    const std::size_t total = head.size() + length + tail.size();
    const std::size_t n = std::min(size, total - at);
    for (std::size_t i = 0; i < n; ++i, ++at)
      buffer[i] = at < head.size()            ? head[at]
                  : at < head.size() + length ? 'x'
                                              : tail[at - head.size() - length];
    return static_cast<ssize_t>(n);
  });
  EXPECT_FALSE(load.error);
  ASSERT_EQ(t[1].comment.size(), length);
  EXPECT_EQ(t[1].comment.find_first_not_of('x'), std::string::npos);
  EXPECT_EQ(t[1].image, "pic.jpg");
  EXPECT_EQ(t[1].sound, "bell.wav");
  EXPECT_EQ(t[1].interval, "7");
  expectreset(t, 2);
}

TEST(SldRead, FilesThatCannotBeOpenedLeaveTheTableReset) {
  TempDir dir;
  const std::string fifo = dir.file("pipe.sld");
  // Nothing opens the pipe for writing, so an ordinary blocking open for reading would hang the
  // test here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &path : {dir.file("missing.sld"), dir.path().string(), fifo}) {
    SlideTable t;
    // A failed open must still clear this entry: the table is reset whether or not the file can be
    // read.
    t[1].image = "before";
    const auto load = readsldfile(t, path);
    EXPECT_FALSE(load.opened) << path;
    expectreset(t, 0);
  }

  const std::string real = dir.file("show.sld");
  writebytes(real, records(2));
  SlideTable t;
  const auto load = readsldfile(t, real);
  EXPECT_TRUE(load.opened);
  EXPECT_EQ(t[1], (gfileb{"p1", "c1", "s1", "1"}));
  expectreset(t, 2);
}
