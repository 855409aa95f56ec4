// Our pictures (sRGB, RGB32) as the video's I420: the BT.709 matrix into its
// limited range (16-235, chroma 16-240), rounded to the nearest level, each
// chroma sample the mean of its 2×2 pixels. Written here rather than left
// to videoconvert, which truncates (a mid-colour patch came back 3 to 5
// levels dark from a standard player) and works on one frame at a time.
#pragma once

#include <QImage>
#include <cstdint>

struct I420Planes {
  std::uint8_t *y, *u, *v;
  int ystride, uvstride;
};

// Converts rows from..to (even, or to the last row) of picture.
void bt709rows(const QImage &picture, const I420Planes &out, int from, int to);

// Converts the whole picture, its halves on two threads.
void bt709(const QImage &picture, const I420Planes &out);
