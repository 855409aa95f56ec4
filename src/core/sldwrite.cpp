#include "sldwrite.h"

namespace {
void putline(std::string &out, const std::string &text) {
  out += text;
  out += "\r\n";
}

void putentry(std::string &out, const gfileb &e, PathMode mode, const std::string &savefolder) {
  putline(out, pathformode(e.image, mode, savefolder));
  putline(out, e.comment);
  putline(out, pathformode(e.sound, mode, savefolder));
  putline(out, e.interval);
}
} // namespace

std::string sldbytes(const SlideTable &t, int last, PathMode mode, const std::string &savefolder) {
  std::string out;
  for (int r = 0; r <= last && r < tablesize; ++r)
    putentry(out, t[r], mode, savefolder);
  return out;
}

bool writesld(const SlideTable &t, const std::string &path, PathMode mode,
              const std::string &savefolder, const WriteFn &write) {
  const int last = savelastframe(t);
  if (last == 0)
    return false;
  savefile(path, sldbytes(t, last, mode, savefolder), write);
  return true;
}

std::string extractbytes(const SlideTable &t, const std::vector<int> &frames) {
  std::string out;
  putentry(out, t[0], PathMode::keep, {});
  for (int n : frames)
    putentry(out, t.at(static_cast<std::size_t>(n)), PathMode::keep, {});
  return out;
}

void writeextract(const SlideTable &t, const std::string &path, const std::vector<int> &frames,
                  const WriteFn &write) {
  savefile(path, extractbytes(t, frames), write);
}
