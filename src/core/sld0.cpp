#include "sld0.h"

SlideTable gfile;

std::int32_t bgcolor = 0;
std::string homedir;
std::string slidefile;
int editframe = 0;
int dblaction = 0;
int showfrom = 0;
int showto = 0;
int lastframe = 0;
int manualfrom = 0;

bool isavi(const std::string &sound) {
  return sound.find(".a") != std::string::npos || sound.find(".A") != std::string::npos;
}

void resettable(SlideTable &t, const std::string &interval) {
  for (auto &e : t) {
    e.image.clear();
    e.comment.clear();
    e.sound.clear();
    e.interval = interval;
  }
  t[0].comment = "0";
}

namespace {
template <typename Used> int lastfrom999(const SlideTable &t, Used used, int none) {
  for (int n = maxframe; n >= 1; --n)
    if (used(t[n]))
      return n;
  return none;
}
} // namespace

int savelastframe(const SlideTable &t) {
  return lastfrom999(
      t, [](const gfileb &e) { return !e.image.empty() || isavi(e.sound); }, 0);
}

bool hasshowpicture(const SlideTable &t) {
  for (int n = 1; n <= maxframe; ++n)
    if (!t[n].image.empty())
      return true;
  return false;
}

int editorlastframe(const SlideTable &t) {
  return lastfrom999(
      t, [](const gfileb &e) { return !e.image.empty() || !e.comment.empty() || !e.sound.empty(); },
      1);
}

int showlastframe(const SlideTable &t) {
  return lastfrom999(
      t, [](const gfileb &e) { return !e.image.empty() || !e.sound.empty(); }, 0);
}

int listlastframe(const SlideTable &t) {
  return lastfrom999(
      t, [](const gfileb &e) { return !e.image.empty() || !e.comment.empty() || isavi(e.sound); },
      0);
}
