#include "platform/picture/jpeg/rowsplit.h"

#include <algorithm>
#include <cmath>

unsigned balancedsplit(unsigned end, unsigned first, unsigned second, double skipns,
                       double decodens) {
  // first: (h - first) * decodens; second: (h - second) * skipns + (end - h) * decodens.
  const double c = std::max(decodens, skipns), e = skipns;
  const double h = (double(end) * c + double(first) * c - double(second) * e) / (2 * c - e);
  return static_cast<unsigned>(std::clamp(std::lround(h), 0L, long(end)));
}

RowSplit::RowSplit(unsigned top, unsigned end, unsigned chunk)
    : top_(top), end_(end), chunk_(std::max(chunk, 1u)), claimed_(top) {}

unsigned RowSplit::claim(unsigned at, double nsperrow) {
  const std::lock_guard lock(mutex_);
  if (nsperrow > 0)
    decodens_ = nsperrow;
  if (meet_)
    return *meet_;
  claimed_ = std::min(end_, std::max(claimed_, at) + chunk_);
  return claimed_;
}

unsigned RowSplit::settle(unsigned at, double nsperskip) {
  const std::lock_guard lock(mutex_);
  if (meet_)
    return *meet_;
  // Decoding a row costs more than skipping it; until the first thread has
  // timed its own, a photo's usual proportion stands in.
  const double decodens = decodens_ > 0 ? decodens_ : 1.6 * nsperskip;
  unsigned h = balancedsplit(end_, claimed_, at, nsperskip, decodens);
  h = std::max({h, claimed_, at});
  // Too little left to be worth a second thread: the first decodes it all.
  if (end_ - h < chunk_)
    h = end_;
  meet_ = h;
  return h;
}
