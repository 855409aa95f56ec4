/*
 * Works out the list page's top frame for a given frame, and judges from the file name alone
 * whether a thumbnail may be see-through.
 */
#include "core/listpage.h"

#include <algorithm>

namespace {
// Takes three letters after the first dot, not the last: "my.photo.ico" gives "PHO" and fails.
bool iconbyfirstdot(const std::string &image) {
  const auto dot = image.find('.');
  std::string three = image.substr(dot == std::string::npos ? 0 : dot + 1, 3);
  for (char &c : three)
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return three == "ICO";
}

bool seethroughkind(const std::string &image) {
  const auto dot = image.rfind('.');
  if (dot == std::string::npos)
    return false;
  std::string ext = image.substr(dot + 1);
  for (char &c : ext)
    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  for (const char *kind : {"png", "gif", "webp", "tif", "tiff", "heic", "heif", "avif"})
    if (ext == kind)
      return true;
  return false;
}
} // namespace

int pagetopfor(int n) {
  int row = n;
  // With a listrow of 3, frames 4, 5 and 6 all give 4. The clamp then keeps the result within 1
  // and lastpagetop.
  switch (n % listrow) {
  case 2:
    row = n - 1;
    break;
  case 0:
    row = n - 2;
    break;
  default:
    break;
  }
  return std::clamp(row, 1, lastpagetop);
}

bool thumbnailtransparent(const std::string &image) {
  return iconbyfirstdot(image) || seethroughkind(image);
}
