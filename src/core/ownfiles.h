// The program's own files in its working folder (homedir).
#pragma once

inline constexpr const char *mascotbmp = "mascot.bmp";    // no picture, or one that cannot be shown
inline constexpr const char *avibmp = "avi.bmp";          // stands for a movie frame's picture
inline constexpr const char *blankbmp = "blank.bmp";      // an empty slot of the slide list
inline constexpr const char *settingsini = "karvent.ini"; // the settings file
