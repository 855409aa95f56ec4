// Reading and saving a full slide file: 999 frames with long Japanese paths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/sldread.h"
#include "core/sldwrite.h"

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
  // mkstemp fills in the X's in place, so it needs the string's own buffer. The descriptor is
  // closed at once because only the name is wanted. The file stays on disk until the caller
  // unlinks it.
  std::string name = "/tmp/quillane-bench-XXXXXX";
  ::close(::mkstemp(name.data()));
  return name;
}

void ReadFullFile(benchmark::State &state) {
  const auto path = tempfile();
  // Written once before the loop, so only reading is timed.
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

// One caption of the given length: the time must grow in step with it.
void ReadLongLine(benchmark::State &state) {
  const std::size_t length = static_cast<std::size_t>(state.range(0));
  // Only the caption grows with length; the lines around it stay fixed.
  const std::string bytes = "m\r\n0\r\n\r\n1\r\np\r\n" + std::string(length, 'x') + "\r\n\r\n1\r\n";
  SlideTable t;
  for (auto _ : state) {
    std::size_t at = 0;
    readsldfrom(t, [&](char *buffer, std::size_t size) {
      // Once all bytes are handed out, n is 0, which the reader gets as the end of the input. With
      // 10 bytes left and a buffer of 4, the calls return 4, 4, 2 and 0.
      const std::size_t n = std::min(size, bytes.size() - at);
      std::copy_n(bytes.data() + at, n, buffer);
      at += n;
      return static_cast<ssize_t>(n);
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.SetComplexityN(state.range(0));
}
// The lengths run over 1, 4, 16, 64 and 256 MiB, and the times are fitted to a straight line.
BENCHMARK(ReadLongLine)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 256 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
} // namespace
