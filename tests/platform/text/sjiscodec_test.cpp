/*
 * Checks conversion between QString text and CP932 bytes, and the file names and error messages
 * that need it. Strict encoding gives nullopt when a character has no CP932 code, the replacing
 * form gives "?" instead, and decoding marks bad bytes with U+FFFD. Expected bytes are written as
 * hex escapes, while text literals pass through one UTF-8 helper.
 */
#include <gtest/gtest.h>

#include "platform/dialogs/errortext.h"
#include "platform/text/sjiscodec.h"

namespace {
QString u(const char *utf8) {
  return QString::fromUtf8(utf8);
}
} // namespace

TEST(Cp932, RoundTripsJapaneseText) {
  // 表 and ソ have 0x5C, the backslash byte, as their second byte.
  const std::pair<const char *, std::string> cases[] = {
      {"abc\\", "abc\\"},
      {"表紙.jpg", "\x95\x5C\x8E\x86.jpg"},
      {"ソフト", "\x83\x5C\x83\x74\x83\x67"},
      {"ｱｲｺﾝ", "\xB1\xB2\xBA\xDD"},
      {"～", "\x81\x60"},
      {"①", "\x87\x40"},
      {"髙", "\xFB\xFC"},
      {"", ""},
  };
  for (const auto &[text, bytes] : cases) {
    EXPECT_EQ(tocp932(u(text)), bytes) << text;
    EXPECT_EQ(fromcp932(bytes), u(text)) << text;
  }
}

TEST(Cp932, RefusesWhatItCannotHold) {
  for (const char *text : {"é", "😀", "a\xEF\xBF\xBD", "¥", "中文简体"})
    EXPECT_EQ(tocp932(u(text)), std::nullopt) << text;
  // Not a round trip: 0x81 0x60 decodes to ～, not 〜.
  EXPECT_EQ(tocp932(u("〜−")), std::string("\x81\x60\x81\x7C")) << "JIS forms become CP932 ones";
}

// An edited caption keeps every character CP932 holds; each one it cannot
// becomes "?", a surrogate pair one "?", and the encoder goes on after it.
TEST(Cp932, ReplacingPutsAQuestionMarkForWhatItCannotHold) {
  // The two halves of 😀; unpaired, each becomes its own "?".
  const QChar high(0xD83D), low(0xDE00);
  const std::pair<QString, std::string> cases[] = {
      {u("表é紙"), "\x95\x5C?\x8E\x86"},
      {u("a\uFFFDb〜"), "a?b\x81\x60"},
      {u("😀ｱ"), "?\xB1"},
      {QString(high) + u("a"), "?a"},
      {QString(low) + QString(low), "??"},
      {QString(high), "?"},
      {u(""), ""},
  };
  for (const auto &[text, bytes] : cases)
    EXPECT_EQ(tocp932replacing(text), bytes) << text.toStdString();

  // A long caption that held a bad byte, as when it came from a file.
  const QString longtext = QString(100000, QChar(0x8868)) + QChar(0xFFFD);
  const std::string encoded = tocp932replacing(longtext);
  // 100000 two-byte characters plus one "?".
  ASSERT_EQ(encoded.size(), 200001u);
  EXPECT_EQ(encoded.substr(0, 2), "\x95\x5C");
  EXPECT_EQ(encoded.back(), '?');
}

TEST(Cp932, InvalidBytesShowAsReplacementCharacters) {
  // The literal is split because \xFF would otherwise take the b as another hex digit.
  EXPECT_EQ(fromcp932("a\xFF"
                      "b"),
            u("a\uFFFDb"));
  EXPECT_EQ(fromcp932("\x82"), u("\uFFFD"));
  // A space cannot be a second byte, so it survives; 0x85 0x40 is a well-formed pair and yields
  // one mark.
  EXPECT_EQ(fromcp932("\x82\x20x"), u("\uFFFD x"));
  EXPECT_EQ(fromcp932("\x85\x40"), u("\uFFFD")) << "a code with no character";
  EXPECT_EQ(fromcp932("\x7F\x1A"), u("\x7F\x1A"));
}

TEST(Cp932, CountsTypedBytes) {
  EXPECT_EQ(cp932length(u("abc")), 3);
  EXPECT_EQ(cp932length(u("桜の下で")), 8);
  EXPECT_EQ(cp932length(u("ｱｲ")), 2);
  // Two here, though the replacing encoder writes one "?" for the pair.
  EXPECT_EQ(cp932length(u("😀")), 2);
  EXPECT_EQ(cp932length(QString(24, QChar(0x3042))), 48);
}

TEST(Cp932, FileNames) {
  EXPECT_EQ(nativename("C:\\\x95\x5C.jpg"), "C:\\表.jpg");
  EXPECT_EQ(nativename("/home/u/\x95\x5C\x8E\x86.jpg"), "/home/u/表紙.jpg");
  EXPECT_EQ(cp932name("/home/u/表紙.jpg"), std::string("/home/u/\x95\x5C\x8E\x86.jpg"));
  EXPECT_EQ(cp932name("/home/andré/a.jpg"), std::nullopt);
  // é has no CP932 code, yet the name must survive the trip through QString.
  EXPECT_EQ(tonative(fromnative("/home/andré")), "/home/andré");
}

TEST(ErrorText, PutsTheArgumentInItsOwnEncoding) {
  EXPECT_EQ(errortext(AppError("ﾌｧｲﾙ %s は開けません", "C:\\\x95\x5C.jpg", ArgText::cp932)),
            u("ﾌｧｲﾙ C:\\表.jpg は開けません"));
  EXPECT_EQ(errortext(AppError("%s に書き込めません", "/home/andré/karvent.ini", ArgText::utf8)),
            u("/home/andré/karvent.ini に書き込めません"));
  // 28 is ENOSPC on Linux.
  EXPECT_EQ(errortext(ioerror(28)), u("ﾃﾞｨｽｸがいっぱいです"));
}
