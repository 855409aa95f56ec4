/*
 * Checks the reading and changing of INI text and the settings stored in it. IniFile works on
 * bytes in memory, while readsettings and writesettings go through a file. The settings tests hand
 * readsettings a converter that marks its result, which shows whether a file name was taken as it
 * stands or converted. Written files are compared byte for byte, because a change to one key must
 * leave the other lines, their spelling and their line ends alone.
 */
#include <gtest/gtest.h>

#include "core/inifile.h"
#include "core/settings.h"
#include "tempdir.h"

TEST(IniFile, ReadsLikeTheWindowsProfileFunctions) {
  // Mixed line ends, blanks around key and value, and names in another case are all accepted. The
  // second color section is never reached, so 255 hides the 1.
  const IniFile ini("; settings\r\n[SlideFile]\r\n SlideFileName = C:\\shows\\a.sld \r\n"
                    "[COLOR]\ncolor=255\n[color]\ncolor=1\n");
  EXPECT_EQ(ini.read("SLIDEFILE", "slidefilename"), "C:\\shows\\a.sld");
  EXPECT_EQ(ini.read("color", "COLOR"), "255") << "first match counts";
  EXPECT_EQ(ini.read("SLIDEFILE", "color"), std::nullopt);
  EXPECT_EQ(ini.read("NONE", "x"), std::nullopt);
  EXPECT_EQ(IniFile("").read("COLOR", "color"), std::nullopt);
}

TEST(IniFile, WritingOneKeyKeepsEverythingElse) {
  IniFile ini("; mine\r\n[Other]\r\nx = \"quoted\"\r\n\r\n[SLIDEFILE]\r\nslidefilename=old\r\n"
              "keep=1\r\n\r\n[Last]\r\ny=2");
  ini.write("slidefile", "SlideFileName", "C:\\new path\\b.sld"); // the file's spelling stays
  ini.write("COLOR", "color", "16777215");
  ini.write("Other", "z", "3");
  // z goes behind the last key of its section, before the blank line that follows. y=2 had no line
  // end and is given one, or [COLOR] would be joined to it. A section that is not there yet is
  // added at the end.
  EXPECT_EQ(ini.bytes(), "; mine\r\n[Other]\r\nx = \"quoted\"\r\nz=3\r\n\r\n[SLIDEFILE]\r\n"
                         "slidefilename=C:\\new path\\b.sld\r\nkeep=1\r\n\r\n[Last]\r\ny=2\r\n"
                         "[COLOR]\r\ncolor=16777215\r\n");

  IniFile lf("[A]\na=1\n");
  lf.write("B", "b", "2");
  EXPECT_EQ(lf.bytes(), "[A]\na=1\n[B]\nb=2\n") << "new lines follow the file's line ends";
}

TEST(Settings, DefaultsAndRoundTrip) {
  TempDir dir;
  const auto path = dir.file("karvent.ini");
  // A name in valid UTF-8 must not be converted; "converted" in a result would show that it was.
  const auto nocodec = [](const std::string &) -> std::string { return "converted"; };

  // The file does not exist yet, which is no error: the defaults come back, with 16777215
  // (0xFFFFFF) as the colour.
  auto s = readsettings(path, nocodec);
  EXPECT_EQ(s.slidefilename, "");
  EXPECT_EQ(s.color, 16777215);

  writesettings(path, {"/home/andr\xC3\xA9/show.sld", 255});
  EXPECT_EQ(readbytes(path),
            "[SLIDEFILE]\r\nslidefilename=/home/andr\xC3\xA9/show.sld\r\n[COLOR]\r\ncolor=255\r\n");
  s = readsettings(path, nocodec);
  EXPECT_EQ(s.slidefilename, "/home/andr\xC3\xA9/show.sld");
  EXPECT_EQ(s.color, 255);
  EXPECT_TRUE(s.fitpictures) << "on by default";

  // The fitting switch has a section of its own, written once it is off.
  writesettings(path, {"a.sld", 255, false});
  EXPECT_EQ(readbytes(path), "[SLIDEFILE]\r\nslidefilename=a.sld\r\n[COLOR]\r\ncolor=255\r\n"
                             "[DISPLAY]\r\nfitpictures=0\r\n");
  EXPECT_FALSE(readsettings(path, nocodec).fitpictures);
  // Switching it on again writes a 1 and does not drop the key, since it is in the file by now.
  writesettings(path, {"a.sld", 255, true});
  EXPECT_TRUE(readsettings(path, nocodec).fitpictures);
  EXPECT_NE(readbytes(path).find("fitpictures=1"), std::string::npos);
}

