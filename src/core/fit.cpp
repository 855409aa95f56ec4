#include "core/fit.h"

#include <algorithm>
#include <cstdint>

FitSize fitsize(int picw, int pich, int areaw, int areah) {
  if (areaw <= 0 || areah <= 0 || picw <= 0 || pich <= 0 || (picw <= areaw && pich <= areah))
    return {picw, pich};
  // Rounded down, so the result never passes the area; whichever side is
  // bound by the area takes the area's length exactly.
  const std::int64_t w = picw, h = pich;
  if (w * areah <= h * areaw) // taller than the area's shape: the height binds
    return {static_cast<int>(std::max<std::int64_t>(1, w * areah / h)), areah};
  return {areaw, static_cast<int>(std::max<std::int64_t>(1, h * areaw / w))};
}

bool sameshape(int picw, int pich, int areaw, int areah) {
  if (picw <= 0 || pich <= 0 || areaw <= 0 || areah <= 0)
    return true;
  const double ratio = double(picw) * areah / (double(pich) * areaw);
  constexpr double tolerance = 1.05;
  return ratio <= tolerance && ratio * tolerance >= 1;
}

FitSize showarea(int windowwidth, int windowheight, int topoffset) {
  return {windowwidth, std::max(windowheight - topoffset, 0)};
}
