// The video export's speed and memory: a show of twelve photos, 24 and 50
// megapixels in turn (each shown 5 seconds, a WAV music under it), written
// at 1920×1080 as MP4 or WebM. Prints the video's length over the time it
// took (above 1 is faster than real time), the peak resident memory and the
// file's size.
// With a fourth argument, the video is kept in that folder beside held0.png
// and held1.png, the frames the export paints while the first two photos
// are held, for comparing the video's frames with (bench/videoexport_vs_x264.sh).
// Usage: videoexport_bench [seconds=60] [mp4|webm] [photo folder, kept between runs] [keep folder]
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>

#include "core/fit.h"
#include "core/show/reveal.h"
#include "core/sld0.h"
#include "photo.h"
#include "platform/export/videoexport.h"
#include "platform/picture/pictureload.h"

namespace {
constexpr int photocount = 12;

// Writes a 44-byte header, then 16-bit stereo samples. Numbers go out in the host's byte order,
// and RIFF wants little-endian, so the host must be little-endian too.
void writemusic(const std::string &path, int seconds) {
  const int rate = 44100, frames = rate * seconds;
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](std::uint32_t x) { out.write(reinterpret_cast<char *>(&x), 4); };
  const auto u16 = [&](std::uint16_t x) { out.write(reinterpret_cast<char *>(&x), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus 4 bytes per sample
  // pair. For 20 seconds that is 882000 * 4 + 36 = 3528036.
  u32(std::uint32_t(36 + frames * 4));
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(2);
  u32(rate);
  u32(rate * 4);
  u16(4);
  u16(16);
  out << "data";
  u32(std::uint32_t(frames * 4));
  for (int i = 0; i < frames; ++i) {
    const auto v = std::int16_t(8000 * std::sin(2 * M_PI * 330.0 * i / rate));
    u16(std::uint16_t(v));
    u16(std::uint16_t(v));
  }
}

long peakkilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Photo i of the show: 6000×4000 (24 MP) and 8688×5792 (50 MP) in turn.
std::string photopath(const std::string &folder, int i) {
  return folder + "photo" + std::to_string(i) + ".jpg";
}

void makephotos(const std::string &folder) {
  for (int i = 0; i < photocount; ++i) {
    const std::string path = photopath(folder, i);
    if (QFileInfo::exists(QString::fromStdString(path)))
      continue;
    std::fprintf(stderr, "making photo %d of %d...\n", i + 1, photocount);
    const bool large = i % 2 == 1;
    writephoto(QString::fromStdString(path), large ? 8688 : 6000, large ? 5792 : 4000);
  }
}
// The frame the export shows while photo path is held: the white background
// and caption bar (no caption), the photo fitted below the bar.
QImage heldframe(const std::string &path, QSize size) {
  constexpr int topoffset = 32;
  const FitSize area = showarea(size.width(), size.height(), topoffset);
  const PictureRegion r = loadshowpicture(path, size, QSize(area.width, area.height));
  QImage frame(size, QImage::Format_RGB32);
  frame.fill(Qt::white);
  const Offsets at =
      revealoffsets(size.width(), size.height(), r.image.width(), r.image.height(), topoffset);
  QPainter(&frame).drawImage(at.a, at.b, r.image);
  return frame;
}
} // namespace

int main(int argc, char *argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
  const std::string kind = argc > 2 ? argv[2] : "mp4";

  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  std::string photos = folder;
  if (argc > 3) {
    QDir().mkpath(QString::fromLocal8Bit(argv[3]));
    photos = std::string(argv[3]) + "/";
  }
  makephotos(photos);
  writemusic(folder + "music.wav", 20);

  SlideTable t;
  resettable(t, "5");
  t[0].sound = folder + "music.wav";
  const int frames = seconds / 5;
  for (int n = 1; n <= frames; ++n)
    t[std::size_t(n)].image = photopath(photos, (n - 1) % photocount);
  const std::string keep = argc > 4 ? std::string(argv[4]) + "/" : "";
  VideoExportSettings settings;
  settings.output = (keep.empty() ? folder : keep) + "show." + kind;
  settings.from = 1;
  settings.to = frames;
  settings.seed = 1;
  settings.homedir = folder;

  const long before = peakkilobytes();
  QElapsedTimer clock;
  clock.start();
  const VideoExportResult r = exportvideo(t, settings);
  const double took = clock.elapsed() / 1000.0;
  if (!r.ok) {
    std::fprintf(stderr, "failed: %s\n", r.error.toUtf8().constData());
    return 1;
  }
  const double length = double(r.frames) / videofps;
  const double megabytes = double(QFileInfo(QString::fromStdString(settings.output)).size()) / 1e6;
  std::printf("%s 1920x1080: %.0f s of video in %.2f s: %.2fx real time; peak memory %ld MB "
              "(%ld MB before the export); file %.1f MB\n",
              kind.c_str(), length, took, length / took, peakkilobytes() / 1024, before / 1024,
              megabytes);
  if (!keep.empty())
    for (int i = 0; i < 2; ++i)
      heldframe(photopath(photos, i), settings.size)
          .save(QString::fromStdString(keep + "held" + std::to_string(i) + ".png"));
  return 0;
}
