// The automatic show's timing on a real X server: 60 one-second frames of
// 1920×1080 photos. Prints the drift of the whole show against 60 s, the
// reveal clock's period (median, 99th percentile) and the work of one reveal
// tick. Run it through showtiming.sh, which starts Xvfb at 1920×1080.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "appsetup.h"
#include "forms.h"
#include "photo.h"
#include "sld0.h"
#include "sld3.h"

namespace {
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[static_cast<std::size_t>(p * (v.size() - 1))];
}
} // namespace

int main(int argc, char **argv) {
  returnpicturememory(); // as the program does
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  homedir = dir.path().toStdString() + "/";
  writephoto(dir.filePath(QStringLiteral("mascot.bmp")), 64, 64);
  writephoto(dir.filePath(QStringLiteral("a.jpg")), 1920, 1080);
  writephoto(dir.filePath(QStringLiteral("b.jpg")), 1920, 1080);

  const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
  resettable(gfile, "1");
  for (int n = 1; n <= frames; ++n)
    gfile[static_cast<std::size_t>(n)] = {n % 2 ? "a.jpg" : "b.jpg", "frame " + std::to_string(n),
                                          "", "1"};
  bgcolor = 0;
  showfrom = 1;
  showto = frames;

  Form3 = new TForm3;
  std::vector<qint64> reveal;
  QElapsedTimer clock;
  QObject::connect(Form3->Timer2, &QTimer::timeout,
                   [&] { reveal.push_back(clock.nsecsElapsed()); });
  Form3->show();
  QElapsedTimer show;
  clock.start();
  show.start();
  Form3->Button1Click();
  qint64 ended = 0;
  QTimer watch;
  watch.setInterval(1);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!Form3->isVisible()) {
      ended = show.nsecsElapsed();
      app.quit();
    }
  });
  watch.start();
  app.exec();

  std::vector<double> periods;
  for (std::size_t i = 1; i < reveal.size(); ++i)
    periods.push_back((reveal[i] - reveal[i - 1]) / 1e6);

  // The work of one reveal tick, timed directly over a whole 1920×1080 reveal.
  Form3->show();
  std::vector<double> work;
  Form3->drawframe(1);
  while (Form3->reveal().effect() != Reveal::none) {
    QElapsedTimer t;
    t.start();
    Form3->Timer2Timer();
    work.push_back(t.nsecsElapsed() / 1e6);
  }

  std::printf("show of %d one-second frames: %.3f s, drift %+.1f ms\n", frames, ended / 1e9,
              ended / 1e6 - frames * 1000.0);
  std::printf("reveal clock period: median %.2f ms, p99 %.2f ms, over %zu ticks\n",
              percentile(periods, 0.5), percentile(periods, 0.99), periods.size());
  std::printf("work per reveal tick: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              percentile(work, 0.5), percentile(work, 0.99), percentile(work, 1.0));
  delete Form3;
  return 0;
}
