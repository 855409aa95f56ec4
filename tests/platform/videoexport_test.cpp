// The video export end to end: a short show written as MP4 and WebM by the
// real GStreamer, then read back with its discoverer and a decoder.
#include "platform/videoexport.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include "../core/tempdir.h"

namespace {
const QColor background(0, 128, 128); // teal: neither the pictures nor the caption line

// A WAV file of a sine (or silence for frequency 0).
void writewav(const std::string &path, int rate, int channels, double seconds, double frequency) {
  // The product is cut to whole frames: half a second at 22050 Hz gives 11025.
  const int frames = int(rate * seconds);
  std::string data;
  for (int i = 0; i < frames; ++i) {
    // The peak of 12000 stays well below the 16-bit limit of 32767, so nothing clips, and well
    // above the 3000 that the tests take as audible.
    const auto v =
        std::int16_t(frequency > 0 ? 12000 * std::sin(2 * M_PI * frequency * i / rate) : 0);
    // Channels are interleaved and carry the same value, so mixing down to mono later keeps the
    // level.
    for (int c = 0; c < channels; ++c)
      data.append(reinterpret_cast<const char *>(&v), 2);
  }
  // These two copy a number's bytes in the machine's own order; RIFF expects the low byte first.
  const auto u32 = [](std::uint32_t x) { return std::string(reinterpret_cast<char *>(&x), 4); };
  const auto u16 = [](std::uint16_t x) { return std::string(reinterpret_cast<char *>(&x), 2); };
  // The size after RIFF counts everything behind it: 4 bytes of WAVE, 24 of the fmt chunk and 8 of
  // the data header make 36, plus the samples. Half a second of mono at 22050 Hz has 22050 data
  // bytes, so the field holds 22086.
  std::string wav = "RIFF" + u32(std::uint32_t(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) +
                    u16(std::uint16_t(channels)) + u32(std::uint32_t(rate)) +
                    u32(std::uint32_t(rate * channels * 2)) + u16(std::uint16_t(channels * 2)) +
                    u16(16) + "data" + u32(std::uint32_t(data.size())) + data;
  writebytes(path, wav);
}

// A failed ASSERT returns from this helper only; the caller carries on with the test already
// marked as failed.
void writepicture(const std::string &path, QColor colour, const char *format) {
  QImage image(320, 240, QImage::Format_RGB32);
  image.fill(colour);
  ASSERT_TRUE(image.save(QString::fromStdString(path), format));
}

// Blocks until the pipeline has finished, so the file it writes is complete when this returns. It
// returns void because gtest's ASSERT macros need that.
void runpipeline(const std::string &text) {
  GError *error = nullptr;
  GstElement *p = gst_parse_launch(text.c_str(), &error);
  ASSERT_EQ(error, nullptr) << error->message;
  gst_element_set_state(p, GST_STATE_PLAYING);
  GstBus *bus = gst_element_get_bus(p);
  // Other messages are dropped while waiting. After ten seconds the result is null, which the next
  // check reports.
  GstMessage *m = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND,
                                             GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GST_MESSAGE_TYPE(m), GST_MESSAGE_EOS);
  gst_message_unref(m);
  gst_object_unref(bus);
  // GStreamer wants an element stopped in the NULL state before its last reference goes.
  gst_element_set_state(p, GST_STATE_NULL);
  gst_object_unref(p);
}

struct Discovered {
  double seconds = 0;
  int width = 0, height = 0;
  int audiostreams = 0, videostreams = 0;
};

// Returns a value, so it cannot use ASSERT: a failure is recorded with ADD_FAILURE and the zeroed
// result then fails the caller's checks too.
Discovered discover(const std::string &path) {
  Discovered d;
  GError *error = nullptr;
  GstDiscoverer *discoverer = gst_discoverer_new(10 * GST_SECOND, &error);
  // The discoverer takes a URI, not a plain path.
  gchar *uri = gst_filename_to_uri(path.c_str(), nullptr);
  GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri, &error);
  g_free(uri);
  if (!info) {
    ADD_FAILURE() << (error ? error->message : "no information");
    g_clear_error(&error);
    gst_object_unref(discoverer);
    return d;
  }
  // Durations are in nanoseconds. Converting to double before dividing keeps the fraction that the
  // one-frame tolerance depends on.
  d.seconds = double(gst_discoverer_info_get_duration(info)) / GST_SECOND;
  GList *videos = gst_discoverer_info_get_video_streams(info);
  GList *audios = gst_discoverer_info_get_audio_streams(info);
  d.videostreams = int(g_list_length(videos));
  d.audiostreams = int(g_list_length(audios));
  // The size comes from the first video stream; without one it stays 0 by 0.
  if (videos) {
    auto *v = GST_DISCOVERER_VIDEO_INFO(videos->data);
    d.width = int(gst_discoverer_video_info_get_width(v));
    d.height = int(gst_discoverer_video_info_get_height(v));
  }
  gst_discoverer_stream_info_list_free(videos);
  gst_discoverer_stream_info_list_free(audios);
  gst_discoverer_info_unref(info);
  g_clear_error(&error);
  gst_object_unref(discoverer);
  return d;
}

