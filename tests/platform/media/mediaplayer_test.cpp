// The real media backend (GStreamer, no sound card needed) and the desktop
// hand-over.
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../core/tempdir.h"
#include "../../fixtures/windowsavi.h"
#include "core/apperror.h"
#include "platform/media/mediaplayer.h"
#include "platform/system/openwith.h"

namespace {
// A short 8 kHz mono tone.
void writewav(const std::string &path, double seconds) {
  const int rate = 8000;
  const auto samples = static_cast<std::uint32_t>(rate * seconds);
  std::string b = "RIFF";
  const auto u32 = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const auto u16 = [&b](std::uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
  };
  u32(36 + samples * 2);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.3))));
  writebytes(path, b);
}
} // namespace

TEST(MediaPlayer, PlaysAWavToItsEnd) {
  TempDir dir;
  writewav(dir.file("tone.wav"), 0.3);
  QWidget show; // the show window
  MediaPlayer player(&show);
  EXPECT_TRUE(player.done()) << "done before anything was played";
  player.open(dir.file("tone.wav"));
  EXPECT_TRUE(player.done()) << "opening is no play: nothing was cut short";
  player.play();
  EXPECT_FALSE(player.done());
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.done(); }, 5000));
  EXPECT_EQ(player.filename(), dir.file("tone.wav"));

  // Again, from its start.
  player.play();
  EXPECT_FALSE(player.done());
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.done(); }, 5000));

  // Closing or opening after the play ended keeps what it said.
  player.close();
  EXPECT_TRUE(player.done());
  player.open(dir.file("tone.wav"));
  EXPECT_TRUE(player.done());

  // A play cut short by close never reads as done.
  player.play();
  player.close();
  QTest::qWait(600);
  EXPECT_FALSE(player.done());
}

TEST(MediaPlayer, ClosingWhatPlaysNothingKeepsDone) {
  TempDir dir;
  writewav(dir.file("tone.wav"), 0.1);
  QWidget show; // the show window
  MediaPlayer player(&show);
  player.close(); // nothing open
  EXPECT_TRUE(player.done());
  player.open(dir.file("tone.wav")); // opened, never played
  player.close();
  EXPECT_TRUE(player.done());
}

TEST(MediaPlayer, BareNamesAreRelativeToTheCurrentFolder) {
  TempDir dir;
  writewav(dir.file("bare.wav"), 0.1);
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.path().string()));
  QWidget show; // the show window
  MediaPlayer player(&show);
  player.open("bare.wav");
  QDir::setCurrent(previous);
  player.play();
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.done(); }, 5000));
}

TEST(MediaPlayer, FailuresAreErrorsOrNeverDone) {
  TempDir dir;
  QWidget show; // the show window
  MediaPlayer player(&show);
  try {
    player.open(dir.file("missing.wav"));
    FAIL() << "no error";
  } catch (const AppError &e) {
    EXPECT_EQ(e.format(), "ﾌｧｲﾙ %s は開けません");
  }
  EXPECT_THROW(player.play(), AppError);

  writebytes(dir.file("garbage.wav"), std::string(4000, 'x'));
  player.open(dir.file("garbage.wav"));
  try {
    player.play();
  } catch (const AppError &) {
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.failed(); }, 5000));
  QTest::qWait(300);
  EXPECT_FALSE(player.done());
  EXPECT_THROW(player.play(), AppError) << "a file the backend refused fails to play";
}

namespace {
// A phone's kind of movie: H.264 in MP4, made by GStreamer's own encoder.
void writemp4(const std::string &path) {
  const std::string command = "gst-launch-1.0 -q videotestsrc num-buffers=10 ! "
                              "video/x-raw,width=64,height=48,framerate=10/1 ! x264enc ! "
                              "h264parse ! mp4mux ! filesink location='" +
                              path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}
} // namespace

TEST(MediaPlayer, MovieWindowOnlyForFilesThatHoldAPicture) {
  TempDir dir;
  writemp4(dir.file("phone.MP4"));
  std::filesystem::create_directory(dir.file("sound.arc"));
  writewav(dir.file("sound.arc/x.wav"), 0.2); // passes the AVI test, but is a sound

  QWidget show; // the show window
  MediaPlayer player(&show);
  show.resize(1280, 800);
  show.show();
  player.open(dir.file("phone.MP4"));
  player.play();
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.movieshown(); }, 5000));
  // Drawn inside the show, where the show places a 640×480 picture, and no
  // window of its own that a window manager could put behind the show.
  QWidget *movie = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w != &show && w->isVisible()) << w->metaObject()->className();
  for (QWidget *w : show.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (w->isVisible())
      movie = w;
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->geometry(), QRect(310, 80, 640, 480));
  EXPECT_EQ(player.moviebox(), movie->geometry());
  int top = 32; // below a caption bar, as a picture
  player.setmovietop([&top] { return top; });
  EXPECT_EQ(player.moviebox(), QRect(310, 112, 640, 480));
  show.resize(600, 400);
  EXPECT_EQ(player.moviebox(), QRect(0, 32, 600, 400)) << "no larger than the show";
  EXPECT_EQ(movie->focusPolicy(), Qt::NoFocus) << "the keyboard stays the show's";
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.done(); }, 5000)) << "a 1-second movie";
  EXPECT_FALSE(player.failed());

  player.open(dir.file("sound.arc/x.wav"));
  EXPECT_FALSE(player.movieshown()) << "opening the next file hides the movie";
  player.play();
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.done(); }, 5000));
  EXPECT_FALSE(player.movieshown()) << "no black window over the show for a sound";
}

class UrlCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> urls;
public slots:
  void open(const QUrl &url) { urls << url; }
};

TEST(Shell, HandsTheFileOverAsAFileUrl) {
  UrlCatcher catcher;
  QDesktopServices::setUrlHandler("file", &catcher, "open");
  EXPECT_TRUE(shellopen(QStringLiteral("/music/a b;rm -rf ~/曲.mp3")));
  QDesktopServices::unsetUrlHandler("file");
  ASSERT_EQ(catcher.urls.size(), 1);
  EXPECT_EQ(catcher.urls[0].toLocalFile(), QStringLiteral("/music/a b;rm -rf ~/曲.mp3"));
}

#include "mediaplayer_test.moc"

namespace {
// Magenta above, yellow below.
bool upright(const QImage &picture) {
  const QColor top = picture.pixelColor(picture.width() / 2, picture.height() / 4),
               bottom = picture.pixelColor(picture.width() / 2, picture.height() * 3 / 4);
  return top.red() > 200 && top.green() < 60 && top.blue() > 200 && bottom.red() > 200 &&
         bottom.green() > 200 && bottom.blue() < 60;
}
} // namespace

// The movies of shows made on Windows: each codec plays in the show with its
// picture and its sound. A stream no decoder knows is told once on stderr,
// however often the movie repeats, and the rest of the movie plays.
TEST(MediaPlayer, PlaysTheOldWindowsMovieKinds) {
  struct Case {
    const char *name;
    std::string video, audio; // ffmpeg's encoders
    int broken;               // 0 none, 1 the picture's codec, 2 the sound's
    const char *told;         // what stderr says, or nothing
  };
  const std::vector<Case> cases = {
      {"MS Video 1, 8-bit PCM", "msvideo1", "pcm_u8", 0, nullptr},
      {"Cinepak, 16-bit PCM", "cinepak", "pcm_s16le", 0, nullptr},
      {"MJPEG, MS ADPCM", "mjpeg", "adpcm_ms", 0, nullptr},
      {"uncompressed BGR, 16-bit PCM", "rawvideo -pix_fmt bgr24", "pcm_s16le", 0, nullptr},
      {"a picture codec nobody decodes", "mjpeg", "pcm_s16le", 1, "の映像 (形式 QZXY) は"},
      {"a sound format nobody decodes", "mjpeg", "adpcm_ms", 2, "の音 (形式 0x7A7A) は"},
  };
  TempDir dir;
  QWidget show; // the show window
  show.resize(1280, 800);
  show.show();
  MediaPlayer player(&show);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("movie.avi");
    writeavi(path, c.video, c.audio);
    if (c.broken)
      breakcodec(path, c.broken == 1);
    player.prepare(); // a new show
    testing::internal::CaptureStderr();
    for (int play = 0; play < 2; ++play) { // a frame shown twice in the show
      player.open(path);
      player.play();
      if (c.broken != 1) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
              const QImage picture = player.moviepicture();
              return !picture.isNull() && upright(picture);
            },
            5000))
            << "the movie's picture on the show";
      }
      if (c.broken != 2) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.hassound(); }, 5000));
      }
      ASSERT_TRUE(QTest::qWaitFor([&] { return player.done(); }, 5000));
      EXPECT_EQ(player.hassound(), c.broken != 2);
      EXPECT_FALSE(player.failed());
      EXPECT_EQ(player.movieshown(), c.broken != 1);
    }
    player.close();
    const std::string told = testing::internal::GetCapturedStderr();
    if (!c.told) {
      EXPECT_EQ(told.find("復号できません"), std::string::npos) << told;
      continue;
    }
    const std::string line =
        "quillane: 動画 " + path + " " + c.told + "この環境では復号できません\n";
    const std::size_t at = told.find(line);
    EXPECT_NE(at, std::string::npos) << told;
    EXPECT_EQ(told.find(line, at + 1), std::string::npos) << "told once: " << told;
  }
}

// MIDI plays through the installed synthesiser (GStreamer's fluidsynth and
// its General MIDI sound font).
TEST(MediaPlayer, PlaysAMidiFile) {
  TempDir dir;
  // One note, middle C, of half a second at 480 ticks a quarter note and
  // 120 beats a minute.
  const std::string track = std::string("\x00\x90\x3c\x60", 4) +
                            std::string("\x83\x60\x80\x3c\x40", 5) + // 480 ticks later
                            std::string("\x00\xff\x2f\x00", 4);
  writebytes(dir.file("note.mid"), std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0", 14) +
                                       "MTrk" + std::string("\x00\x00\x00", 3) +
                                       char(track.size()) + track);
  QWidget show; // the show window
  MediaPlayer player(&show);
  player.open(dir.file("note.mid"));
  player.play();
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.hassound(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return player.done(); }, 5000));
  EXPECT_FALSE(player.failed());
}
