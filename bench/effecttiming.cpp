// The effects' timing on a real X server: an automatic show of 24-MP
// photos (6000×4000, fitted to the screen) at one-second intervals with a
// crossfade or Ken Burns. Each effect frame is due at a refresh of the
// screen counted from its frame change; prints when each frame's drawing is
// done against its refresh (median, 99th percentile; negative is in time),
// how many refreshes while an effect runs got no frame, and the show's drift.
// Run it through effecttiming.sh, which starts Xvfb at 1920×1080.
// Usage: effecttiming crossfade|kenburns [frames]
// (The frame clock's ticks are taken as due on the whole second from the
// first frame; a tick that comes late counts against its effect's frames.)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/show/transition.h"
#include "core/sld0.h"
#include "forms/forms.h"
#include "forms/sld3.h"
#include "photo.h"
#include "platform/system/appsetup.h"
#include "platform/system/timeslice.h"

namespace {
// Calls back when an object gets an event of one type, before its handlers.
class EventCall : public QObject {
public:
  EventCall(QEvent::Type type, std::function<void()> call) : type_(type), call_(std::move(call)) {}
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == type_)
      call_();
    return false;
  }

private:
  QEvent::Type type_;
  std::function<void()> call_;
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[static_cast<std::size_t>(p * (v.size() - 1))];
}
} // namespace

int main(int argc, char **argv) {
  askforshortslices();   // as the program does
  returnpicturememory(); // as the program does
  QApplication app(argc, argv);
  const auto transition = parsetransition(argc > 1 ? argv[1] : "crossfade");
  if (!transition || *transition == Transition::tiles) {
    std::fprintf(stderr, "usage: effecttiming crossfade|kenburns [frames]\n");
    return 2;
  }
  showtransition = *transition;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
  QTemporaryDir dir;
  QDir::setCurrent(dir.path());
  homedir = dir.path().toStdString() + "/";
  writephoto(dir.filePath(QStringLiteral("mascot.bmp")), 64, 64);
  writephoto(dir.filePath(QStringLiteral("a.jpg")), 6000, 4000);
  writephoto(dir.filePath(QStringLiteral("b.jpg")), 6000, 4000);
  resettable(gfile, "1");
  for (int n = 1; n <= frames; ++n)
    gfile[static_cast<std::size_t>(n)] = {n % 2 ? "a.jpg" : "b.jpg", "frame " + std::to_string(n),
                                          "", "1"};
  showfrom = 1;
  showto = frames;

  Form3 = new TForm3;
  // The effect's own frame timer: the window's timer that is neither clock.
  QTimer *effectframes = nullptr;
  for (QTimer *t : Form3->findChildren<QTimer *>())
    if (t != Form3->Timer1 && t != Form3->Timer2 && t->isSingleShot() &&
        t->timerType() == Qt::PreciseTimer)
      effectframes = t;
  if (!effectframes) {
    std::fprintf(stderr, "no effect frame timer\n");
    return 1;
  }
  const QScreen *screen = Form3->QWidget::screen();
  const double rate = screen && screen->refreshRate() >= 20 ? screen->refreshRate() : 60;
  const double period = 1000 / rate;

  QElapsedTimer clock;
  std::vector<double> late; // ready after its refresh, ms
  std::vector<double> gaps; // between frames of one effect, in refreshes
  // The frame change the effect runs from, when it was due: the first
  // frame on the screen (the show's clock counts from there), then each
  // second of the clock.
  double zero = 0, change = 0, last = -1; // ms
  EventCall frameclock(QEvent::Timer, [&] {
    change = zero + std::round((clock.nsecsElapsed() / 1e6 - zero) / 1000) * 1000;
    last = -1;
  });
  Form3->Timer1->installEventFilter(&frameclock);
  // Each effect frame is drawn for a refresh (as the window counts them from
  // the change's due time): how long after that refresh its drawing ends
  // (at most 0 when it is on time), and the refreshes no frame was drawn for.
  double start = 0;
  EventCall effectclock(QEvent::Timer, [&] { start = clock.nsecsElapsed() / 1e6 - change; });
  effectframes->installEventFilter(&effectclock);
  QObject::connect(effectframes, &QTimer::timeout, [&] {
    const double refresh = std::ceil((start - period / 2) / period);
    late.push_back(clock.nsecsElapsed() / 1e6 - change - refresh * period);
    if (last >= 0)
      gaps.push_back(refresh - last);
    last = refresh;
  });

  Form3->show();
  QElapsedTimer show;
  clock.start();
  Form3->Button1Click(); // the first frame's picture decoded and on the screen
  show.start();
  zero = change = clock.nsecsElapsed() / 1e6;
  qint64 ended = 0;
  EventCall hidden(QEvent::Hide, [&] {
    ended = show.nsecsElapsed();
    app.quit();
  });
  Form3->installEventFilter(&hidden);
  app.exec();
  Form3->removeEventFilter(&hidden);
  delete Form3;
  Form3 = nullptr;

  const auto missed = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 1; });
  double skipped = 0;
  for (const double g : gaps)
    skipped += std::max(0.0, g - 1);
  std::printf("%s, %d one-second frames of 6000x4000 at %.0f Hz: %.3f s, drift %+.1f ms\n", argv[1],
              frames, rate, ended / 1e9, ended / 1e6 - frames * 1000.0);
  std::printf("effect frames: %zu; drawn, after their refresh: median %+.2f ms, p99 %+.2f ms, "
              "max %+.2f ms\n",
              late.size(), percentile(late, 0.5), percentile(late, 0.99), percentile(late, 1.0));
  std::printf("refreshes without a frame while an effect ran: %.0f (in %td gaps)\n", skipped,
              missed);
  return 0;
}
