// The video export end to end: a short show written as MP4 and WebM by the
// real GStreamer, then read back with its discoverer and a decoder.
#include "platform/export/videoexport.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/mount.h>

#include "../../core/tempdir.h"
#include "../../fixtures/windowsavi.h"
#include "videodecode.h"

namespace {
const QColor background(0, 128, 128); // teal: neither the pictures nor the caption line

// A WAV file of a sine (or silence for frequency 0).
void writewav(const std::string &path, int rate, int channels, double seconds, double frequency) {
  const int frames = int(rate * seconds);
  std::string data;
  for (int i = 0; i < frames; ++i) {
    const auto v =
        std::int16_t(frequency > 0 ? 12000 * std::sin(2 * M_PI * frequency * i / rate) : 0);
    for (int c = 0; c < channels; ++c)
      data.append(reinterpret_cast<const char *>(&v), 2);
  }
  const auto u32 = [](std::uint32_t x) { return std::string(reinterpret_cast<char *>(&x), 4); };
  const auto u16 = [](std::uint16_t x) { return std::string(reinterpret_cast<char *>(&x), 2); };
  std::string wav = "RIFF" + u32(std::uint32_t(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) +
                    u16(std::uint16_t(channels)) + u32(std::uint32_t(rate)) +
                    u32(std::uint32_t(rate * channels * 2)) + u16(std::uint16_t(channels * 2)) +
                    u16(16) + "data" + u32(std::uint32_t(data.size())) + data;
  writebytes(path, wav);
}

void writepicture(const std::string &path, QColor colour, const char *format) {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(path), format));
}

class VideoExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    gst_init(nullptr, nullptr);
    writepicture(dir.file("red.png"), Qt::red, "PNG");
    writepicture(dir.file("green.jpg"), Qt::green, "JPG");
    writepicture(dir.file("blue.bmp"), Qt::blue, "BMP");
    writewav(dir.file("bell.wav"), 22050, 1, 0.5, 880);
    writewav(dir.file("music.wav"), 48000, 2, 3, 220);
    writebytes(dir.file("broken.wav"), "not a sound at all");
    std::filesystem::copy_file(QUILLANE_SOURCE_DIR "/share/avi.bmp", dir.file("avi.bmp"));
    // A movie of colour bars, 2.5 seconds with a tone; and one without sound.
    runpipeline("videotestsrc num-buffers=30 ! video/x-raw,width=160,height=120,framerate=12/1 "
                "! jpegenc ! avimux name=m ! filesink location=\"" +
                dir.file("clip.avi") +
                "\" audiotestsrc num-buffers=50 samplesperbuffer=480 freq=660 ! "
                "audio/x-raw,format=S16LE,rate=9600,channels=1 ! m.");
    runpipeline("videotestsrc num-buffers=15 ! video/x-raw,width=160,height=120,framerate=15/1 "
                "! jpegenc ! avimux ! filesink location=\"" +
                dir.file("silent.avi") + "\"");
    resettable(t, "1");
    t[0].comment = "0";
    t[0].sound = dir.file("music.wav");
    // Seconds 0-2: red, the music; 2-3: green with the bell; 3-5.5 the
    // movie, for its length rather than its interval; 5.5-7.5: blue.
    set(1, "red.png", "2", "", "赤い絵");
    set(2, "green.jpg", "1", "bell.wav", "");
    t[3].sound = dir.file("clip.avi");
    t[3].interval = "1";
    set(4, "blue.bmp", "2", "", "");
    settings.size = QSize(1280, 720);
    settings.from = 1;
    settings.to = 4;
    settings.seed = 3;
    settings.background = background;
    settings.homedir = dir.path().string() + "/";
  }

  void set(int n, const char *image, const char *interval, const char *sound, const char *comment) {
    gfileb &f = t[std::size_t(n)];
    f.image = dir.file(image);
    f.interval = interval;
    f.sound = *sound ? dir.file(sound) : "";
    f.comment = comment;
  }

  TempDir dir;
  SlideTable t;
  VideoExportSettings settings;
};
} // namespace

