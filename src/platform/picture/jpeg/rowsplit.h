// Two threads decoding the rows of one JPEG between them.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>

// A JPEG without restart markers can only be entropy-decoded from its start,
// so the second thread first skips (entropy-decodes only) every row above
// its band, while the first decodes from the top. The second skips to half
// way at once (the best meeting row is never above it), times that, and then
// settles the meeting row from the two rates; until then the first claims
// its rows a few at a time, so neither ever decodes a row the other does.
// Left to itself (the second thread late to start on a busy machine) the
// first simply decodes everything.
class RowSplit {
public:
  // Rows [top, end) are wanted; the first thread claims chunk rows at a time.
  RowSplit(unsigned top, unsigned end, unsigned chunk);

  // The first thread, having decoded up to row `at` at `nsperrow` each
  // (0 while unknown): the row to decode up to next; `at` when it is done.
  unsigned claim(unsigned at, double nsperrow);

  // The second thread, standing at row `at` after skipping rows at
  // `nsperskip` each: the row its band starts at, which it first skips to;
  // end when it leaves all to the first.
  unsigned settle(unsigned at, double nsperskip);

  // Where the second thread should stop skipping to time itself.
  unsigned probe() const { return top_ + (end_ - top_) / 2; }

  // Either thread gives up (an error); the other stops when it next looks.
  void cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }

private:
  std::mutex mutex_;
  const unsigned top_, end_, chunk_;
  unsigned claimed_;
  double decodens_ = 0;
  std::optional<unsigned> meet_;
  std::atomic<bool> cancelled_{false};
};

// The row where both threads finish together: the first at row `first`
// decoding at `decodens` a row, the second at row `second` skipping at
// `skipns` a row up to the meeting row and decoding from there to end.
unsigned balancedsplit(unsigned end, unsigned first, unsigned second, double skipns,
                       double decodens);
