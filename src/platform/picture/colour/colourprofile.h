// Colour profiles the picture files name without carrying one: built as ICC
// profiles, so every picture's colours go through the one conversion
// (showncolours.h).
#pragma once

#include <QByteArray>

// The CIE xy chromaticities of a picture's red, green and blue and its white.
struct Chromaticities {
  double rx, ry, gx, gy, bx, by, wx, wy;
};

// How stored values map to light.
struct ToneCurve {
  enum Kind { srgb, power } kind = srgb;
  double gamma = 1; // for Kind::power: light = value^gamma
};

inline constexpr Chromaticities srgbprimaries = {0.64, 0.33, 0.30,   0.60,
                                                 0.15, 0.06, 0.3127, 0.3290};

// An RGB matrix/TRC profile of those; empty when Little CMS refuses them
// (primaries that make no matrix).
QByteArray rgbprofile(const Chromaticities &primaries, ToneCurve curve);

// Adobe RGB (1998): what a camera means by EXIF "uncalibrated" colour with
// the "R03" interoperability index.
QByteArray adobergbprofile();
