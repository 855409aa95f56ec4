// Revealing a picture tile by tile: which 16×16 tiles each tick of the reveal
// clock copies from the off-screen bitmap, by one of three patterns, and
// where the picture stands on the window.
#pragma once

#include <vector>

constexpr int tilesize = 16;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return width() <= 0 || height() <= 0; }
  bool operator==(const Rect &) const = default;
};

struct Tile {
  int column = 0, row = 0;
  Rect source; // in the off-screen bitmap; the same rectangle moved by the offsets on the window
  bool operator==(const Tile &) const = default;
};

// Where a picture's top-left corner stands: centred 10 pixels left of the
// middle, and centred in the upper four fifths of the height; never left of
// or above the window's corner. topoffset pushes it further down.
struct Offsets {
  int a = 0, b = 0;
};
Offsets revealoffsets(int windowwidth, int windowheight, int picw, int pich, int topoffset);

class Reveal {
public:
  enum Pattern { none = 0, columns = 1, spiral = 2, centreout = 3 };

  // Starts revealing a picture of the given size; a running reveal is dropped.
  void start(int picw, int pich, int pattern);
  void stop() { effect_ = none; }
  int effect() const { return effect_; }
  int picw() const { return picw_; }
  int pich() const { return pich_; }

  // One tick: the tiles to copy, in order (empty tiles left out). Returns
  // whether the pattern finished with this tick; the effect is then none.
  bool step(std::vector<Tile> &tiles);

private:
  Tile tile(int c, int r) const;
  void drawcolumn(int c, std::vector<Tile> &tiles) const;
  void drawrow(int r, int from, int to, std::vector<Tile> &tiles) const;

  int effect_ = none;
  int picw_ = 0, pich_ = 0, lastcol_ = 0, lastrow_ = 0;
  int countdown_ = 0;                               // columns
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0; // spiral ring
  int colticks_ = 0, rowticks_ = 0;                 // spiral
  int k_ = 0;                                       // centre-out
};
