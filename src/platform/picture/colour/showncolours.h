// A picture shown in the colours its embedded profile gives, converted with
// Little CMS 2 to the display's profile (displayprofile.h), or to sRGB when
// the desktop names none. A picture without a profile, or with one that
// means sRGB, is left exactly as decoded: no conversion runs at all.
#pragma once

#include <QByteArray>
#include <QImage>

// Converts image, as decoded and at the size it is shown, from the colour
// profile icc (the ICC bytes the file carries or names): perceptual intent
// with black-point compensation. Nothing is done when icc is empty, means
// sRGB, is damaged or unsupported, or is not of the picture's kind (a grey
// profile on a colour picture, a CMYK one): the picture then shows as sRGB.
// Transforms are made once per profile and kept; a large picture is
// converted in bands on several threads.
void showincolour(QImage &image, const QByteArray &icc);

// What showincolour converts to from now on: this profile instead of the
// desktop's (tests; an empty one means sRGB).
void setdisplayprofile(const QByteArray &icc);
