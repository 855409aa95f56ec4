// How one frame gives way to the next: the tile reveal, a crossfade, or a
// crossfade with the picture slowly moving while it is held ("Ken Burns").
// The rules of both effects; the show's painter draws them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Transition { tiles, crossfade, kenburns };

// The names karvent.ini and the command line use: tiles, crossfade, kenburns.
const char *transitionname(Transition t);
std::optional<Transition> parsetransition(std::string_view name);

// The effect the shows and the export use; tiles until one is chosen.
extern Transition showtransition;

// How long the new picture takes to dissolve over the old one: one second,
// or half the new frame's interval when that is shorter.
std::int64_t crossfadelength(std::int64_t intervalms);

// The new picture's share of the mix, in 256ths, at ms after the frame
// change of a fade lasting length: 0 at the change, 128 half-way, 256 (the
// new picture alone) from its end on; a fade of no length is a cut.
int crossfadeshare(std::int64_t ms, std::int64_t length);

// A part of a picture, in its pixels.
struct ViewRect {
  double left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ViewRect &) const = default;
};

// The deepest Ken Burns window's side, as a share of the picture's: a zoom
// of up to 15 %.
constexpr double kenburnsdepth = 0.87;

// The window onto a picture of picw×pich moves from `from` to `to` over the
// frame's time. One end is the whole picture, the other the deepest window
// about a point the dice chose; which end comes first is the dice's too. On
// a portrait picture the point lies in its upper part, where faces are.
struct KenBurns {
  ViewRect from, to;
  bool operator==(const KenBurns &) const = default;
};
KenBurns kenburns(int picw, int pich, std::uint32_t seed);

// The window at progress (0..1, clamped) along the way, moving evenly.
ViewRect kenburnsat(const KenBurns &path, double progress);
