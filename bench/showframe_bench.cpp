// Preparing a show frame from a 6000×4000 photo: fitted to a 1920×1080 or
// 3840×2160 screen (the whole picture, decoded at a DCT scale and smoothly
// shrunk), or with fitting off only the part a 1920×1080 screen can show.
// For comparison, djpeg decodes the whole file in the same run
// (showframe_vs_djpeg.sh prints the ratios).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include "../tests/fixtures/camerafile.h"
#include "photo.h"
#include "platform/picture/colour/showncolours.h"
#include "platform/picture/pictureload.h"

namespace {
// Runs a peer tool quietly: its chatter would break the JSON report.
void runquiet(const QString &program, const QStringList &arguments) {
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, arguments);
  process.waitForFinished(-1);
}

const QString &photo() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.filePath(QStringLiteral("photo.jpg"));
    writephoto(p, 6000, 4000);
    return p;
  }();
  return path;
}

void PrepareShowFrame(benchmark::State &state) {
  const std::string path = photo().toStdString();
  for (auto _ : state)
    benchmark::DoNotOptimize(loadpictureregion(path, QSize(1920, 1080)));
}
BENCHMARK(PrepareShowFrame)->Unit(benchmark::kMillisecond);

// The area below the automatic show's caption bar.
void FittedShowFrame(benchmark::State &state) {
  const std::string path = photo().toStdString();
  const QSize area(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)) - 32);
  for (auto _ : state)
    benchmark::DoNotOptimize(loadshowpicture(path, area, area));
}
BENCHMARK(FittedShowFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The same photo as a camera set to Adobe RGB writes it: its fitted frame
// is converted to sRGB, which is to cost at most a tenth of the decode.
const std::string &adobephoto() {
  static const std::string path = [] {
    const QString p = QFileInfo(photo()).dir().filePath(QStringLiteral("adobe.jpg"));
    writewithprofile(photo(), p, adobergbicc());
    return p.toStdString();
  }();
  return path;
}

void FittedAdobeRgbShowFrame(benchmark::State &state) {
  const QSize area(1920, 1080 - 32);
  for (auto _ : state)
    benchmark::DoNotOptimize(loadshowpicture(adobephoto(), area, area));
}
BENCHMARK(FittedAdobeRgbShowFrame)->Unit(benchmark::kMillisecond);

// The conversion alone, on a fitted frame's pixels.
void ConvertFittedFrame(benchmark::State &state) {
  const QImage frame = photoimage(1620, 1048);
  const QByteArray icc = adobergbicc();
  for (auto _ : state) {
    QImage image = frame.copy();
    showincolour(image, icc);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(ConvertFittedFrame)->Unit(benchmark::kMillisecond);

// A phone's portrait: the same photo stored on its side, with the EXIF turn.
const std::string &turnedphoto() {
  static const std::string path = [] {
    QFile file(photo());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    camerafile::Parts parts;
    parts.photo.assign(bytes.begin(), bytes.end());
    parts.orientation = 6;
    const std::string p =
        QFileInfo(photo()).dir().filePath(QStringLiteral("turned.jpg")).toStdString();
    camerafile::write(p, camerafile::assemble(parts));
    return p;
  }();
  return path;
}

void FittedTurnedShowFrame(benchmark::State &state) {
  const QSize area(1920, 1080 - 32);
  for (auto _ : state)
    benchmark::DoNotOptimize(loadshowpicture(turnedphoto(), area, area));
}
BENCHMARK(FittedTurnedShowFrame)->Unit(benchmark::kMillisecond);

void FullDecode(benchmark::State &state) {
  const std::string path = photo().toStdString();
  for (auto _ : state)
    benchmark::DoNotOptimize(loadpicture(path));
}
BENCHMARK(FullDecode)->Unit(benchmark::kMillisecond);

// The editor's cold step: the photo as its 750×351 part-mode box shows it.
void EditorStep(benchmark::State &state) {
  const std::string path = photo().toStdString();
  for (auto _ : state)
    benchmark::DoNotOptimize(loadshowpicture(path, QSize(750, 351), QSize(750, 351)));
}
BENCHMARK(EditorStep)->Unit(benchmark::kMillisecond);

// djpeg writing to /dev/null: the whole file (scale 1), or at 1/8 of its
// size, libjpeg-turbo's own tool.
void Djpeg(benchmark::State &state) {
  const QString path = photo();
  QStringList arguments = {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path};
  if (state.range(0) > 1)
    arguments = QStringList{QStringLiteral("-scale"), QStringLiteral("1/%1").arg(state.range(0))} +
                arguments;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    runquiet(QStringLiteral("djpeg"), arguments);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}
BENCHMARK(Djpeg)->Arg(1)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// A phone's 12-MP HEIC, made from a photo by libheif's own encoder.
const QString &heic() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString jpeg = dir.filePath(QStringLiteral("phone.jpg"));
    const QString p = dir.filePath(QStringLiteral("phone.heic"));
    writephoto(jpeg, 4000, 3000);
    runquiet(QStringLiteral("heif-enc"),
             {QStringLiteral("-q"), QStringLiteral("80"), QStringLiteral("-o"), p, jpeg});
    return p;
  }();
  return path;
}

void HeicDecode(benchmark::State &state) {
  const std::string path = heic().toStdString();
  for (auto _ : state)
    benchmark::DoNotOptimize(loadpicture(path));
}
BENCHMARK(HeicDecode)->Unit(benchmark::kMillisecond);

// heif-convert to raw YUV frames (y4m) in memory-backed /dev/shm: libheif's
// own tool, with the least output work it offers.
void HeifConvert(benchmark::State &state) {
  const QString path = heic();
  const QString out = QStringLiteral("/dev/shm/quillane-bench-%1.y4m").arg(getpid());
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    runquiet(QStringLiteral("heif-convert"), {path, out});
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
  QFile::remove(out);
}
BENCHMARK(HeifConvert)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