// The decoded video frames at the given times, and the loudest sample of
// each second of the sound.
struct Decoded {
  // A wanted number past the end of the stream has no entry, so check the size before using at().
  std::map<int, QImage> frames; // by video frame number
  std::vector<int> peaks;       // per second
};

// Plays the file through one pipeline with two appsinks, "v" for pictures and "a" for sound, and
// empties both in turn on this thread until each reports its end. The file is expected to hold
// both streams.
Decoded decode(const std::string &path, const std::vector<int> &wanted) {
  Decoded d;
  // Each queue gives its branch a thread of its own. With sync=false the samples arrive as fast as
  // they are decoded, not at playing speed. BGRx has the byte layout of Format_RGB32 on a
  // little-endian machine, so frames need no further conversion.
  const std::string text = "filesrc location=\"" + path +
                           "\" ! decodebin name=d d. ! queue ! videoconvert ! "
                           "video/x-raw,format=BGRx ! appsink name=v sync=false "
                           "d. ! queue ! audioconvert ! audio/x-raw,format=S16LE,channels=1,"
                           "rate=48000 ! appsink name=a sync=false";
  GstElement *p = gst_parse_launch(text.c_str(), nullptr);
  // The lookup by name returns a new reference, hence the separate unrefs of both sinks at the
  // end.
  GstElement *video = gst_bin_get_by_name(GST_BIN(p), "v");
  GstElement *audio = gst_bin_get_by_name(GST_BIN(p), "a");
  gst_element_set_state(p, GST_STATE_PLAYING);
  bool videoeos = false, audioeos = false;
  std::int64_t audiosample = 0;
  int videoframe = 0;
  while (!videoeos || !audioeos) {
    if (!videoeos) {
      if (GstSample *s = gst_app_sink_try_pull_sample(GST_APP_SINK(video), GST_MSECOND * 10)) {
        GstBuffer *b = gst_sample_get_buffer(s);
        // Counted for unwanted frames too, so the number is the position in the stream, starting
        // at 0.
        const int frame = videoframe++; // in display order
        if (std::find(wanted.begin(), wanted.end(), frame) != wanted.end()) {
          GstStructure *st = gst_caps_get_structure(gst_sample_get_caps(s), 0);
          int w = 0, h = 0;
          gst_structure_get_int(st, "width", &w);
          gst_structure_get_int(st, "height", &h);
          GstMapInfo map;
          gst_buffer_map(b, &map, GST_MAP_READ);
          // The QImage only borrows the mapped buffer, so copy() has to come before the unmap.
          // Four bytes a pixel leave no padding between rows, which makes the stride w * 4.
          d.frames[frame] = QImage(map.data, w, h, w * 4, QImage::Format_RGB32).copy();
          gst_buffer_unmap(b, &map);
        }
        gst_sample_unref(s);
      } else {
        // A null sample means either that 10 ms passed without one or that the stream ended; only
        // the second may stop the pulling.
        videoeos = gst_app_sink_is_eos(GST_APP_SINK(video));
      }
    }
    if (!audioeos) {
      if (GstSample *s = gst_app_sink_try_pull_sample(GST_APP_SINK(audio), GST_MSECOND * 10)) {
        GstBuffer *b = gst_sample_get_buffer(s);
        GstMapInfo map;
        gst_buffer_map(b, &map, GST_MAP_READ);
        const auto *v = reinterpret_cast<const std::int16_t *>(map.data);
        // The sample counter runs on across buffers, since a buffer can begin or end anywhere
        // within a second.
        for (std::size_t i = 0; i < map.size / 2; ++i, ++audiosample) {
          // Sample 47999 still belongs to second 0, and sample 48000 opens second 1.
          const auto second = std::size_t(audiosample / 48000);
          // The list grows only when a sample arrives, so its length is the number of seconds
          // begun, a partial last one included.
          if (d.peaks.size() <= second)
            d.peaks.resize(second + 1, 0);
          d.peaks[second] = std::max(d.peaks[second], std::abs(int(v[i])));
        }
        gst_buffer_unmap(b, &map);
        gst_sample_unref(s);
      } else {
        audioeos = gst_app_sink_is_eos(GST_APP_SINK(audio));
      }
    }
  }
  gst_element_set_state(p, GST_STATE_NULL);
  gst_object_unref(video);
  gst_object_unref(audio);
  gst_object_unref(p);
  return d;
}

