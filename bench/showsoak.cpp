// The endless automatic show left running: a few hundred generated frames of
// every picture kind, with sounds and a movie, for a set time. Samples the process's
// memory every few seconds and times every frame, then prints memory after
// warm-up against the end, growth per loop, frame timing drift and the
// number of Qt warnings. Run it through showsoak.sh, which starts Xvfb.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

#include "core/sld0.h"
#include "forms/forms.h"
#include "forms/sld3.h"
#include "photo.h"
#include "platform/system/appsetup.h"

namespace {
int warnings = 0;

// Bytes malloc has handed out and not had back, in kB: when the RSS grows
// but this does not, the growth is the allocator keeping freed memory, not
// something the program holds on to.
long heapkb() {
  const struct mallinfo2 m = ::mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

long rsskb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  return 0;
}

// A second of 8 kHz mono silence-with-a-tone, as a PCM WAV.
void writewav(const QString &path) {
  const int rate = 8000, samples = rate / 2;
  QByteArray data;
  for (int i = 0; i < samples; ++i)
    data.append(static_cast<char>(128 + ((i / 8) % 2 ? 20 : -20)));
  QByteArray h("RIFF");
  auto u32 = [&](quint32 v) { h.append(reinterpret_cast<const char *>(&v), 4); };
  auto u16 = [&](quint16 v) { h.append(reinterpret_cast<const char *>(&v), 2); };
  u32(36 + static_cast<quint32>(data.size()));
  h.append("WAVEfmt ");
  u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1), u16(8);
  h.append("data");
  u32(static_cast<quint32>(data.size()));
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(h + data);
}

// A placeable WMF with one rectangle.
void writewmf(const QString &path) {
  const unsigned char bytes[] = {
      0xD7, 0xCD, 0xC6, 0x9A, 0,    0,    0,  0, 0,    0, 100, 0, 80, 0, 0xA0, 0x05, 0, 0, 0, 0,
      0x88, 0x58, 1,    0,    9,    0,    0,  3, 0x15, 0, 0,   0, 0,  0, 7,    0,    0, 0, 0, 0,
      7,    0,    0,    0,    0x1B, 0x04, 60, 0, 90,   0, 10,  0, 10, 0, 3,    0,    0, 0, 0, 0};
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

class SoakForm : public TForm3 {
public:
  std::vector<qint64> shown; // ns since start, per frame drawn
  std::vector<int> frames;
  QElapsedTimer clock;
  void drawframe(int n) override {
    shown.push_back(clock.nsecsElapsed());
    frames.push_back(n);
    TForm3::drawframe(n);
  }
};
} // namespace

