// The table operations the editor and the slide list share.
// Frame numbers outside 1..999 change nothing.
#pragma once

#include <string>
#include <vector>

#include "core/sld0.h"

// A frame made by a batch registration: the path, empty caption and sound,
// and a copy of the header's interval.
gfileb registeredframe(const SlideTable &t, const std::string &path);

// Removes frame n: later frames move one number down and entry 999 ends
// empty, its interval included.
void deleteframe(SlideTable &t, int n);

// Writes the pictures into frames n, n+1, ... over what is there, stopping
// after frame 999 and dropping the rest. Returns the last frame written (n
// when there is nothing to write).
int overwriteframes(SlideTable &t, int n, const std::vector<std::string> &paths);

// As overwriteframes, after moving frames n.. up by the number of pictures
// when that still leaves room below 1000; frames pushed past 999 are lost.
int insertframes(SlideTable &t, int n, const std::vector<std::string> &paths);

// First frame an append writes: one after the slide list's last frame (1000
// when the table is used up to frame 999).
int appendstart(const SlideTable &t);

// Writes the pictures after the slide list's last frame, dropping those that
// would go past frame 999. Returns how many were written.
int appendframes(SlideTable &t, const std::vector<std::string> &paths);

// Moves frame from to number to; the frames between shift one place towards
// the gap. Returns whether anything changed.
bool moveframe(SlideTable &t, int from, int to);

// Exchanges two frames. Returns whether anything changed.
bool swapframes(SlideTable &t, int a, int b);
