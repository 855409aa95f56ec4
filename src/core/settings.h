// The settings file karvent.ini: the last slide file, the show colour,
// whether large pictures are fitted to the show, and the show's effect.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/safefile.h"
#include "core/show/transition.h"

constexpr std::int32_t defaultcolor = 16777215; // white

struct Settings {
  std::string slidefilename; // native (UTF-8) file name, empty when absent
  std::int32_t color = defaultcolor;
  bool fitpictures = true;                   // section DISPLAY, key fitpictures: "1" on, "0" off
  Transition transition = Transition::tiles; // section DISPLAY, key transition
};

// Turns CP932 bytes into a UTF-8 file name (the text codec lives above core).
using Cp932ToUtf8 = std::function<std::string(const std::string &)>;

bool isvalidutf8(const std::string &bytes);

// A missing file, section or key gives the defaults; a colour that is not a
// whole number gives white; fitting is off only for "0"; a transition it
// does not know is the tiles. A file name written on Windows (CP932
// bytes that are not UTF-8) is converted.
Settings readsettings(const std::string &path, const Cp932ToUtf8 &fromcp932);

// Writes the keys, keeping everything else in the file; fitpictures and
// transition only when they differ from the default or the file has them. Raises
// "%s に書き込めません" with the path when the file cannot be written.
void writesettings(const std::string &path, const Settings &settings, const WriteFn &write = {});
