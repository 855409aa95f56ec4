// Saving a file so that a failure never destroys the file it replaces.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

#include "apperror.h"

// Writes bytes to a descriptor like ::write; tests pass one that fails.
using WriteFn = std::function<ssize_t(int fd, const void *data, std::size_t size)>;

// Writes all of data to fd through write (::write when empty), going on after
// short writes. A write of nothing counts as a full disk. Raises the
// platform's file error.
void writeall(int fd, const char *data, std::size_t size, const WriteFn &write);

// Replaces the file at path (a native file name) with bytes. They go to a
// temporary file beside it, which is flushed and renamed over the old file
// only when everything was written; a symbolic link saves to the file it
// points to, and the new file keeps the old one's permissions. Where the
// folder refuses a temporary file but the file itself is writable, the file
// is written in place. Failures raise the platform's file error message and
// leave no temporary file behind.
void savefile(const std::string &path, const std::string &bytes, const WriteFn &write = {});
