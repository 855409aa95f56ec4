// Preparing a show frame from a 6000×4000 photo: only the part a 1920×1080
// screen can show is decoded. For comparison, djpeg decodes the whole file in
// the same run.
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
