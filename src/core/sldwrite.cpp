#include "core/sldwrite.h"

#include "core/apperror.h"

namespace {
// The fields as the editor names them, for the header and for a frame.
const char *const headerfields[] = {"先頭行", "エンドレス指定", "ﾒｲﾝBGM", "表示間隔"};
const char *const framefields[] = {"画像ﾌｧｲﾙ名", "コメント", "サウンド", "表示間隔"};

// A line end inside a field would end its line there and shift every later
// record on reading: such a table is refused, before anything is written.
void putline(std::string &out, const std::string &text, int entry, int field) {
  if (text.find_first_of("\r\n") != std::string::npos) {
    const std::string where = entry == 0
                                  ? std::string("全体設定の") + headerfields[field]
                                  : "コマ " + std::to_string(entry) + " の" + framefields[field];
    throw AppError(where + "に改行が含まれているため保存できません");
  }
  out += text;
  out += "\r\n";
}

void putentry(std::string &out, const gfileb &e, int entry, PathMode mode,
              const std::string &savefolder) {
  putline(out, pathformode(e.image, mode, savefolder), entry, 0);
  putline(out, e.comment, entry, 1);
  putline(out, pathformode(e.sound, mode, savefolder), entry, 2);
  putline(out, e.interval, entry, 3);
}
} // namespace

std::string sldbytes(const SlideTable &t, int last, PathMode mode, const std::string &savefolder) {
  std::string out;
  for (int r = 0; r <= last && r < tablesize; ++r)
    putentry(out, t[r], r, mode, savefolder);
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
  putentry(out, t[0], 0, PathMode::keep, {});
  for (int n : frames)
    putentry(out, t.at(static_cast<std::size_t>(n)), n, PathMode::keep, {});
  return out;
}

void writeextract(const SlideTable &t, const std::string &path, const std::vector<int> &frames,
                  const WriteFn &write) {
  savefile(path, extractbytes(t, frames), write);
}
