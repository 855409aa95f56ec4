// Reading and saving a full slide file: 999 frames with long Japanese paths.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "sldread.h"
#include "sldwrite.h"

namespace {
SlideTable fulltable() {
  SlideTable t;
  resettable(t, "3");
  for (int n = 1; n <= maxframe; ++n) {
    const auto s = std::to_string(n);
    t[n] = {"C:\\\x8E\xCA\x90\x5E\\\x95\x5C\x8E\x86\\picture" + s + ".jpg", "\x8D\xF7 " + s,
            "C:\\sound\\" + s + ".wav", "5"};
  }
  return t;
}

std::string tempfile() {
  std::string name = "/tmp/quillane-bench-XXXXXX";
  ::close(::mkstemp(name.data()));
  return name;
}

void ReadFullFile(benchmark::State &state) {
  const auto path = tempfile();
  writesld(fulltable(), path, PathMode::keep, "");
  SlideTable t;
  for (auto _ : state)
    benchmark::DoNotOptimize(readsldfile(t, path));
  ::unlink(path.c_str());
}
BENCHMARK(ReadFullFile);

void SaveFullFile(benchmark::State &state) {
  const auto path = tempfile();
  const auto t = fulltable();
  for (auto _ : state)
    writesld(t, path, PathMode::strip, "");
  ::unlink(path.c_str());
}
BENCHMARK(SaveFullFile);
} // namespace
