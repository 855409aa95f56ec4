/*
 * Builds matrix-and-curve ICC profiles in memory with Little CMS and returns them as bytes, empty
 * when a step fails.
 */
#include "platform/picture/colour/colourprofile.h"

#include <lcms2.h>

QByteArray rgbprofile(const Chromaticities &p, ToneCurve curve) {
  const cmsCIExyY white{p.wx, p.wy, 1};
  const cmsCIExyYTRIPLE primaries{{p.rx, p.ry, 1}, {p.gx, p.gy, 1}, {p.bx, p.by, 1}};
  // IEC 61966-2-1's curve as Little CMS's parametric type 4.
  const cmsFloat64Number srgbcurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve *tone = curve.kind == ToneCurve::srgb
                           ? cmsBuildParametricToneCurve(nullptr, 4, srgbcurve)
                           : cmsBuildGamma(nullptr, curve.gamma);
  if (!tone)
    return {};
  cmsToneCurve *tones[3] = {tone, tone, tone};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, tones);
  // The profile keeps its own copy of the curve, so this one is freed before the result is
  // checked, on success and failure alike.
  cmsFreeToneCurve(tone);
  if (!profile)
    return {};
  QByteArray bytes;
  cmsUInt32Number size = 0;
  // Without a buffer the call only reports the size needed; the second call fills a buffer of that
  // size.
  if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
    bytes.resize(static_cast<qsizetype>(size));
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
      bytes.clear();
  }
  cmsCloseProfile(profile);
  return bytes;
}

QByteArray adobergbprofile() {
  // Its gamma is 563/256, as the profile Adobe publishes encodes 2.2.
  static const QByteArray profile = rgbprofile({0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290},
                                               {ToneCurve::power, 563.0 / 256});
  // Built on the first call and kept from then on, even if it came out empty.
  return profile;
}
