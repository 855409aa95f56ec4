// Filling a page of the slide list with six 6000×4000 photos laid out as a
// camera writes them (4:2:2, an EXIF thumbnail): cold (nothing cached) and
// warm (a page shown before), against vipsthumbnail making the same six
// thumbnails in the same run; the same with files that also carry a larger
// preview (MPF), as many cameras write; phones' HEICs with and without the
// thumbnail they store; and paging through 999 frames, with the memory it
// took.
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
#include "platform/picture/cache/thumbnailcache.h"
#include "platform/system/appsetup.h"

namespace {
QTemporaryDir &folder() {
  static QTemporaryDir dir;
  return dir;
}

QString photo(int i) {
  return folder().filePath(QStringLiteral("photo%1.jpg").arg(i));
}

QString adobe(int i) {
  return folder().filePath(QStringLiteral("adobe%1.jpg").arg(i));
}

QString withpreview(int i) {
  return folder().filePath(QStringLiteral("preview%1.jpg").arg(i));
}

// Phones' HEICs: 4032×3024 with the 320×240 thumbnail they store, and the
// same without one.
QString heicwiththumbnail(int i) {
  return folder().filePath(QStringLiteral("phone%1.heic").arg(i));
}

QString heicwithout(int i) {
  return folder().filePath(QStringLiteral("bare%1.heic").arg(i));
}

void makeheics() {
  const QString source = folder().filePath(QStringLiteral("phone.png"));
  photoimage(4032, 3024).save(source, "PNG", 90);
  const auto encode = [&](const QStringList &options, QString (*file)(int)) {
    QProcess encoder;
    encoder.setStandardOutputFile(QProcess::nullDevice());
    encoder.start(QStringLiteral("heif-enc"),
                  options + QStringList{QStringLiteral("-q"), QStringLiteral("80"),
                                        QStringLiteral("-o"), file(0), source});
    encoder.waitForFinished(-1);
    for (int i = 1; i < 6; ++i)
      QFile::copy(file(0), file(i));
  };
  encode({QStringLiteral("-t"), QStringLiteral("320")}, heicwiththumbnail);
  encode({}, heicwithout);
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
    writewithprofile(photo(i), adobe(i), adobergbicc());
  }
  QImage small(32, 32, QImage::Format_RGB32);
  small.fill(Qt::gray);
  small.save(home + "blank.bmp", "BMP");
  small.save(home + "avi.bmp", "BMP");
  makeheics();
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

// A cold page of frames 1 to 6 showing the six files file names.
void coldpageof(benchmark::State &state, QString (*file)(int)) {
  for (int n = 1; n <= 6; ++n)
    gfile[static_cast<std::size_t>(n)].image = file(n - 1).toStdString();
  for (auto _ : state) {
    state.PauseTiming();
    list().thumbnails().clear();
    state.ResumeTiming();
    list().loadpage(1);
  }
  for (int n = 1; n <= 6; ++n)
    gfile[static_cast<std::size_t>(n)].image = photo(n - 1).toStdString();
}

// Six camera photos in Adobe RGB: within 1.1× of the same page without profiles.
void ColdPageAdobeRgb(benchmark::State &state) {
  coldpageof(state, adobe);
}
BENCHMARK(ColdPageAdobeRgb)->Unit(benchmark::kMillisecond)->UseRealTime();

void ColdPagePreviews(benchmark::State &state) {
  coldpageof(state, withpreview);
}
BENCHMARK(ColdPagePreviews)->Unit(benchmark::kMillisecond)->UseRealTime();

void ColdPageHeic(benchmark::State &state) {
  coldpageof(state, heicwiththumbnail);
}
BENCHMARK(ColdPageHeic)->Unit(benchmark::kMillisecond)->UseRealTime();

void ColdPageHeicWithoutThumbnails(benchmark::State &state) {
  coldpageof(state, heicwithout);
}
BENCHMARK(ColdPageHeicWithoutThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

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

void VipsthumbnailHeic(benchmark::State &state) {
  vipsthumbnail(state, heicwiththumbnail);
}
BENCHMARK(VipsthumbnailHeic)->UseManualTime()->Unit(benchmark::kMillisecond);

void VipsthumbnailHeicWithoutThumbnails(benchmark::State &state) {
  vipsthumbnail(state, heicwithout);
}
BENCHMARK(VipsthumbnailHeicWithoutThumbnails)->UseManualTime()->Unit(benchmark::kMillisecond);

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
