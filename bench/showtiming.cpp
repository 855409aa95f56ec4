// The automatic show's timing on a real X server: 60 one-second frames of
// 1920×1080 photos (or, with a third argument "photos", 6000×4000 camera
// photos fitted to the screen). Prints the drift of the whole show against
// 60 s, the reveal clock's period (median, 99th percentile) beside a bare Qt
// window's timer on the same machine in the same run, the time from a frame
// change to its first revealed tile, and the work of one reveal tick.
// Run it through showtiming.sh, which starts Xvfb at 1920×1080.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/sld0.h"
#include "eventcall.h"
#include "forms/forms.h"
#include "forms/sld3.h"
#include "percentile.h"
#include "photo.h"
#include "platform/system/appsetup.h"
#include "platform/system/timeslice.h"

namespace {
// Calls back when a timer's tick arrives, before the timer's own handlers.
class TickStart : public QObject {
public:
  explicit TickStart(std::function<void()> call) : call_(std::move(call)) {}
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Timer)
      call_();
    return false;
  }

private:
  std::function<void()> call_;
};

// The peer: a bare full-screen Qt window on the same 10 ms precise timer,
// repainting twenty scattered 16×16 tiles a tick; the periods between its
// ticks' starts.
class TileWindow : public QWidget {
public:
  int tick = 0;

protected:
  void paintEvent(QPaintEvent *event) override {
    QPainter(this).fillRect(event->rect(), QColor::fromHsv((tick * 7) % 360, 200, 200));
  }
};

std::vector<double> barewindowperiods(QApplication &app, int ticks) {
  TileWindow window;
  window.setAttribute(Qt::WA_OpaquePaintEvent);
  window.showFullScreen();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(10);
  QElapsedTimer clock;
  std::vector<qint64> starts;
  TickStart start([&] { starts.push_back(clock.nsecsElapsed()); });
  timer.installEventFilter(&start);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++window.tick;
    for (int i = 0; i < 20; ++i)
      window.update((window.tick * 37 + i * 16) % 1900, (window.tick * 16 + i * 53) % 1060, 16, 16);
    if (static_cast<int>(starts.size()) > ticks)
      app.quit();
  });
  clock.start();
  timer.start();
  app.exec();
  std::vector<double> periods;
  for (std::size_t i = 1; i < starts.size(); ++i)
    periods.push_back((starts[i] - starts[i - 1]) / 1e6);
  return periods;
}

} // namespace

int main(int argc, char **argv) {
  askforshortslices();   // as the program does
  returnpicturememory(); // as the program does
  QApplication app(argc, argv);
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  homedir = dir.path().toStdString() + "/";
  writephoto(dir.filePath(QStringLiteral("mascot.bmp")), 64, 64);
  const int frames = argc > 1 ? std::atoi(argv[1]) : 60;
  const bool photos = argc > 2 && std::string(argv[2]) == "photos";
  const QSize size = photos ? QSize(6000, 4000) : QSize(1920, 1080);
  writephoto(dir.filePath(QStringLiteral("a.jpg")), size.width(), size.height());
  writephoto(dir.filePath(QStringLiteral("b.jpg")), size.width(), size.height());
  resettable(gfile, "1");
  for (int n = 1; n <= frames; ++n)
    gfile[static_cast<std::size_t>(n)] = {n % 2 ? "a.jpg" : "b.jpg", "frame " + std::to_string(n),
                                          "", "1"};
  bgcolor = 0;
  showfrom = 1;
  showto = frames;

  Form3 = new TForm3;
  std::vector<qint64> reveal;
  std::vector<double> firsttile; // frame change to its first tile, ms
  qint64 changed = -1, tickstart = 0;
  int shown = 0;
  QElapsedTimer clock;
  TickStart frameclock([&] { tickstart = clock.nsecsElapsed(); });
  Form3->Timer1->installEventFilter(&frameclock);
  std::vector<qint64> starts; // each reveal tick's start
  TickStart revealclock([&] { starts.push_back(clock.nsecsElapsed()); });
  Form3->Timer2->installEventFilter(&revealclock);
  // Connected after the window's own handlers, so these run after them: a
  // frame change is timed from the start of the tick that made it.
  QObject::connect(Form3->Timer1, &QTimer::timeout, [&] {
    if (Form3->clock.showpos != shown && Form3->reveal().effect() != Reveal::none) {
      shown = Form3->clock.showpos;
      changed = tickstart;
    }
  });
  QObject::connect(Form3->Timer2, &QTimer::timeout, [&] {
    reveal.push_back(clock.nsecsElapsed());
    if (changed >= 0) {
      firsttile.push_back((reveal.back() - changed) / 1e6);
      changed = -1;
    }
  });
  Form3->show();
  QElapsedTimer show;
  clock.start();
  show.start();
  Form3->Button1Click();
  qint64 ended = 0;
  // The show ends when its window hides (no polling timer: its wake-ups
  // would disturb the clock being measured).
  EventCall hidden(QEvent::Hide, [&] {
    ended = show.nsecsElapsed();
    app.quit();
  });
  Form3->installEventFilter(&hidden);
  app.exec();
  Form3->removeEventFilter(&hidden); // the window hides again below

  std::vector<double> periods, ends;
  for (std::size_t i = 1; i < starts.size(); ++i)
    periods.push_back((starts[i] - starts[i - 1]) / 1e6);
  for (std::size_t i = 1; i < reveal.size(); ++i)
    ends.push_back((reveal[i] - reveal[i - 1]) / 1e6);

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

  delete Form3;
  Form3 = nullptr;
  usedefaultslices(0); // the peer is a plain Qt program
  const std::vector<double> bare =
      barewindowperiods(app, std::min(static_cast<int>(periods.size()), 3000));

  std::printf("show of %d one-second frames: %.3f s, drift %+.1f ms\n", frames, ended / 1e9,
              ended / 1e6 - frames * 1000.0);
  std::printf("reveal clock period: median %.2f ms, p99 %.2f ms, over %zu ticks\n",
              percentile(periods, 0.5), percentile(periods, 0.99), periods.size());
  std::printf("between tick ends (the period plus the change in tick work): p99 %.2f ms\n",
              percentile(ends, 0.99));
  std::printf("bare Qt window, same timer, 20 tiles a tick: median %.2f ms, p99 %.2f ms, over "
              "%zu ticks; show / bare p99 %.2f\n",
              percentile(bare, 0.5), percentile(bare, 0.99), bare.size(),
              percentile(periods, 0.99) / percentile(bare, 0.99));
  std::printf("frame change to first tile: median %.2f ms, p99 %.2f ms, max %.2f ms, over %zu "
              "frames of %dx%d\n",
              percentile(firsttile, 0.5), percentile(firsttile, 0.99), percentile(firsttile, 1.0),
              firsttile.size(), size.width(), size.height());
  std::printf("work per reveal tick: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              percentile(work, 0.5), percentile(work, 0.99), percentile(work, 1.0));
  return 0;
}
