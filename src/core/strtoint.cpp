/*
 * Parses in one pass from left to right: blanks, sign, base prefix, digits. strtoint only turns
 * parseint's empty result into an error.
 */
#include "core/strtoint.h"

namespace {
int digitvalue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  // In base 10 an "a" has value 10 and is refused here.
  return v < base ? v : -1;
}
} // namespace

std::optional<std::int32_t> parseint(const std::string &text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Refuses an empty text and a lone "-", "$" or "0x".
  if (i == text.size())
    return std::nullopt;

  // The limit applies before the sign: "-2147483648" passes, "2147483648" does not.
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = digitvalue(text[i], base);
    if (d < 0)
      return std::nullopt;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    // Checked at each digit, so the 64-bit value cannot overflow however long the text.
    if (value > limit)
      return std::nullopt;
  }
  auto result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  // Negated unsigned, because negating -2147483648 as a signed value would overflow.
  if (negative)
    result = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(result));
  return result;
}

std::int32_t strtoint(const std::string &text, ArgText kind) {
  if (auto v = parseint(text))
    return *v;
  throw AppError("'%s' は整数ではありません", text, kind);
}
