// Sounds decoded whole into memory, for the export to mix.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

std::optional<std::vector<std::int16_t>> gstdecodesound(const std::string &nativepath);
