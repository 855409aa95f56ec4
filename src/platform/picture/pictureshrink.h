// Shrinking a picture by area averaging, each new pixel the mean of the old
// ones it covers, as Qt's smooth scaling does when it shrinks. The result is
// made in picture memory (newpicture): Qt's own goes through malloc, and a
// show shrinking a fitted photo every frame then paid for megabytes of fresh
// 4 KiB pages each time, on the window's core as often as not.
#pragma once

#include <QImage>

// The picture at the given size. Shrinks in both directions of an opaque
// (RGB32), premultiplied ARGB32 or 8-bit grey picture are done here; any
// other format or an enlargement goes to Qt's smooth scaling.
QImage shrinkpicture(const QImage &picture, QSize to);
