// The crossfade's arithmetic on pixels: each channel of out becomes
// from·(256−share)/256 + to·share/256, in a loop the compiler vectorises.
#pragma once

#include <QImage>
#include <QRect>

// Mixes the device pixels inside rect of two 32-bit images of out's size
// into out; share 0 gives from and 256 gives to exactly.
void mixframes(const QImage &from, const QImage &to, QImage &out, QRect rect, int share);
