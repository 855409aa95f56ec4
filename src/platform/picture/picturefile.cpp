/*
 * Opens a picture file once, reads it at given offsets for the decoders, and builds the errors
 * they share. The constructor either leaves an open descriptor to a regular file or throws, so the
 * other methods needn't test it.
 */
#include "platform/picture/picturefile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PictureFile::PictureFile(std::string nativepath) : path_(std::move(nativepath)) {
  // O_NONBLOCK keeps a FIFO that happens to bear a picture's name from
  // hanging the program; it is refused just below anyway.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0)
    throw cannotopen(path_, ArgText::utf8);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    // The destructor doesn't run when a constructor throws, hence the close by hand above.
    throw cannotopen(path_, ArgText::utf8);
  }
  size_ = st.st_size;
}

PictureFile::~PictureFile() {
  ::close(fd_);
}

std::size_t PictureFile::read(void *into, std::size_t count, std::int64_t offset) const {
  auto *out = static_cast<char *>(into);
  std::size_t done = 0;
  while (done < count) {
    // pread may return less than asked, so the loop goes on from what it has; it leaves the
    // descriptor's own position alone.
    const ssize_t got = ::pread(fd_, out + done, count - done, offset + std::int64_t(done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      throw ioerror(errno);
    if (got == 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void PictureFile::rewind() const {
  ::lseek(fd_, 0, SEEK_SET);
}

void PictureFile::checksize(std::int64_t width, std::int64_t height) const {
  checkpicturesize(width, height, path_);
}

AppError PictureFile::damaged() const {
  return damagedpicture(path_);
}

AppError PictureFile::toolarge() const {
  return picturetoolarge(path_);
}

void checkpicturesize(std::int64_t width, std::int64_t height, const std::string &nativepath) {
  // Sides are tested first, which keeps the product far from overflowing. 20000 by 6000 passes
  // that test but is refused for its 120 million pixels.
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
