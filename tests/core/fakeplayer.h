// A player that plays nothing: the test says when a play reaches its end.
#pragma once

#include <string>
#include <vector>

#include "core/apperror.h"
#include "core/show/player.h"

class FakePlayer : public Player {
public:
  void open(const std::string &filename) override {
    close();
    name_ = filename;
    if (filename.find("missing") != std::string::npos)
      throw AppError("ﾌｧｲﾙ %s は開けません", filename, ArgText::cp932);
    opened_ = true;
    failed_ = false;
    log.push_back("open " + filename);
  }
  void play() override {
    if (!opened_)
      throw AppError("not open");
    done_ = false;
    playing_ = true;
    log.push_back("play " + name_);
  }
  void close() override {
    if (opened_)
      log.push_back("close");
    if (playing_)
      done_ = false; // only a play cut short
    playing_ = false;
    opened_ = false;
    failed_ = false;
  }
  bool done() const override { return done_; }
  bool failed() const override { return failed_; }
  const std::string &filename() const override { return name_; }

  // The play under way reaches its end.
  void finish() {
    if (playing_)
      done_ = true;
    playing_ = false;
  }

  // The backend refuses the play under way, a moment after it started.
  void fail() {
    if (playing_) {
      failed_ = true;
      playing_ = false;
    }
  }

  std::vector<std::string> log;
  std::vector<std::string> shell; // files handed to the desktop
  ShellOpen shellopen() {
    return [this](const std::string &path) { shell.push_back(path); };
  }

private:
  std::string name_;
  bool opened_ = false;
  bool playing_ = false;
  bool done_ = true;
  bool failed_ = false;
};
