/*
 * Works out which tiles of a picture each tick uncovers. start resets the counters of all three
 * patterns, and step then advances only the chosen one, appending tiles to the caller's list
 * without clearing it, until the pattern finishes and the effect becomes none.
 */
#include "core/show/reveal.h"

#include <algorithm>

Offsets revealoffsets(int windowwidth, int windowheight, int picw, int pich, int topoffset) {
  // Integer division truncating toward zero, as the placement was defined.
  Offsets o;
  // An 800-wide window and a 600-wide picture give 100 - 10 = 90; a picture too wide for its
  // window is held at 0.
  o.a = std::max((windowwidth - picw) / 2 - 10, 0);
  o.b = std::max((windowheight * 4 / 5 - pich) / 2, 0) + topoffset;
  return o;
}

void Reveal::start(int picw, int pich, int pattern) {
  picw_ = picw;
  pich_ = pich;
  lastcol_ = picw / tilesize;
  lastrow_ = pich / tilesize;
  countdown_ = lastcol_;
  left_ = 0;
  top_ = 0;
  right_ = lastcol_;
  bottom_ = lastrow_;
  colticks_ = lastcol_;
  rowticks_ = lastrow_;
  k_ = 0;
  effect_ = pattern;
}

// Clips to the picture's edge: at width 40, column 2 spans 32 to 40; at width 32 it is empty, and
// the callers skip it.
Tile Reveal::tile(int c, int r) const {
  return {c, r,
          Rect{std::min(tilesize * c, picw_), std::min(tilesize * r, pich_),
               std::min(tilesize * c + tilesize, picw_), std::min(tilesize * r + tilesize, pich_)}};
}

void Reveal::drawcolumn(int c, std::vector<Tile> &tiles) const {
  for (int r = 0; r <= lastrow_; ++r)
    if (auto t = tile(c, r); !t.source.empty())
      tiles.push_back(t);
}

void Reveal::drawrow(int r, int from, int to, std::vector<Tile> &tiles) const {
  const int dir = from <= to ? 1 : -1;
  for (int c = from; c != to + dir; c += dir)
    if (auto t = tile(c, r); !t.source.empty())
      tiles.push_back(t);
}

bool Reveal::step(std::vector<Tile> &tiles) {
  bool finished = false;
  switch (effect_) {
  case columns:
    drawcolumn(lastcol_ - countdown_, tiles);
    finished = --countdown_ < 0;
    break;
  case spiral:
    if (left_ <= right_ && top_ <= bottom_) {
      drawrow(top_, left_, right_, tiles);
      ++top_;
      if (top_ <= bottom_) {
        for (int r = top_; r <= bottom_; ++r)
          if (auto t = tile(right_, r); !t.source.empty())
            tiles.push_back(t);
        --right_;
      }
      if (left_ <= right_) {
        drawrow(bottom_, right_, left_, tiles);
        --bottom_;
      }
      if (top_ <= bottom_) {
        for (int r = bottom_; r >= top_; --r)
          if (auto t = tile(left_, r); !t.source.empty())
            tiles.push_back(t);
        ++left_;
      }
    }
    // The end depends on these counts, not on the ring closing: with lastcol_ 4 and lastrow_ 2 the
    // pattern lasts five ticks, the last three adding no tiles.
    --colticks_;
    --rowticks_;
    finished = colticks_ < 0 && rowticks_ < 0;
    break;
  case centreout: {
    const int h = lastcol_ / 2;
    if (h - k_ >= 0)
      drawcolumn(h - k_, tiles);
    if (k_ >= 1 && h + k_ <= lastcol_)
      drawcolumn(h + k_, tiles);
    // The longer side decides: with lastcol_ 5, h is 2 and the ticks draw 2, then 1 and 3, then 0
    // and 4, then 5 alone.
    finished = k_ == std::max(h, lastcol_ - h);
    ++k_;
    break;
  }
  default:
    return false;
  }
  if (finished)
    effect_ = none;
  return finished;
}
