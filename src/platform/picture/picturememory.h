// Memory for large pictures. On these machines the first touch of each 4 KiB
// page of a fresh buffer costs more than decoding into it; a buffer of 1 MiB
// and more is therefore mapped on its own, in whole 2 MiB pages, 2 MiB-aligned
// and marked for transparent huge pages, so it faults in 2 MiB at a time (the
// 1/8 decode of a 24-MP photo for a thumbnail, 1.5 MB, took ~370 faults). It
// goes back to the system as soon as the last QImage sharing it is gone, so a
// long show's memory stays flat.
#pragma once

#include <QImage>

// A picture of the given size and format whose pixels are not initialised;
// a null image when there is no memory for it.
QImage newpicture(int width, int height, QImage::Format format);
