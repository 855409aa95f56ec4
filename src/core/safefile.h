// Saving a file so that a failure never destroys the file it replaces.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <sys/types.h>

#include "core/apperror.h"

// Writes bytes to a descriptor like ::write; tests pass one that fails.
using WriteFn = std::function<ssize_t(int fd, const void *data, std::size_t size)>;

// Writes all of data to fd through write (::write when empty), going on after
// short writes. A write of nothing counts as a full disk. Raises the
// platform's file error.
void writeall(int fd, const char *data, std::size_t size, const WriteFn &write);

// A new file being written in the folder of target (a native file name, links
// already followed), to replace target only when complete. Where the
// filesystem allows it the file has no name until commit (O_TMPFILE), so a
// process killed while writing leaves nothing behind; elsewhere it is a
// hidden ".name.XXXXXX" removed on failure.
class PendingFile {
public:
  // When the folder refuses the file, fd() is -1 and error() tells why.
  explicit PendingFile(const std::string &target);
  ~PendingFile();
  PendingFile(const PendingFile &) = delete;
  PendingFile &operator=(const PendingFile &) = delete;

  int fd() const { return fd_; }
  int error() const { return error_; }

  // Flushes the data and renames the file over target. Raises the platform's
  // file error, or renameerror's when the file cannot be given its name; the
  // file is then dropped when the object goes.
  void commit(const std::function<AppError(int)> &renameerror = ioerror);

private:
  int dir_ = -1;
  int fd_ = -1;
  int error_ = 0;
  std::string name_; // target's name within its folder
  std::string temp_; // the file's name in the folder while it has one
};

// Removes what saves of target killed at their last step left beside it:
// hidden ".name.XXXXXX" regular files of ours whose last change is before
// olderthan. Younger ones may belong to a save still going on.
void sweepleftovers(const std::string &target, std::time_t olderthan);

// Replaces the file at path (a native file name) with bytes. They go to a
// temporary file beside it, which is flushed and renamed over the old file
// only when everything was written; a symbolic link saves to the file it
// points to, and the new file keeps the old one's permissions. Failures
// raise the platform's file error message, "ﾌｧｲﾙ %s を作成できません" with
// path when its folder is not there, and leave the old file as it was and
// no temporary file behind.
// Where the folder refuses a temporary file but the old file is writable,
// the file is written in place: room for the new bytes is taken first, and
// the old bytes are held and written back when the write fails. Only there
// can a process killed part-way leave a file of old and new bytes.
void savefile(const std::string &path, const std::string &bytes, const WriteFn &write = {});
