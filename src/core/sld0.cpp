/*
 * Defines the run state and the tests that tell which frames count as used. The last-frame
 * functions differ in the test and the fallback they hand to lastfrom999, which scans from
 * maxframe down to 1 and so leaves out the header. The movie tests look at the path's text alone
 * and open no file.
 */
#include "core/sld0.h"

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
bool fitpictures = true;

bool isavi(const std::string &sound) {
  return sound.find(".a") != std::string::npos || sound.find(".A") != std::string::npos;
}

bool ismovieframe(const std::string &sound) {
  if (isavi(sound))
    return true;
  const auto slash = sound.find_last_of("/\\");
  const auto dot = sound.rfind('.');
  // A dot before the last separator belongs to a folder, so "my.mov/clip" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return false;
  std::string ext = sound.substr(dot + 1);
  for (char &c : ext)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  for (const char *movie : {"mp4", "mov", "m4v", "mkv", "webm"})
    if (ext == movie)
      return true;
  return false;
}

void resettable(SlideTable &t, const std::string &interval) {
  for (auto &e : t) {
    e.image.clear();
    e.comment.clear();
    e.sound.clear();
    e.interval = interval;
  }
  // Has to follow the loop, which empties this field: showrepeats takes an empty flag as
  // repeating.
  t[0].comment = "0";
}

bool showrepeats(const SlideTable &t) {
  return t[0].comment != "0";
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
  // With a picture in frame 3 and "x.wav" in frame 5 this gives 3, while showlastframe gives 5.
  return lastfrom999(
      t, [](const gfileb &e) { return !e.image.empty() || ismovieframe(e.sound); }, 0);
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
      t,
      [](const gfileb &e) {
        return !e.image.empty() || !e.comment.empty() || ismovieframe(e.sound);
      },
      0);
}
