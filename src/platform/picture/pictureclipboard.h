// Putting a picture on the system clipboard in its own kind's form.
#pragma once

#include <QImage>
#include <string>

// Replaces the clipboard's contents with the picture loaded from nativepath:
// a bitmap for bitmaps, JPEGs and icons (an icon keeps its alpha), and for a
// metafile a bitmap of it together with the metafile's own data. Raises the
// metafile's load error with the clipboard untouched.
void copypicture(const std::string &nativepath, const QImage &picture);
