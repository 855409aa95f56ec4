// The one error type of the program: a message shown to the user in a box.
#pragma once

#include <stdexcept>
#include <string>

// How the argument of a message is encoded. Table text is Shift-JIS (CP932)
// bytes; file names of this machine and text typed in Qt widgets are UTF-8.
enum class ArgText { none, cp932, utf8 };

class AppError : public std::runtime_error {
public:
  // format is UTF-8 and holds at most one "%s", replaced by arg when shown.
  explicit AppError(std::string format, std::string arg = {}, ArgText kind = ArgText::none);

  const std::string &format() const { return format_; }
  const std::string &arg() const { return arg_; }
  ArgText argkind() const { return kind_; }

private:
  std::string format_;
  std::string arg_;
  ArgText kind_;
};

// Messages of the platform's file errors, mapped from errno once here.
AppError ioerror(int errnum);

// "ﾌｧｲﾙ %s は開けません" with a file name as held in the table.
AppError cannotopen(const std::string &name, ArgText kind);

// "ﾌｧｲﾙ %s を作成できません" with a native file name: a file whose folder
// does not exist, or that cannot be given its name.
AppError cannotcreate(const std::string &name);
