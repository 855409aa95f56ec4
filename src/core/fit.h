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

// Whether a picture of picw×pich has, to within a few per cent (5 % of the
// ratio of its sides), the shape of an area of areaw×areah: stretched to the
// area, it does not look distorted. A 4:3 picture has the shape of 201×151.
// Empty sizes count as the same shape.
bool sameshape(int picw, int pich, int areaw, int areah);

// The area of a show window in which the reveal's placement shows a picture
// whole: the window's width, and its height below topoffset (a picture taller
// than four fifths of the window stands at topoffset).
FitSize showarea(int windowwidth, int windowheight, int topoffset);
