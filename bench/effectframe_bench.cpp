// One effect frame drawn by the show's painter from decoded pictures, at
// 1920×1080 and 3840×2160: the times of a crossfade's frame, of Ken Burns
// while it fades and once it moves alone, and of the frame change itself.
// Prints the median, 99th percentile and worst of each in milliseconds.
// Run on one core: taskset -c 2 effectframe_bench
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/fit.h"
#include "photo.h"
#include "platform/show/showpainter.h"

namespace {
constexpr int topoffset = 32, frames = 400;

// A photo of w×h decoded for the area, as the show decodes one.
PictureRegion decoded(int w, int h, QSize area) {
  const FitSize f = fitsize(w, h, area.width(), area.height());
  const QImage image = photoimage(f.width, f.height);
  return {image, image.size()};
}

struct Times {
  double median, p99, worst;
};

Times measure(const std::function<void(int)> &frame) {
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame(i);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

void report(const char *what, QSize size, const Times &t) {
  std::printf("%-28s %4dx%-4d  median %6.2f ms  p99 %6.2f ms  worst %6.2f ms\n", what, size.width(),
              size.height(), t.median, t.p99, t.worst);
}

void bench(QSize size) {
  const FitSize area = showarea(size.width(), size.height(), topoffset);
  const QSize fit(area.width, area.height);
  for (const Transition t : {Transition::crossfade, Transition::kenburns}) {
    const QSize decode = effectfitarea(fit, t);
    // A 3:2 photo after a 16:9 one: the fade covers both places.
    const PictureRegion first = decoded(16000, 9000, decode), second = decoded(6000, 4000, decode);
    ShowPainter painter;
    painter.drawcaptionbar(std::max(1.0, size.height() / 1080.0));
    painter.resize(size, 1, Qt::white);
    painter.fill(Qt::white);
    const EffectPlan plan = effectplan(t, 3000);
    const auto change = [&](int i) {
      painter.change(i % 2 ? first : second, topoffset, true, plan);
      painter.effectat(0);
    };
    painter.change(first, topoffset, true, plan);
    painter.effectat(3000);
    painter.change(second, topoffset, true, plan);
    // Frames 1/60 s apart through the fade, over again.
    const Times fading = measure([&](int i) { painter.effectat(1 + (i * 1000 / 60) % 999); });
    report(t == Transition::crossfade ? "crossfade, mid-fade" : "kenburns, mid-fade", size, fading);
    if (t == Transition::kenburns) {
      const Times moving = measure([&](int i) { painter.effectat(1000 + (i * 1000 / 60) % 2000); });
      report("kenburns, moving", size, moving);
    }
    report(t == Transition::crossfade ? "crossfade, frame change" : "kenburns, frame change", size,
           measure(change));
  }
}
} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)})
    bench(size);
  return 0;
}