namespace {
// Where the colour bars of the test movie stand in a 1280×720 video: the
// 160×120 movie enlarged to 640×480 as the show's movie window shows it, where
// a picture that size stands.
const QRect moviearea(310, 80, 640, 480);

bool showscolourbars(const QImage &frame) {
  const std::vector<QColor> bars = {QColor(230, 230, 230), QColor(230, 230, 0), QColor(0, 230, 230),
                                    QColor(0, 230, 0),     QColor(230, 0, 230), QColor(230, 0, 0),
                                    QColor(0, 0, 230)};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const QPoint p(moviearea.left() + int(moviearea.width() * (i + 0.5) / 7),
                   moviearea.top() + moviearea.height() / 3);
    if (!near(frame.pixelColor(p), bars[i]))
      return false;
  }
  return true;
}
} // namespace

TEST_F(VideoExportTest, WritesBothFormatsAsTheShowPlays) {
  for (const char *name : {"show.mp4", "show.webm"}) {
    SCOPED_TRACE(name);
    settings.output = dir.file(name);
    std::int64_t last = 0;
    const VideoExportResult r = exportvideo(t, settings, [&](std::int64_t frame, std::int64_t) {
      last = frame;
      return true;
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.frames, 225);
    EXPECT_EQ(last, r.frames);
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(r.onepass);

    // The intervals, 5 seconds, and the movie's 2.5.
    const Discovered d = discover(settings.output);
    EXPECT_NEAR(d.seconds, 7.5, 1.0 / videofps);
    EXPECT_EQ(d.videostreams, 1);
    EXPECT_EQ(d.audiostreams, 1);
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);

    // The picture 320×240 stands at (470, 200): centred 10 pixels left of
    // the middle, in the upper four fifths, below the caption bar.
    const Decoded video = decode(settings.output, {0, 55, 92, 150, 200});
    ASSERT_EQ(video.frames.size(), 5u);
    const QImage &first = video.frames.at(0), &red = video.frames.at(55),
                 &blue = video.frames.at(200);
    // At the frame change nothing is revealed yet; the caption line is there.
    EXPECT_TRUE(near(first.pixelColor(630, 320), background));
    EXPECT_TRUE(near(first.pixelColor(1200, 15), Qt::white));
    EXPECT_TRUE(near(first.pixelColor(30, 20), background));
    // Held: the whole picture, the background around it.
    for (const QPoint p : {QPoint(480, 210), QPoint(630, 320), QPoint(780, 430)})
      EXPECT_TRUE(near(red.pixelColor(p), Qt::red)) << p.x() << "," << p.y();
    EXPECT_TRUE(near(red.pixelColor(400, 320), background));
    EXPECT_TRUE(near(red.pixelColor(630, 500), background));
    EXPECT_TRUE(near(blue.pixelColor(630, 320), Qt::blue));
    // The movie plays its colour bars from its start to near its end, on
    // the background.
    for (const int frame : {92, 150}) {
      SCOPED_TRACE(frame);
      const QImage &movie = video.frames.at(frame);
      EXPECT_TRUE(showscolourbars(movie));
      EXPECT_TRUE(near(movie.pixelColor(moviearea.left() - 10, 320), background));
      EXPECT_TRUE(near(movie.pixelColor(moviearea.right() + 10, 320), background));
      EXPECT_TRUE(near(movie.pixelColor(1200, 15), Qt::white));
    }
    EXPECT_FALSE(showscolourbars(blue));

    // Sound where the music, the bell and the movie's tone play: the bell
    // ends half-way through its frame; the movie's sound replaces the bell's
    // repeat and ends with its picture, and the music comes back at the
    // show's next second.
    struct Span {
      int from, to; // tenths of a second, inside the span the sound plays
      bool loud;
    };
    const std::vector<Span> spans = {{1, 19, true},  {21, 24, true},  {26, 28, false},
                                     {31, 54, true}, {56, 64, false}, {66, 74, true}};
    ASSERT_GE(video.peaks.size(), 75u);
    for (const Span &span : spans)
      for (int tenth = span.from; tenth <= span.to; ++tenth) {
        if (span.loud)
          EXPECT_GT(video.peaks[std::size_t(tenth)], 3000) << tenth;
        else
          EXPECT_LT(video.peaks[std::size_t(tenth)], 200) << tenth;
      }
  }
}

