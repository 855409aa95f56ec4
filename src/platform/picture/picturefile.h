// What every picture decoder shares: opening the file, the size it agrees to
// decode, and the messages it gives.
#pragma once

#include <cstdint>
#include <string>

#include "core/apperror.h"

// A picture over these would need absurd memory (a 100-million-pixel picture
// is 400 MB at 32 bits); such a header is a damaged file or a decompression
// bomb, so it is refused before anything is allocated.
inline constexpr std::int64_t maxpicturepixels = 100'000'000;
inline constexpr std::int64_t maxpictureside = 32767;

// Opens a picture file for reading and returns its descriptor. A missing or
// unreadable file, a folder or any other non-regular file raises "ﾌｧｲﾙ %s
// は開けません".
int openpicture(const std::string &nativepath);

// Raises "画像 %s は大きすぎて表示できません" when a header declares a picture
// past the limits above.
void checkpicturesize(std::int64_t width, std::int64_t height, const std::string &nativepath);

// "画像ファイル %s を読み込めません（壊れているか形式が違います）"
AppError damagedpicture(const std::string &nativepath);

// "画像 %s は大きすぎて表示できません"
AppError picturetoolarge(const std::string &nativepath);
