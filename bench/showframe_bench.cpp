// Preparing a show frame from a 6000×4000 photo: fitted to a 1920×1080 or
// 3840×2160 screen (the whole picture, decoded at a DCT scale and smoothly
// shrunk), or with fitting off only the part a 1920×1080 screen can show.
// For comparison, djpeg decodes the whole file in the same run
// (showframe_vs_djpeg.sh prints the ratios).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "photo.h"
#include "pictureload.h"

namespace {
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

void FullDecode(benchmark::State &state) {
  const std::string path = photo().toStdString();
  for (auto _ : state)
    benchmark::DoNotOptimize(loadpicture(path));
}
BENCHMARK(FullDecode)->Unit(benchmark::kMillisecond);

// djpeg writing to /dev/null: the whole file, libjpeg-turbo's own tool.
void Djpeg(benchmark::State &state) {
  const QString path = photo();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QProcess djpeg;
    djpeg.setStandardOutputFile(QProcess::nullDevice());
    djpeg.start(QStringLiteral("djpeg"),
                {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path});
    djpeg.waitForFinished(-1);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}
BENCHMARK(Djpeg)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