// A movie that cannot be played keeps its frame's interval and shows the
// movie picture, said so at the end; the export goes on.
TEST_F(VideoExportTest, AMovieThatCannotBePlayedShowsItsPicture) {
  writebytes(dir.file("broken.avi"), "RIFF but not a movie");
  t[3].sound = dir.file("broken.avi");
  settings.output = dir.file("still.mp4");
  const VideoExportResult r = exportvideo(t, settings);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(r.warnings.size(), 1);
  EXPECT_TRUE(r.warnings[0].contains(QStringLiteral("avi.bmp")));
  EXPECT_TRUE(r.warnings[0].contains(QStringLiteral("broken.avi")));
  EXPECT_NEAR(discover(settings.output).seconds, 6.0, 1.0 / videofps);

  // avi.bmp, 200×150, stands at (530, 245) when it is revealed.
  const Decoded d = decode(settings.output, {118});
  const QImage still = QImage(QString::fromUtf8(QUILLANE_SOURCE_DIR "/share/avi.bmp"))
                           .convertToFormat(QImage::Format_RGB32);
  const QImage shown = d.frames.at(118).copy(530, 245, 200, 150);
  double difference = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const QColor a = still.pixelColor(x, y), b = shown.pixelColor(x, y);
      difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                    std::abs(a.blue() - b.blue());
    }
  EXPECT_LT(difference / (200 * 150 * 3), 12);
}

// Also an endless show: written for one pass, and said so.
TEST_F(VideoExportTest, SilentWhereNoSoundPlays) {
  t[0].comment = "-1";
  t[0].sound.clear();
  t[2].sound = dir.file("broken.wav");
  t[3].sound = dir.file("silent.avi");
  settings.output = dir.file("quiet.mp4");
  const VideoExportResult r = exportvideo(t, settings);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_TRUE(r.onepass);
  EXPECT_NEAR(discover(settings.output).seconds, 6.0, 1.0 / videofps);
  // The undecodable sound is left out and listed; the silent movie plays.
  EXPECT_EQ(r.warnings.size(), 1);
  EXPECT_TRUE(r.warnings.join(QStringLiteral("\n")).contains(QStringLiteral("broken.wav")));
  const Decoded d = decode(settings.output, {});
  ASSERT_GE(d.peaks.size(), 50u);
  for (std::size_t tenth = 0; tenth < 50; ++tenth)
    EXPECT_LT(d.peaks[tenth], 200) << tenth;
}

TEST_F(VideoExportTest, CancelAndFailuresLeaveNoFile) {
  const std::vector<std::string> before = listing(dir.path());
  settings.output = dir.file("cancelled.mp4");
  VideoExportResult r =
      exportvideo(t, settings, [](std::int64_t frame, std::int64_t) { return frame < 10; });
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(listing(dir.path()), before);

  struct Case {
    const char *name;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"a missing folder", dir.file("nowhere/show.mp4")},
      {"an unknown kind", dir.file("show.avi")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    settings.output = c.output;
    r = exportvideo(t, settings);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.cancelled);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(listing(dir.path()), before);
  }
}

// The real thing where this machine lets us mount a small filesystem.
TEST_F(VideoExportTest, AFullDiskLeavesNoFile) {
  const std::string small = dir.file("small");
  std::filesystem::create_directory(small);
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  settings.output = small + "/show.mp4";
  const VideoExportResult r = exportvideo(t, settings);
  const std::vector<std::string> left = listing(small);
  ::umount(small.c_str());
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_TRUE(left.empty());
}