// Lossy coding shifts colours a little, so each channel may differ by up to 39. The colours
// compared stay far apart: teal and pure green differ by 127 in green and 128 in blue.
bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
         std::abs(a.blue() - b.blue()) < 40;
}

// gtest builds a new fixture for each test, so tests may alter the table and the settings freely.
class VideoExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    gst_init(nullptr, nullptr);
    writepicture(dir.file("red.png"), Qt::red, "PNG");
    writepicture(dir.file("green.jpg"), Qt::green, "JPG");
    writepicture(dir.file("blue.bmp"), Qt::blue, "BMP");
    writewav(dir.file("bell.wav"), 22050, 1, 0.5, 880);
    // Three seconds long, which sets where the first test expects the sound to stop.
    writewav(dir.file("music.wav"), 48000, 2, 3, 220);
    writebytes(dir.file("broken.wav"), "not a sound at all");
    std::filesystem::copy_file(QUILLANE_SOURCE_DIR "/share/avi.bmp", dir.file("avi.bmp"));
    // Fifteen frames at 15 a second make a one-second movie with no sound track.
    runpipeline("videotestsrc num-buffers=15 ! video/x-raw,width=160,height=120,framerate=15/1 "
                "! jpegenc ! avimux ! filesink location=\"" +
                dir.file("clip.avi") + "\"");
    resettable(t, "1");
    t[0].comment = "0";
    t[0].sound = dir.file("music.wav");
    // Seconds 0-2: red, the music; 2-3: green with the bell; 3-4 the movie
    // frame; 4-6: blue.
    set(1, "red.png", "2", "", "赤い絵");
    set(2, "green.jpg", "1", "bell.wav", "");
    // Filled in directly because set() would also assign a picture; here the movie stands in the
    // sound field.
    t[3].sound = dir.file("clip.avi");
    t[3].interval = "1";
    set(4, "blue.bmp", "2", "", "");
    settings.size = QSize(1280, 720);
    // Frames 1 to 4 last 2 + 1 + 1 + 2 = 6 seconds, the length the tests count on.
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
    // No sound must stay an empty string and not become a path inside the directory.
    f.sound = *sound ? dir.file(sound) : "";
    f.comment = comment;
  }

  TempDir dir;
  SlideTable t;
  VideoExportSettings settings;
};
} // namespace

TEST_F(VideoExportTest, WritesBothFormatsAsTheShowPlays) {
  for (const char *name : {"show.mp4", "show.webm"}) {
    SCOPED_TRACE(name);
    settings.output = dir.file(name);
    std::int64_t last = 0;
    // Returning true lets the export go on; the last number reported has to equal the total.
    const VideoExportResult r = exportvideo(t, settings, [&](std::int64_t frame, std::int64_t) {
      last = frame;
      return true;
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.frames, 6 * videofps);
    EXPECT_EQ(last, r.frames);
    // The movie frame is drawn as its picture, and said so.
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].contains(QStringLiteral("avi.bmp")));

    const Discovered d = discover(settings.output);
    // The container may round the length, but by no more than one video frame.
    EXPECT_NEAR(d.seconds, 6.0, 1.0 / videofps);
    EXPECT_EQ(d.videostreams, 1);
    EXPECT_EQ(d.audiostreams, 1);
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);

    // The picture 320×240 stands at (470, 200): centred 10 pixels left of
    // the middle, in the upper four fifths, below the caption bar.
    const Decoded video = decode(settings.output, {0, 55, 170});
    ASSERT_EQ(video.frames.size(), 3u);
    const QImage &first = video.frames.at(0), &red = video.frames.at(55),
                 &blue = video.frames.at(170);
    // At the frame change nothing is revealed yet; the caption line is there.
    EXPECT_TRUE(near(first.pixelColor(630, 320), background));
    EXPECT_TRUE(near(first.pixelColor(1200, 15), Qt::white));
    EXPECT_TRUE(near(first.pixelColor(30, 20), background));
    // Held: the whole picture, the background around it.
    for (const QPoint p : {QPoint(480, 210), QPoint(630, 320), QPoint(780, 430)})
      EXPECT_TRUE(near(red.pixelColor(p), Qt::red)) << p.x() << "," << p.y();
    // The picture covers x 470 to 789 and y 200 to 439, so these two points lie left of it and
    // below it, while the three before are its centre and two near opposite corners.
    EXPECT_TRUE(near(red.pixelColor(400, 320), background));
    EXPECT_TRUE(near(red.pixelColor(630, 500), background));
    EXPECT_TRUE(near(blue.pixelColor(630, 320), Qt::blue));

    // Sound where the music and the bell play; the silent movie closed the
    // player, so the rest is quiet until a frame's sound would play again.
    ASSERT_GE(video.peaks.size(), 6u);
    // Only the show's own six seconds are checked; the decoded sound may run slightly over into a
    // seventh.
    for (std::size_t second = 0; second < 6; ++second) {
      if (second < 3)
        EXPECT_GT(video.peaks[second], 3000) << second;
      else
        EXPECT_LT(video.peaks[second], 200) << second;
    }
  }
}