int main(int argc, char **argv) {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
      ++warnings;
      std::fprintf(stderr, "Qt: %s\n", qPrintable(text));
    }
  });
  returnpicturememory(); // as the program does
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 180;
  const int count = argc > 2 ? std::atoi(argv[2]) : 300;
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  homedir = dir.path().toStdString() + "/";
  writephoto(dir.filePath(QStringLiteral("mascot.bmp")), 64, 64);
  writephoto(dir.filePath(QStringLiteral("photo.jpg")), 1280, 720);
  QImage photo(dir.filePath(QStringLiteral("photo.jpg")));
  photo.scaled(640, 360).save(dir.filePath(QStringLiteral("photo.bmp")), "BMP");
  photo.scaled(32, 32).save(dir.filePath(QStringLiteral("photo.ico")), "ICO");
  writewmf(dir.filePath(QStringLiteral("photo.wmf")));
  writewav(dir.filePath(QStringLiteral("tone.wav")));
  const bool movie = argc > 3 && QFile::copy(QString::fromLocal8Bit(argv[3]),
                                             dir.filePath(QStringLiteral("movie.avi")));

  // Every frame its own file, so nothing is served from one decoded copy.
  const char *kinds[] = {"jpg", "bmp", "ico", "wmf"};
  resettable(gfile, "1");
  gfile[0].comment = "-1"; // endless
  for (int n = 1; n <= count; ++n) {
    const char *kind = kinds[n % 4];
    const std::string name = "f" + std::to_string(n) + "." + kind;
    QFile::copy(dir.filePath(QStringLiteral("photo.") + kind),
                dir.filePath(QString::fromStdString(name)));
    const std::string sound = n % 10 == 0 ? "tone.wav" : movie && n % 25 == 5 ? "movie.avi" : "";
    gfile[static_cast<std::size_t>(n)] = {name, "frame " + std::to_string(n), sound, "1"};
  }
  bgcolor = 0;
  showfrom = 1;
  showto = count;

  auto *form = new SoakForm;
  Form3 = form;
  std::vector<std::pair<double, long>> rss; // seconds, kB
  std::vector<long> heap;                   // kB in use, at the same times
  QTimer sample;
  sample.setInterval(5000);
  QObject::connect(&sample, &QTimer::timeout, [&] {
    rss.emplace_back(form->clock.nsecsElapsed() / 1e9, rsskb());
    heap.push_back(heapkb());
  });
  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  form->show();
  form->clock.start();
  sample.start();
  form->Button1Click();
  app.exec();

  const int loops = static_cast<int>(form->frames.size()) / count;
  std::printf("%d s, %zu frames shown (%d frames a loop, %d whole loops, %s), %d Qt warnings\n",
              seconds, form->frames.size(), count, loops,
              movie ? "a movie every 25 frames" : "no movie", warnings);
  // Memory after warm-up (the first loop, or the first third of a shorter
  // run) against the end.
  const double warm = std::min(form->shown.size() > static_cast<std::size_t>(count)
                                   ? form->shown[static_cast<std::size_t>(count)] / 1e9
                                   : seconds,
                               seconds / 3.0);
  const auto after = std::find_if(rss.begin(), rss.end(), [&](auto &s) { return s.first >= warm; });
  if (after != rss.end() && !rss.empty()) {
    const double span = rss.back().first - after->first;
    std::printf("RSS: %ld kB at %.0f s (warm), %ld kB at %.0f s (end), %+ld kB, %+.1f kB a loop, "
                "peak %ld kB\n",
                after->second, after->first, rss.back().second, rss.back().first,
                rss.back().second - after->second,
                span > 0 ? (rss.back().second - after->second) * count / span : 0.0,
                std::max_element(rss.begin(), rss.end(), [](auto &a, auto &b) {
                  return a.second < b.second;
                })->second);
    const long warmheap = heap[static_cast<std::size_t>(after - rss.begin())];
    std::printf("malloc in use: %ld kB (warm), %ld kB (end), %+ld kB, %+.1f kB a loop\n", warmheap,
                heap.back(), heap.back() - warmheap,
                span > 0 ? (heap.back() - warmheap) * count / span : 0.0);
  }
  // Frame timing: each frame's start against n seconds after the first.
  if (form->shown.size() > 2) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < form->shown.size(); ++i)
      gaps.push_back((form->shown[i] - form->shown[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    const double drift = (form->shown.back() - form->shown.front()) / 1e6 -
                         static_cast<double>(form->shown.size() - 1) * 1000.0;
    std::printf("frame period: median %.1f ms, p99 %.1f ms, max %.1f ms; drift over the run "
                "%+.1f ms (%+.3f ms/frame)\n",
                gaps[gaps.size() / 2], gaps[gaps.size() * 99 / 100], gaps.back(), drift,
                drift / static_cast<double>(form->shown.size() - 1));
  }
  std::printf("samples (s:RSS kB/malloc kB):");
  for (std::size_t i = 0; i < rss.size(); ++i)
    std::printf(" %.0f:%ld/%ld", rss[i].first, rss[i].second, heap[i]);
  std::printf("\n");
  delete form;
  return 0;
}
