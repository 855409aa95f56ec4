// The effects' timing on a real X server: an automatic show of 24-MP
// photos (6000×4000, fitted to the screen) at one-second intervals with a
// crossfade or Ken Burns. Each effect frame is due at a refresh of the
// screen counted from its frame change; prints when each frame's drawing is
// done against its refresh (median, 99th percentile; negative is in time),
// how many refreshes while an effect runs got no frame, and the show's drift.
// With Ken Burns it also checks each painted frame's motion against the
// show's clock: the window onto the picture the painter drew against the one
// the rule gives for the refresh the frame's painting made, as a share of
// one frame's motion (0: where the clock puts it; 1: a whole frame behind or
// ahead, a catch-up jump).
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
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/show/transition.h"
#include "core/sld0.h"
#include "eventcall.h"
#include "forms/forms.h"
#include "forms/sld3.h"
#include "percentile.h"
#include "photo.h"
#include "platform/system/appsetup.h"
#include "platform/system/timeslice.h"

namespace {
// Passes an event of one type on to the object's own handler and calls
// back once that has handled it, with the ms it took: when a window's paint
// is done.
class AfterEvent : public QObject {
public:
  AfterEvent(QEvent::Type type, std::function<void(double)> call)
      : type_(type), call_(std::move(call)) {}
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != type_ || busy_)
      return false;
    busy_ = true;
    QElapsedTimer took;
    took.start();
    watched->event(event);
    busy_ = false;
    call_(double(took.nsecsElapsed()) / 1e6);
    return true;
  }

private:
  QEvent::Type type_;
  std::function<void(double)> call_;
  bool busy_ = false;
};

// How far a window lies from another, as a share of one frame's motion
// (the step its edges take in one refresh along the path).
double motionerror(const ViewRect &drawn, const ViewRect &due, const KenBurns &path,
                   double frameshare) {
  const auto edges = [](const ViewRect &r) {
    return std::array<double, 4>{r.left, r.top, r.left + r.width, r.top + r.height};
  };
  const auto a = edges(drawn), b = edges(due), from = edges(path.from), to = edges(path.to);
  double off = 0, step = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    off = std::max(off, std::abs(a[i] - b[i]));
    step = std::max(step, std::abs(to[i] - from[i]) * frameshare);
  }
  return step > 0 ? off / step : 0;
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

  // Each frame's figures, when asked for: EFFECTTIMING_LOG=file.
  FILE *log =
      std::getenv("EFFECTTIMING_LOG") ? std::fopen(std::getenv("EFFECTTIMING_LOG"), "w") : nullptr;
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
  // Each effect frame is drawn for a refresh (the moment the painter drew,
  // counted from the change's due time): how long after that refresh its
  // drawing (and the painting, when the window paints at once) ends
  // (at most 0 when it is on time), and the refreshes no frame was drawn for.
  double start = 0;
  std::int64_t drawnbefore = -1;
  EventCall effectclock(QEvent::Timer, [&] {
    start = clock.nsecsElapsed() / 1e6 - change;
    drawnbefore = Form3->painter().effectdrawnat();
  });
  effectframes->installEventFilter(&effectclock);
  std::vector<double> woken, drawing, painting; // ms: before the refresh, how long each took
  QObject::connect(effectframes, &QTimer::timeout, [&] {
    const double refresh = std::round(double(Form3->painter().effectdrawnat()) / period);
    if (Form3->painter().effectdrawnat() == drawnbefore)
      return; // woken early, armed again for its time
    const double done = clock.nsecsElapsed() / 1e6 - change;
    late.push_back(done - refresh * period);
    if (log)
      std::fprintf(log, "frame change %+.0f refresh %.0f woken %.2f handler %.2f late %+.2f\n",
                   change - zero, refresh, refresh * period - start, done - start, late.back());
    woken.push_back(refresh * period - start);
    drawing.push_back(done - start);
    if (last >= 0)
      gaps.push_back(refresh - last);
    last = refresh;
  });

  // When each effect frame is painted (the window's paint done, at once in
  // its timer's handler or after it), against the moment it shows; and each
  // moving frame against the show's clock: the refresh after its painting
  // is the one it is shown at, and the rule says where the picture is then.
  std::vector<double> painted; // painted, after the moment it shows, ms
  std::vector<double> motion;  // off the clock, in frames' motion
  bool paintdue = false;
  std::uint64_t seen = 0;
  EventCall effectpaint(QEvent::Timer, [&] { paintdue = true; });
  effectframes->installEventFilter(&effectpaint);
  AfterEvent paintdone(QEvent::UpdateRequest, [&](double took) {
    painting.push_back(took);
    const double at = clock.nsecsElapsed() / 1e6 - change;
    if (std::exchange(paintdue, false))
      painted.push_back(at - double(Form3->painter().effectdrawnat()));
    const ShowPainter::Motion &m = Form3->painter().motion();
    if (m.drawn == seen)
      return;
    seen = m.drawn;
    if (zero == 0)
      return; // Start's own frame, before the show's clock runs
    const double shown = std::ceil(at / period) * period;
    const ViewRect due = kenburnsat(m.path, shown / double(m.motionms));
    motion.push_back(motionerror(m.view, due, m.path, period / double(m.motionms)));
    if (log)
      std::fprintf(log, "moving change %+.0f drawn for %lld ms, painted %.2f, off %.3f\n",
                   change - zero, static_cast<long long>(m.ms), at, motion.back());
  });
  Form3->installEventFilter(&paintdone);

  Form3->show();
  // Start is pressed on a window on the screen, as a user does: its first
  // frame is not held up by the window's mapping.
  QElapsedTimer mapping;
  mapping.start();
  while ((!Form3->windowHandle() || !Form3->windowHandle()->isExposed()) &&
         mapping.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
  std::printf("where the time goes, median/p99 ms: woken %.2f/%.2f before the refresh, the "
              "timer's handler %.2f/%.2f, painting %.2f/%.2f\n",
              percentile(woken, 0.5), percentile(woken, 0.01), percentile(drawing, 0.5),
              percentile(drawing, 0.99), percentile(painting, 0.5), percentile(painting, 0.99));
  std::printf("effect frames painted: %zu, after the moment they show: median %+.2f ms, p99 %+.2f "
              "ms, max %+.2f ms\n",
              painted.size(), percentile(painted, 0.5), percentile(painted, 0.99),
              percentile(painted, 1.0));
  if (log)
    std::fclose(log);
  if (!motion.empty()) {
    std::printf("moving frames: %zu; off the show's clock at the refresh shown, in one frame's "
                "motion: "
                "median %.3f, p99 %.3f, worst %.3f; frames off by more than 0.1: %td\n",
                motion.size(), percentile(motion, 0.5), percentile(motion, 0.99),
                percentile(motion, 1.0),
                std::count_if(motion.begin(), motion.end(), [](double e) { return e > 0.1; }));
  }
  return 0;
}
