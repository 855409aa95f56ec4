// libFuzzer target for the picture loader, one build per kind: the input is
// the file's content, loaded under the extension FUZZ_EXTENSION as the
// program loads a picture (full size, DCT-scaled, the show's region and the
// show's fitted picture, and the preview the file carries; a JPEG's EXIF
// orientation turns each). A picture either loads within the size limits or
// raises AppError.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "core/apperror.h"
#include "platform/picture/picturefile.h"
#include "platform/picture/pictureload.h"

namespace {
// Larger pictures are loaded once, see below.
constexpr std::int64_t largepicture = 16'000'000;

void checksize(const QImage &image) {
  if (static_cast<std::int64_t>(image.width()) * image.height() > maxpicturepixels ||
      image.width() > maxpictureside || image.height() > maxpictureside)
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const std::string path = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "picture_fuzz";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return "/dev/shm/quillane-fuzz-" + std::to_string(::getpid()) + "." FUZZ_EXTENSION;
  }();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size))
    std::abort();
  ::close(fd);
  try {
    checksize(loadpicturepreview(path, QSize(20, 15))); // the list's previews
  } catch (const AppError &) {
  }
  bool large = false;
  try {
    const QImage whole = loadpicture(path);
    checksize(whole);
    large = static_cast<std::int64_t>(whole.width()) * whole.height() > largepicture;
  } catch (const AppError &) {
  }
  // Past JPEG every load below decodes the whole picture again before
  // scaling or cutting it: for a few bytes rightly declaring a picture near
  // the limit (a HEIF grid of one tile, a GIF's screen) that is the same
  // work three times more, past the timeout under the sanitizers.
  if (large && std::string_view(FUZZ_EXTENSION) != "jpeg") {
    ::unlink(path.c_str());
    return 0;
  }
  try {
    checksize(loadpicture(path, 8));
  } catch (const AppError &) {
  }
  try {
    checksize(loadpictureregion(path, QSize(64, 48)).image);
  } catch (const AppError &) {
  }
  try {
    checksize(loadshowpicture(path, QSize(64, 48), QSize(40, 40)).image);
  } catch (const AppError &) {
  }
  ::unlink(path.c_str());
  return 0;
}
