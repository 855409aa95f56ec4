// Sounds for the export to mix: decoded as they are read, or whole.
#pragma once

#include "platform/export/gst/gstmodule.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

std::optional<std::vector<std::int16_t>> gstdecodesound(const std::string &nativepath);
std::unique_ptr<SoundStream> gstmakesoundstream();
