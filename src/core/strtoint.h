// Whole-number conversion with the rule users' files and answers rely on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/apperror.h"

// Optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x". Nothing may follow. Hexadecimal
// values up to FFFFFFFF wrap into the signed range, decimals must fit it.
std::optional<std::int32_t> parseint(const std::string &text);

// As parseint, but raises "'%s' は整数ではありません" with the text.
std::int32_t strtoint(const std::string &text, ArgText kind);
