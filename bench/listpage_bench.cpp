// Filling a page of the slide list with six 6000×4000 photos laid out as a
// camera writes them (4:2:2, an EXIF thumbnail): cold (nothing cached) and
// warm (a page shown before), against vipsthumbnail making the same six
// thumbnails in the same run; the same with files that also carry a larger
// preview (MPF), as many cameras write; and paging through 999 frames, with
// the memory it took.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "../tests/fixtures/camerafile.h"
#include "core/sld0.h"
#include "forms/sld2.h"
#include "photo.h"
#include "platform/appsetup.h"
#include "platform/thumbnailcache.h"

namespace {
QTemporaryDir &folder() {
  static QTemporaryDir dir;
  return dir;
}

QString photo(int i) {
  return folder().filePath(QStringLiteral("photo%1.jpg").arg(i));
}

QString withpreview(int i) {
  return folder().filePath(QStringLiteral("preview%1.jpg").arg(i));
}

// Six photos (each a little different), with and without a 1620×1080
// preview; the program's own pictures; frames 1 to 6.
void prepare() {
  const QString home = folder().path() + '/';
  const QImage image = photoimage(6000, 4000);
  for (int i = 0; i < 6; ++i) {
    camerafile::Parts parts;
    parts.photo = camerafile::encode(image.mirrored(i & 1, i & 2), 92, 2, 1);
    parts.exifthumbnail = camerafile::encode(
        image.scaled(160, 107, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 80);
    camerafile::write(photo(i).toStdString(), camerafile::assemble(parts));
    parts.preview = camerafile::encode(
        image.scaled(1620, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85);
    camerafile::write(withpreview(i).toStdString(), camerafile::assemble(parts));
  }
  QImage small(32, 32, QImage::Format_RGB32);
  small.fill(Qt::gray);
  small.save(home + "blank.bmp", "BMP");
  small.save(home + "avi.bmp", "BMP");
  homedir = home.toStdString();
  resettable(gfile, "3");
  for (int n = 1; n <= 6; ++n)
    gfile[n].image = photo(n - 1).toStdString();
}

TForm2 &list() {
  static TForm2 form;
  return form;
}

void ColdPage(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    list().thumbnails().clear();
    state.ResumeTiming();
    list().loadpage(1);
  }
}
BENCHMARK(ColdPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void ColdPagePreviews(benchmark::State &state) {
  for (int n = 1; n <= 6; ++n)
    gfile[static_cast<std::size_t>(n)].image = withpreview(n - 1).toStdString();
  for (auto _ : state) {
    state.PauseTiming();
    list().thumbnails().clear();
    state.ResumeTiming();
    list().loadpage(1);
  }
  for (int n = 1; n <= 6; ++n)
    gfile[static_cast<std::size_t>(n)].image = photo(n - 1).toStdString();
}
BENCHMARK(ColdPagePreviews)->Unit(benchmark::kMillisecond)->UseRealTime();

void WarmPage(benchmark::State &state) {
  list().loadpage(1);
  for (auto _ : state)
    list().loadpage(1);
}
BENCHMARK(WarmPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same six files in one vipsthumbnail run, to the same box.
void vipsthumbnail(benchmark::State &state, QString (*file)(int)) {
  QStringList args{QStringLiteral("--size"), QStringLiteral("201x151"), QStringLiteral("-o"),
                   folder().filePath(QStringLiteral("vips_%s.jpg"))};
  for (int i = 0; i < 6; ++i)
    args << file(i);
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QProcess vips;
    vips.start(QStringLiteral("vipsthumbnail"), args);
    if (!vips.waitForFinished(-1) || vips.exitCode() != 0) {
      state.SkipWithError("vipsthumbnail failed");
      return;
    }
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
}
void Vipsthumbnail(benchmark::State &state) {
  vipsthumbnail(state, photo);
}
BENCHMARK(Vipsthumbnail)->UseManualTime()->Unit(benchmark::kMillisecond);

void VipsthumbnailPreviews(benchmark::State &state) {
  vipsthumbnail(state, withpreview);
}
BENCHMARK(VipsthumbnailPreviews)->UseManualTime()->Unit(benchmark::kMillisecond);

// 999 frames, each its own path (links to the six photos), paged through
// with the scroll bar's page step as the user would; the cache must stay
// within its budget whatever the table holds.
void PageThrough999(benchmark::State &state) {
  const QString links = folder().filePath(QStringLiteral("links"));
  QDir().mkpath(links);
  for (int n = 1; n <= maxframe; ++n) {
    const QString link = QStringLiteral("%1/f%2.jpg").arg(links).arg(n);
    QFile::link(photo(n % 6), link);
    gfile[static_cast<std::size_t>(n)].image = link.toStdString();
  }
  for (auto _ : state) {
    list().thumbnails().clear();
    for (int top = 1; top <= maxframe - 5; top += 6)
      list().loadpage(top);
    list().loadpage(maxframe - 5);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["cache_MB"] = static_cast<double>(list().thumbnails().bytes()) / 1048576.0;
  state.counters["cached"] = static_cast<double>(list().thumbnails().count());
  for (int n = 7; n <= maxframe; ++n)
    gfile[static_cast<std::size_t>(n)].image.clear();
}
BENCHMARK(PageThrough999)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  returnpicturememory(); // as the program does
  QApplication app(argc, argv);
  prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
