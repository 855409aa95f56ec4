// The exported video against the show's own drawing: both draw with the
// show's painter, the window through its RevealScreen and the video through
// its frame canvas. The window, given the same picture and pattern, ticked
// as often as the video's time allows, must draw what the decoded video
// frame shows.
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "../core/tempdir.h"
#include "../platform/export/videodecode.h"
#include "core/show/reveal.h"
#include "core/show/showtimeline.h"
#include "core/show/transition.h"
#include "platform/export/videoexport.h"
#include "platform/picture/pictureload.h"
#include "platform/widgets/formstyle.h"
#include "platform/widgets/revealscreen.h"

namespace {
constexpr int topoffset = 32;
const QSize screensize(1280, 720);

// Warm colours that change from tile to tile, far from the teal background:
// a tile in the wrong place or a tile too many shows.
QImage testpicture() {
  QImage image(400, 288, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixelColor(x, y, QColor(255, (x * 255) / image.width(), (y * 200) / image.height()));
  return image;
}

// The tiles the pattern has revealed after each tick, until it ends.
std::vector<std::size_t> revealedtiles(QSize picture, int pattern) {
  Reveal reveal;
  reveal.start(picture.width(), picture.height(), pattern);
  std::vector<Tile> tiles;
  std::vector<std::size_t> revealed = {0};
  while (reveal.effect() != Reveal::none) {
    reveal.step(tiles);
    revealed.push_back(tiles.size());
  }
  return revealed;
}

// The reveal clock ticks every 10 ms of video time.
int ticksat(int videoframe) {
  return videoframe * 100 / videofps;
}

// What the show window holds after ticks of the reveal clock.
QImage showdrawing(const std::string &picture, int pattern, int ticks) {
  QWidget window;
  window.resize(screensize);
  RevealScreen screen(&window);
  screen.create();
  screen.resized();
  screen.fill();
  screen.prepare(loadshowpicture(picture, screen.limit(), screen.fitarea(topoffset)), topoffset,
                 pattern);
  for (int i = 0; i < ticks; ++i)
    screen.tick(topoffset);
  return screen.screen().copy();
}

// The mean difference of the two pictures' channels below the caption bar,
// which the show draws with its widgets rather than in the reveal.
double meandifference(const QImage &a, const QImage &b) {
  double sum = 0;
  long count = 0;
  for (int y = 48; y < screensize.height(); y += 2)
    for (int x = 0; x < screensize.width(); x += 2) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
             std::abs(p.blue() - q.blue());
      count += 3;
    }
  return sum / double(count);
}
} // namespace

TEST(ExportReveal, VideoFramesMatchTheShowsDrawing) {
  gst_init(nullptr, nullptr);
  TempDir dir;
  const std::string picture = dir.file("warm.png");
  ASSERT_TRUE(testpicture().save(QString::fromStdString(picture)));
  bgcolor = 0x808000; // teal, 0x00BBGGRR
  SlideTable t;
  resettable(t, "3");
  t[0].comment = "0";
  t[1].image = picture;

  for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    // The pattern the video reveals the picture by, from the same seed.
    const auto none = [](const std::string &) { return std::optional<std::int64_t>(); };
    const int pattern = planshow(t, 1, 1, none, none, videoaudiorate, seed).frames.at(0).pattern;
    SCOPED_TRACE(pattern);
    VideoExportSettings settings;
    settings.output = dir.file("reveal" + std::to_string(seed) + ".mp4");
    settings.size = screensize;
    settings.seed = seed;
    settings.background = bgcolour();
    settings.homedir = dir.path().string() + "/";
    const VideoExportResult r = exportvideo(t, settings);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    // The first video frame with half the tiles revealed, and the picture
    // held after the reveal.
    const std::vector<std::size_t> revealed = revealedtiles(testpicture().size(), pattern);
    const int total = int(revealed.size()) - 1;
    const std::size_t all = revealed.back();
    int halfway = 1;
    while (revealed[std::size_t(std::min(ticksat(halfway), total))] < all / 2)
      ++halfway;
    const int ticks = ticksat(halfway), held = 2 * videofps;
    ASSERT_LT(revealed[std::size_t(ticks)], all);
    ASSERT_LT(revealed[std::size_t(ticksat(halfway - 1))], revealed[std::size_t(ticks)]);
    const Decoded video = decode(settings.output, {halfway, held});
    ASSERT_EQ(video.frames.size(), 2u);

    // The codec's error, a few levels in 255 on average.
    const QImage &frame = video.frames.at(halfway);
    const double same = meandifference(frame, showdrawing(picture, pattern, ticks));
    EXPECT_LT(same, 5.0);
    EXPECT_LT(meandifference(video.frames.at(held), showdrawing(picture, pattern, total)), 5.0);
    // The comparison tells a wrong pattern or a wrong tile count apart.
    for (const int other : {1, 2, 3}) {
      if (other != pattern) {
        EXPECT_GT(meandifference(frame, showdrawing(picture, other, ticks)), same + 3)
            << "pattern " << other;
      }
    }
    for (const int wrong : {ticksat(halfway - 1), total})
      EXPECT_GT(meandifference(frame, showdrawing(picture, pattern, wrong)), same + 2)
          << wrong << " ticks";
  }
}

