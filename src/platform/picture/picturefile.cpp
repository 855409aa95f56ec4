#include "platform/picture/picturefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openpicture(const std::string &nativepath) {
  // O_NONBLOCK keeps a FIFO that happens to bear a picture's name from
  // hanging the program; it is refused just below anyway.
  const int fd = ::open(nativepath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    throw cannotopen(nativepath, ArgText::utf8);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw cannotopen(nativepath, ArgText::utf8);
  }
  return fd;
}

void checkpicturesize(std::int64_t width, std::int64_t height, const std::string &nativepath) {
  if (width > maxpictureside || height > maxpictureside || width * height > maxpicturepixels)
    throw picturetoolarge(nativepath);
}

AppError damagedpicture(const std::string &nativepath) {
  return AppError("画像ファイル %s を読み込めません（壊れているか形式が違います）", nativepath,
                  ArgText::utf8);
}

AppError picturetoolarge(const std::string &nativepath) {
  return AppError("画像 %s は大きすぎて表示できません", nativepath, ArgText::utf8);
}