// The pictures' sRGB goes through the BT.709 matrix into the limited range
// the file names, rounded: the file holds each patch's levels, and a player
// that follows the file shows the show's colours.
TEST_F(VideoExportTest, APlayerShowsThePicturesColours) {
  struct Patch {
    QColor colour;
    int y, u, v; // BT.709, limited range
  };
  const std::vector<Patch> patches = {{QColor(128, 128, 128), 126, 128, 128},
                                      {QColor(90, 172, 94), 144, 102, 95},
                                      {QColor(200, 120, 60), 130, 94, 166},
                                      {QColor(70, 90, 190), 96, 174, 115}};
  resettable(t, "1");
  t[0].comment = "0";
  for (std::size_t i = 0; i < patches.size(); ++i) {
    const std::string name = "patch" + std::to_string(i) + ".png";
    writepicture(dir.file(name), patches[i].colour, "PNG");
    set(int(i) + 1, name.c_str(), "1", "", "");
  }
  settings.to = int(patches.size());
  const int width = settings.size.width(), height = settings.size.height();
  const QPoint centre(630, 320); // of the picture
  for (const char *name : {"colours.mp4", "colours.webm"}) {
    SCOPED_TRACE(name);
    settings.output = dir.file(name);
    const VideoExportResult r = exportvideo(t, settings);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    for (std::size_t i = 0; i < patches.size(); ++i) {
      const Patch &p = patches[i];
      SCOPED_TRACE(p.colour.name().toStdString());
      const int held = int(i) * videofps + videofps * 2 / 3; // after its reveal
      const std::string rgb = ffmpegframe(settings.output, held, "rgb24");
      const std::string yuv = ffmpegframe(settings.output, held, "yuv420p");
      ASSERT_EQ(rgb.size(), std::size_t(width * height * 3));
      ASSERT_EQ(yuv.size(), std::size_t(width * height * 3 / 2));
      const auto at = [](const std::string &bytes, std::size_t offset) {
        return int(std::uint8_t(bytes[offset]));
      };
      const std::size_t chroma = std::size_t(centre.y() / 2 * width / 2 + centre.x() / 2);
      EXPECT_NEAR(at(yuv, std::size_t(centre.y() * width + centre.x())), p.y, 1);
      EXPECT_NEAR(at(yuv, std::size_t(width * height) + chroma), p.u, 1);
      EXPECT_NEAR(at(yuv, std::size_t(width * height * 5 / 4) + chroma), p.v, 1);
      const std::size_t pixel = std::size_t(centre.y() * width + centre.x()) * 3;
      EXPECT_NEAR(at(rgb, pixel), p.colour.red(), 3);
      EXPECT_NEAR(at(rgb, pixel + 1), p.colour.green(), 3);
      EXPECT_NEAR(at(rgb, pixel + 2), p.colour.blue(), 3);
    }
  }
}

namespace {
// What a command writes on its standard output and error.
std::string commandoutput(const std::string &command) {
  FILE *pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe)
    return "cannot run " + command;
  std::string bytes;
  char chunk[65536];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
    bytes.append(chunk, got);
  pclose(pipe);
  return bytes;
}
} // namespace

// A player seeking into a held picture, past the key frame cut into it,
// decodes from a key frame: every frame after the seek decodes.
TEST_F(VideoExportTest, APlayerSeeksIntoAHeldPicture) {
  resettable(t, "1");
  t[0].comment = "0";
  set(1, "red.png", "1", "", "");
  set(2, "green.jpg", "1", "", "");
  set(3, "blue.bmp", "1", "", "");
  set(4, "red.png", "1", "", "");
  for (const char *name : {"seek.webm", "seek.mp4"}) {
    SCOPED_TRACE(name);
    settings.output = dir.file(name);
    const VideoExportResult r = exportvideo(t, settings);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    for (const double seconds : {0.5, 1.5, 2.5, 3.5}) {
      SCOPED_TRACE(seconds);
      const std::string seek =
          "ffmpeg -v error -ss " + std::to_string(seconds) + " -i \"" + settings.output + "\" ";
      EXPECT_EQ(commandoutput(seek + "-f null -"), "");
      EXPECT_EQ(commandoutput(seek + "-frames:v 1 -f rawvideo -pix_fmt gray -").size(),
                std::size_t(settings.size.width() * settings.size.height()));
    }
  }
}

TEST_F(VideoExportTest, DecodesTheShowsSoundKinds) {
  // A MIDI file of one note, half a second long.
  const std::string track = std::string("\x00\x90\x3c\x60", 4) +
                            std::string("\x83\x60\x80\x3c\x40", 5) + // 480 ticks later
                            std::string("\x00\xff\x2f\x00", 4);
  std::string midi = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x03\xc0", 14) + "MTrk" +
                     std::string("\x00\x00\x00", 3) + char(track.size()) + track;
  writebytes(dir.file("note.mid"), midi);
  struct Case {
    const char *name;
    std::string path;
    double minseconds, maxseconds; // 0: not decodable
  };
  const std::vector<Case> cases = {
      {"a mono WAV at another rate", dir.file("bell.wav"), 0.49, 0.51},
      {"a stereo WAV", dir.file("music.wav"), 2.99, 3.01},
      {"a MIDI file", dir.file("note.mid"), 0.2, 5},
      {"not a sound", dir.file("broken.wav"), 0, 0},
      {"a movie's sound", dir.file("clip.avi"), 2.49, 2.51},
      {"a movie without sound", dir.file("silent.avi"), 0, 0},
      {"a missing file", dir.file("missing.wav"), 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto pcm = decodesound(c.path);
    if (c.maxseconds == 0) {
      EXPECT_FALSE(pcm);
      continue;
    }
    ASSERT_TRUE(pcm);
    const double seconds = double(pcm->size()) / 2 / videoaudiorate;
    EXPECT_GE(seconds, c.minseconds);
    EXPECT_LE(seconds, c.maxseconds);
    // Heard: the tones, and the note the synthesiser plays.
    int peak = 0;
    for (const std::int16_t v : *pcm)
      peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 300); // the synthesiser plays quietly: silence is 0
  }
}

