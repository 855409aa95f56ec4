// A show window that records what a show asks of it.
#pragma once

#include <string>
#include <vector>

#include "core/show/manualshow.h"

class FakeView : public ManualView {
public:
  void drawframe(int n) override { log.push_back("draw " + std::to_string(n)); }
  void clearframe() override { log.push_back("clear"); }
  void setcaption(const std::string &c) override { caption = c; }
  void hideshow() override { log.push_back("hide"); }
  void framedone(int n, bool first, bool last) override {
    log.push_back("done " + std::to_string(n) + (first ? " first" : "") + (last ? " last" : ""));
  }
  void togglename() override { log.push_back("toggle"); }

  // What the window was asked to do since the last call, comma-separated.
  std::string take() {
    std::string s;
    for (const auto &e : log)
      s += (s.empty() ? "" : ",") + e;
    log.clear();
    return s;
  }

  std::vector<std::string> log;
  std::string caption;
};
