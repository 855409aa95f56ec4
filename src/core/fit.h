// Shrinking a picture that is larger than the area it is shown in.
#pragma once

struct FitSize {
  int width = 0, height = 0;
  bool operator==(const FitSize &) const = default;
};

// The size a picture of picw×pich takes in an area of areaw×areah: itself
// when it fits (a picture is never enlarged), else the largest size of the
// same proportions that fits, each side at least one pixel. An empty area
// leaves the picture as it is.
FitSize fitsize(int picw, int pich, int areaw, int areah);

// The area of a show window in which the reveal's placement shows a picture
// whole: the window's width, and its height below topoffset (a picture taller
// than four fifths of the window stands at topoffset).
FitSize showarea(int windowwidth, int windowheight, int topoffset);
