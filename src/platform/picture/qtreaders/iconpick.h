// Which image of a Windows icon file to show.
#pragma once

class QIODevice;

// Windows showed an icon at 32×32, or the nearest size it holds, in the most
// colours; Qt's reader would take the first image. Reads the icon directory
// from the device (at the start of the file) and returns the index of that
// image; ties go to the earlier one. Returns 0 when the directory cannot be
// read, leaving the reader to report the damage. Leaves the device where
// it found it.
int pickicon(QIODevice &device);