TEST_F(VideoExportTest, SilentWhereNoSoundPlays) {
  // With the music gone and the bell replaced, the only other sound entry is the movie, which has
  // no sound track.
  t[0].sound.clear();
  t[2].sound = dir.file("broken.wav");
  settings.output = dir.file("quiet.mp4");
  const VideoExportResult r = exportvideo(t, settings);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // The undecodable sound is left out and listed.
  EXPECT_TRUE(r.warnings.join(QStringLiteral("\n")).contains(QStringLiteral("broken.wav")));
  // No pictures are asked for; the video is still drained so that the pipeline can reach its end.
  const Decoded d = decode(settings.output, {});
  ASSERT_GE(d.peaks.size(), 5u);
  for (std::size_t second = 0; second < 5; ++second)
    EXPECT_LT(d.peaks[second], 200) << second;
}

TEST_F(VideoExportTest, CancelAndFailuresLeaveNoFile) {
  // Taken after SetUp, so it holds the input files: an equal listing later shows that nothing was
  // left behind and no input was lost.
  const std::vector<std::string> before = listing(dir.path());
  settings.output = dir.file("cancelled.mp4");
  // The callback refuses from frame 10 on, early in the show, when the export is already under
  // way.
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
    // A failure must be told apart from the user's cancelling, and must bring a message.
    EXPECT_FALSE(r.cancelled);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(listing(dir.path()), before);
  }
}

// The real thing where this machine lets us mount a small filesystem.
TEST_F(VideoExportTest, AFullDiskLeavesNoFile) {
  const std::string small = dir.file("small");
  std::filesystem::create_directory(small);
  // Mounting usually needs privileges, so a refusal skips the test. The 64 KiB are meant to run
  // out during the export.
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small filesystem here";
  settings.output = small + "/show.mp4";
  const VideoExportResult r = exportvideo(t, settings);
  // List before unmounting: afterwards the path shows the empty folder underneath, and the check
  // would pass whatever the export left. No ASSERT may stand between mount and unmount, as its
  // early return would leave the filesystem mounted.
  const std::vector<std::string> left = listing(small);
  ::umount(small.c_str());
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_TRUE(left.empty());
}

TEST_F(VideoExportTest, DecodesTheShowsSoundKinds) {
  // A MIDI file of one note, half a second long.
  const std::string track = std::string("\x00\x90\x3c\x60", 4) +
                            std::string("\x83\x60\x80\x3c\x40", 5) + // 480 ticks later
                            std::string("\x00\xff\x2f\x00", 4);
  // The explicit lengths matter because the literals contain zero bytes, at which a plain C string
  // would end. The track length is a four-byte number, high byte first: three zeros and the size,
  // here 4 + 5 + 4 = 13.
  std::string midi = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x03\xc0", 14) + "MTrk" +
                     std::string("\x00\x00\x00", 3) + char(track.size()) + track;
  writebytes(dir.file("note.mid"), midi);
  struct Case {
    const char *name;
    std::string path;
    // The WAV lengths are held to within 10 ms; the MIDI range is wide because a synthesiser may
    // let the note ring on.
    double minseconds, maxseconds; // 0: not decodable
  };
  const std::vector<Case> cases = {
      {"a mono WAV at another rate", dir.file("bell.wav"), 0.49, 0.51},
      {"a stereo WAV", dir.file("music.wav"), 2.99, 3.01},
      {"a MIDI file", dir.file("note.mid"), 0.2, 5},
      {"not a sound", dir.file("broken.wav"), 0, 0},
      {"a movie without sound", dir.file("clip.avi"), 0, 0},
      {"a missing file", dir.file("missing.wav"), 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto pcm = decodesound(c.path);
    if (c.maxseconds == 0) {
      EXPECT_FALSE(pcm);
      // Skips the length check, which needs a decoded sound to read.
      continue;
    }
    ASSERT_TRUE(pcm);
    // The samples are interleaved stereo, so the count is halved before dividing by the rate.
    const double seconds = double(pcm->size()) / 2 / videoaudiorate;
    EXPECT_GE(seconds, c.minseconds);
    EXPECT_LE(seconds, c.maxseconds);
  }
}
