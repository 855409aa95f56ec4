// The colour profiles Qt's readers leave unread: a PNG's and a BMP's.
#pragma once

#include <QByteArray>

class PictureFile;

// A PNG's colour profile from its chunks before the picture data: iCCP's
// profile; none for an sRGB chunk; else one built of gAMA (with cHRM's
// primaries, or sRGB's). A gamma of 1/2.2 on sRGB's primaries counts as
// sRGB, which it approximates and which ImageMagick means by it. Empty when none, or it cannot be
// read.
QByteArray pngprofile(const PictureFile &file);

// The profile a BMP's V5 header embeds (PROFILE_EMBEDDED); empty when none.
QByteArray bmpprofile(const PictureFile &file);
