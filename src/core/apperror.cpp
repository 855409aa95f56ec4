/*
 * Builds the program's error messages, keeping the format and its argument beside the finished
 * text so that the argument's encoding stays known.
 */
#include "core/apperror.h"

#include <cerrno>

namespace {
// Replaces the first "%s" only; without one, arg is left out of the text.
std::string substitute(const std::string &format, const std::string &arg) {
  std::string out = format;
  if (auto at = out.find("%s"); at != std::string::npos)
    out.replace(at, 2, arg);
  return out;
}
} // namespace

// The base class is initialised before the members, so substitute reads both strings before they
// are moved from.
AppError::AppError(std::string format, std::string arg, ArgText kind)
    : std::runtime_error(substitute(format, arg)), format_(std::move(format)), arg_(std::move(arg)),
      kind_(kind) {}

AppError ioerror(int errnum) {
  switch (errnum) {
  case EACCES:
  case EPERM:
    return AppError("ﾌｧｲﾙへのｱｸｾｽが拒否されました");
  case ENOSPC:
    return AppError("ﾃﾞｨｽｸがいっぱいです");
  default:
    return AppError("I/O ｴﾗｰ (" + std::to_string(errnum) + ")");
  }
}

AppError cannotopen(const std::string &name, ArgText kind) {
  return AppError("ﾌｧｲﾙ %s は開けません", name, kind);
}

AppError cannotcreate(const std::string &name) {
  return AppError("ﾌｧｲﾙ %s を作成できません", name, ArgText::utf8);
}