// The show's effect sits beside the fitting switch: a file without it reads
// as the tiles and keeps its bytes while they stay chosen.
TEST(Settings, TheTransitionIsWrittenOnceChosen) {
  TempDir dir;
  const auto path = dir.file("karvent.ini");
  const auto nocodec = [](const std::string &) -> std::string { return "converted"; };
  const std::string plain = "[SLIDEFILE]\r\nslidefilename=a.sld\r\n[COLOR]\r\ncolor=255\r\n";
  writesettings(path, {"a.sld", 255});
  EXPECT_EQ(readbytes(path), plain);
  EXPECT_EQ(readsettings(path, nocodec).transition, Transition::tiles);

  // tiles comes last on purpose: the key is in the file by then and has to be rewritten, although
  // a new file would go without it.
  for (const Transition t : {Transition::crossfade, Transition::kenburns, Transition::tiles}) {
    writesettings(path, {"a.sld", 255, true, t});
    EXPECT_EQ(readsettings(path, nocodec).transition, t) << transitionname(t);
  }
  EXPECT_EQ(readbytes(path), plain + "[DISPLAY]\r\ntransition=tiles\r\n") << "kept once there";

  // The match is exact, so the name in capitals is as unknown as an empty value, and both fall
  // back to tiles.
  for (const char *unknown : {"wipe", "", "CROSSFADE"}) {
    writebytes(path, std::string("[DISPLAY]\r\ntransition=") + unknown + "\r\n");
    EXPECT_EQ(readsettings(path, nocodec).transition, Transition::tiles) << unknown;
  }
}

TEST(Settings, ColourTextAndWindowsFileNames) {
  TempDir dir;
  const auto path = dir.file("karvent.ini");
  const auto tocp = [](const std::string &b) { return "[cp932:" + b + "]"; };
  // Decimal and 0x numbers are read; text that is no number, or no text, gives the default
  // 16777215.
  const std::pair<const char *, std::int32_t> colours[] = {
      {"0", 0},       {"65280", 65280}, {"0xFF", 255}, {"white", 16777215},
      {"", 16777215}, {"12 ", 12}, // the blanks around a value are not part of it
  };
  for (auto [text, value] : colours) {
    writebytes(path, std::string("[COLOR]\r\ncolor=") + text + "\r\n");
    EXPECT_EQ(readsettings(path, tocp).color, value) << text;
  }
  // 0x95 cannot begin a UTF-8 character, so the name is taken for Windows text and goes to the
  // converter as a whole.
  writebytes(path, "[SLIDEFILE]\r\nslidefilename=C:\\\x95\x5C.sld\r\n");
  EXPECT_EQ(readsettings(path, tocp).slidefilename, "[cp932:C:\\\x95\x5C.sld]");
}

TEST(Settings, AFileThatCannotBeWrittenNamesItsPath) {
  TempDir dir;
  const auto path = dir.path().string(); // a folder
  try {
    writesettings(path, {"", 0});
    FAIL();
  } catch (const AppError &e) {
    // The path is kept apart from the message text, so each can be checked by itself.
    EXPECT_EQ(e.format(), "%s に書き込めません");
    EXPECT_EQ(e.arg(), path);
  }
  writebytes(dir.file("karvent.ini"), "[A]\r\na=1\r\n");
  // The write fails at its first call, and the file must still hold its earlier bytes.
  EXPECT_THROW(writesettings(dir.file("karvent.ini"), {"", 0},
                             [](int, const void *, std::size_t) -> ssize_t {
                               errno = ENOSPC;
                               return -1;
                             }),
               AppError);
  EXPECT_EQ(readbytes(dir.file("karvent.ini")), "[A]\r\na=1\r\n");
}

// Found by the settings fuzz target: a file ending in a lone CR made every
// new line end in a lone CR, so the keys written did not read back.
TEST(IniFile, KeysWrittenAfterALastLineEndingInALoneCRReadBack) {
  IniFile ini("[SLIDEFILE[SLI]idefiAleqame=/home/uLe/uLE]D\r");
  ini.write("COLOR", "color", "255");
  // Parsed again from the bytes, as at a next start; the object that wrote the key could know it
  // without the text being readable.
  EXPECT_EQ(IniFile(ini.bytes()).read("COLOR", "color"), "255");
}
