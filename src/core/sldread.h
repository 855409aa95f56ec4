// Reading a slide file into the table.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

#include "core/apperror.h"
#include "core/sld0.h"

// What a load did, for the editor to bring its widgets in line.
struct SldLoad {
  bool opened = false;  // false: the file could not be opened, the table is reset
  bool dropped = false; // the file held more records than the table, the rest was not loaded
  std::optional<AppError> error; // a read error ended the load; the records read so far stay
};

// Reads up to size bytes like ::read: the count, 0 at the end, -1 with errno.
using ReadFn = std::function<ssize_t(char *buffer, std::size_t size)>;

// Resets the table (every interval "1", header flag "0") and fills it with the
// slide file at path, a native file name. A folder or any other file that is
// not a regular file counts as one that cannot be opened.
SldLoad readsldfile(SlideTable &t, const std::string &path);

// The same from an opened source.
SldLoad readsldfrom(SlideTable &t, const ReadFn &read);