// The movies of shows made on Windows, one a frame: each codec's picture
// stands where the movie plays and its sound is heard. A movie with a
// stream no decoder knows is told once however many frames play it.
TEST_F(VideoExportTest, WritesTheOldWindowsMovieKinds) {
  struct Case {
    const char *name;
    std::string video, audio; // ffmpeg's encoders
    int broken;               // 0 none, 1 the picture's codec, 2 the sound's
  };
  const std::vector<Case> cases = {
      {"MS Video 1, 8-bit PCM", "msvideo1", "pcm_u8", 0},
      {"Cinepak, 16-bit PCM", "cinepak", "pcm_s16le", 0},
      {"MJPEG, MS ADPCM", "mjpeg", "adpcm_ms", 0},
      {"uncompressed BGR, 16-bit PCM", "rawvideo -pix_fmt bgr24", "pcm_s16le", 0},
      {"a picture codec nobody decodes", "mjpeg", "pcm_s16le", 1},
      {"a sound format nobody decodes", "mjpeg", "adpcm_ms", 2},
      {"the undecodable picture's movie again", "", "", 1},
  };
  resettable(t, "1");
  t[0].comment = "0";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string path = dir.file("movie" + std::to_string(i < 6 ? i : 4) + ".avi");
    if (i < 6)
      writeavi(path, cases[i].video, cases[i].audio);
    if (i < 6 && cases[i].broken)
      breakcodec(path, cases[i].broken == 1);
    t[i + 1].sound = path;
  }
  settings.to = int(cases.size());
  settings.output = dir.file("old.mp4");
  const VideoExportResult r = exportvideo(t, settings);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  const QString folder = QString::fromStdString(dir.path().string());
  EXPECT_EQ(r.warnings,
            QStringList({QStringLiteral("動画 %1/movie5.avi の音 (形式 0x7A7A) は"
                                        "この環境では復号できないため入れませんでした")
                             .arg(folder),
                         QStringLiteral("動画 %1/movie4.avi の映像 (形式 QZXY) は"
                                        "この環境では復号できないため静止画 avi.bmp で表しました")
                             .arg(folder)}));

  // Each movie a second: the middle of each, and its sound throughout.
  std::vector<int> middles;
  for (std::size_t i = 0; i < cases.size(); ++i)
    middles.push_back(int(i) * videofps + videofps / 2);
  const Decoded d = decode(settings.output, middles);
  ASSERT_GE(d.peaks.size(), cases.size() * 10);
  const QColor magenta(255, 0, 255), yellow(255, 255, 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const QImage &frame = d.frames.at(middles[i]);
    // The 160×120 movie enlarged to 640×480 where the colour bars stand
    // above, upright, or avi.bmp in its place.
    for (const QPoint p : {QPoint(moviearea.left() + 10, moviearea.top() + 10),
                           QPoint(moviearea.center().x(), moviearea.top() + 200)})
      EXPECT_EQ(near(frame.pixelColor(p), magenta), cases[i].broken != 1) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(moviearea.center().x(), moviearea.top() + 280),
                           QPoint(moviearea.right() - 10, moviearea.bottom() - 10)})
      EXPECT_EQ(near(frame.pixelColor(p), yellow), cases[i].broken != 1) << p.x() << "," << p.y();
    EXPECT_TRUE(near(frame.pixelColor(moviearea.left() - 10, 320), background));
    for (std::size_t tenth = i * 10 + 2; tenth <= i * 10 + 8; ++tenth) {
      if (cases[i].broken == 2)
        EXPECT_LT(d.peaks[tenth], 200) << tenth;
      else
        EXPECT_GT(d.peaks[tenth], 2000) << tenth;
    }
  }
}
