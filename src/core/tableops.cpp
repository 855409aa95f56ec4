/*
 * Edits the table in place by shifting, rotating or overwriting entries, with the header kept out
 * by isframe. Batch registration ends in overwriteframes: insertframes first makes room for it,
 * and appendframes picks its start.
 */
#include "core/tableops.h"

#include <algorithm>
#include <utility>

namespace {
bool isframe(int n) {
  return n >= 1 && n <= maxframe;
}
} // namespace

gfileb registeredframe(const SlideTable &t, const std::string &path) {
  return gfileb{path, {}, {}, t[0].interval};
}

void deleteframe(SlideTable &t, int n) {
  if (!isframe(n))
    return;
  // Entry 999 is left as a copy of 998's new content, hence the clearing below.
  std::move(t.begin() + n + 1, t.end(), t.begin() + n);
  t[maxframe] = gfileb{};
}

int overwriteframes(SlideTable &t, int n, const std::vector<std::string> &paths) {
  if (!isframe(n))
    return n;
  int last = n;
  int at = n;
  for (const auto &path : paths) {
    if (at > maxframe)
      break;
    t[at] = registeredframe(t, path);
    last = at++;
  }
  return last;
}

int insertframes(SlideTable &t, int n, const std::vector<std::string> &paths) {
  if (!isframe(n))
    return n;
  const auto k = static_cast<long>(paths.size());
  // At n = 997 two pictures move frame 997 to 999; at n = 998 nothing moves and the pictures
  // overwrite. The move runs backward because the ranges can overlap.
  if (k > 0 && n + k <= maxframe)
    std::move_backward(t.begin() + n, t.end() - k, t.end());
  return overwriteframes(t, n, paths);
}

int appendstart(const SlideTable &t) {
  return listlastframe(t) + 1;
}

int appendframes(SlideTable &t, const std::vector<std::string> &paths) {
  const int s = appendstart(t);
  if (s > maxframe || paths.empty())
    return 0;
  // Three pictures from 998 end at 999: 999 - 998 + 1 = 2 written.
  return overwriteframes(t, s, paths) - s + 1;
}

bool moveframe(SlideTable &t, int from, int to) {
  if (!isframe(from) || !isframe(to) || from == to)
    return false;
  // Moving 2 to 5 turns frames 3, 4, 5 into 2, 3, 4.
  if (to > from)
    std::rotate(t.begin() + from, t.begin() + from + 1, t.begin() + to + 1);
  else
    std::rotate(t.begin() + to, t.begin() + from, t.begin() + from + 1);
  return true;
}

bool swapframes(SlideTable &t, int a, int b) {
  if (!isframe(a) || !isframe(b) || a == b)
    return false;
  std::swap(t[a], t[b]);
  return true;
}