namespace {
// Cool colours, wider and lower than the warm picture: the dissolve covers
// both places.
QImage coolpicture() {
  QImage image(600, 200, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixelColor(x, y, QColor(0, (y * 255) / image.height(), 255 - (x * 200) / 600));
  return image;
}

// What the show window holds ms into the crossfade from the first picture,
// shown whole, to the second.
QImage crossfadedrawing(const std::string &first, const std::string &second, qint64 ms) {
  QWidget window;
  window.resize(screensize);
  RevealScreen screen(&window);
  screen.create();
  screen.resized();
  screen.fill();
  const auto load = [&](const std::string &path) {
    return loadshowpicture(path, screen.limit(), screen.fitarea(topoffset));
  };
  screen.change(load(first), topoffset, effectplan(Transition::crossfade, 3000));
  screen.effectat(3000);
  screen.change(load(second), topoffset, effectplan(Transition::crossfade, 3000));
  screen.effectat(ms);
  return screen.screen().copy();
}
} // namespace

// Half-way through a crossfade the video shows what the window shows at
// the same moment, told apart from a quarter and three quarters of the way.
TEST(ExportReveal, AVideoFrameHalfWayThroughACrossfadeMatchesTheWindow) {
  gst_init(nullptr, nullptr);
  TempDir dir;
  const std::string warm = dir.file("warm.png"), cool = dir.file("cool.png");
  ASSERT_TRUE(testpicture().save(QString::fromStdString(warm)));
  ASSERT_TRUE(coolpicture().save(QString::fromStdString(cool)));
  bgcolor = 0x808000;
  SlideTable t;
  resettable(t, "3");
  t[0].comment = "0";
  t[1].image = warm;
  t[2].image = cool;
  for (const int fps : {30, 60}) {
    SCOPED_TRACE(fps);
    VideoExportSettings settings;
    settings.output = dir.file("fade" + std::to_string(fps) + ".mp4");
    settings.size = screensize;
    settings.fps = fps;
    settings.to = 2;
    settings.transition = Transition::crossfade;
    settings.seed = 1;
    settings.background = bgcolour();
    settings.homedir = dir.path().string() + "/";
    const VideoExportResult r = exportvideo(t, settings);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.frames, 6 * fps);
    // The second frame begins at 3 s; its fade lasts a second.
    const int halfway = 3 * fps + fps / 2;
    const Decoded video = decode(settings.output, {halfway}, fps);
    ASSERT_EQ(video.frames.size(), 1u);
    const QImage &frame = video.frames.at(halfway);
    const double same = meandifference(frame, crossfadedrawing(warm, cool, 500));
    EXPECT_LT(same, 5.0);
    for (const qint64 wrong : {250, 750})
      EXPECT_GT(meandifference(frame, crossfadedrawing(warm, cool, wrong)), same + 2)
          << wrong << " ms";
  }
  bgcolor = 0xFFFFFF;
}
