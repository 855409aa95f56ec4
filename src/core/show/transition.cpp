/*
 * Holds the chosen effect and works out the numbers behind a frame change: its name, the fade's
 * length and mix, and the moving window. kenburns fixes both ends of a path from a seed, and
 * kenburnsat then gives the window for one moment, so nothing is kept between calls.
 */
#include "core/show/transition.h"

#include <algorithm>
#include <random>

Transition showtransition = Transition::tiles;

const char *transitionname(Transition t) {
  switch (t) {
  case Transition::crossfade:
    return "crossfade";
  case Transition::kenburns:
    return "kenburns";
  case Transition::tiles:
    break;
  }
  return "tiles";
}

std::optional<Transition> parsetransition(std::string_view name) {
  for (const Transition t : {Transition::tiles, Transition::crossfade, Transition::kenburns})
    if (name == transitionname(t))
      return t;
  return std::nullopt;
}

std::int64_t crossfadelength(std::int64_t intervalms) {
  // An interval of 1500 gives 750, 4000 gives 1000, and a negative one gives 0.
  return std::clamp<std::int64_t>(intervalms / 2, 0, 1000);
}

int crossfadeshare(std::int64_t ms, std::int64_t length) {
  if (length <= 0 || ms >= length)
    return 256;
  if (ms <= 0)
    return 0;
  // Adding half the length rounds to the nearest step: 2 ms of 1000 gives 1012 / 1000 = 1, not 0.
  return static_cast<int>((ms * 256 + length / 2) / length);
}

KenBurns kenburns(int picw, int pich, std::uint32_t seed) {
  std::mt19937 dice(seed);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  const double w = std::max(picw, 0), h = std::max(pich, 0);
  const double px = share(dice);
  // A portrait's faces are in its upper part: the deep window stays there.
  const double py = pich > picw ? 0.35 * share(dice) : share(dice);
  const bool zoomin = share(dice) < 0.5;
  const ViewRect whole{0, 0, w, h};
  const double dw = w * kenburnsdepth, dh = h * kenburnsdepth;
  // Scaling the free margin keeps the window inside the picture: a width of 1000 leaves left
  // between 0 and 130.
  const ViewRect deep{px * (w - dw), py * (h - dh), dw, dh};
  return zoomin ? KenBurns{whole, deep} : KenBurns{deep, whole};
}

ViewRect kenburnsat(const KenBurns &path, double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  const auto mix = [p](double a, double b) { return a + (b - a) * p; };
  return {mix(path.from.left, path.to.left), mix(path.from.top, path.to.top),
          mix(path.from.width, path.to.width), mix(path.from.height, path.to.height)};
}
