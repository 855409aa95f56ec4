// What every picture decoder shares: the picture file opened once, the size
// it agrees to decode, and the messages it gives. The loader (pictureload.h)
// opens the file and hands it to the decoder of its kind, which reads it
// through the descriptor and never opens it again.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/apperror.h"

// A picture over these would need absurd memory (a 100-million-pixel picture
// is 400 MB at 32 bits); such a header is a damaged file or a decompression
// bomb, so it is refused before anything is allocated.
inline constexpr std::int64_t maxpicturepixels = 100'000'000;
inline constexpr std::int64_t maxpictureside = 32767;

// A picture file open for reading. Readers use pread (or a reader that
// starts from rewind()), so several decoders, and a fallback after a failed
// one, read the one descriptor each at its own place.
class PictureFile {
public:
  // A missing or unreadable file, a folder or any other non-regular file
  // raises "ﾌｧｲﾙ %s は開けません".
  explicit PictureFile(std::string nativepath);
  ~PictureFile();
  PictureFile(const PictureFile &) = delete;
  PictureFile &operator=(const PictureFile &) = delete;

  int fd() const { return fd_; }
  const std::string &path() const { return path_; }
  std::int64_t size() const { return size_; } // in bytes, when it was opened

  // Up to count bytes from offset; fewer only at the end of the file. A read
  // error raises it.
  std::size_t read(void *into, std::size_t count, std::int64_t offset) const;
  // Puts the descriptor's own position back at the start, for a reader that
  // reads sequentially.
  void rewind() const;

  // Raises "画像 %s は大きすぎて表示できません" when a header declares a
  // picture past the limits above.
  void checksize(std::int64_t width, std::int64_t height) const;
  AppError damaged() const;
  AppError toolarge() const;

  // The colour profile (ICC bytes) its decoder found in the file or built
  // from what the file names; empty for none. Noted while decoding, for the
  // loader to show the picture in its colours (colour/showncolours.h).
  void noteprofile(QByteArray icc) const { profile_ = std::move(icc); }
  const QByteArray &profile() const { return profile_; }

private:
  mutable QByteArray profile_; // what was learnt of the file, not the file's state
  std::string path_;
  int fd_ = -1;
  std::int64_t size_ = 0;
};

// Raises "画像 %s は大きすぎて表示できません" when a header declares a picture
// past the limits above.
void checkpicturesize(std::int64_t width, std::int64_t height, const std::string &nativepath);

// "画像ファイル %s を読み込めません（壊れているか形式が違います）"
AppError damagedpicture(const std::string &nativepath);

// "画像 %s は大きすぎて表示できません"
AppError picturetoolarge(const std::string &nativepath);
