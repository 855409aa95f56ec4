// The codecs an AVI file's streams name in its headers, for saying which
// one the media backend has no decoder for.
#pragma once

#include <string>

// "video SNOW, sound 0x0002" for an AVI with those streams (the video's
// four-character code, the sound's format tag); empty for a file that is no
// AVI or names none.
std::string avicodecs(const std::string &nativepath);
