// The slide list's page: six thumbnails in two rows of three, whose top
// frame starts a row, and which of its pictures show their transparency.
#pragma once

#include <string>

#include "core/sld0.h"

constexpr int listslots = 6;                          // thumbnails on a page
constexpr int listrow = 3;                            // thumbnails in a row
constexpr int lastpagetop = maxframe - listslots + 1; // the page that ends at frame 999

// The page that shows frame n: its row's start (rows start at 1, 4, 7, ...),
// kept from 1 to lastpagetop.
int pagetopfor(int n);

// Whether a thumbnail keeps its picture's transparency. An icon does: the
// three characters after the first "." of the path (the first three when
// there is none) are "ICO" in any letter case, so a dot in a folder's name
// wins over the extension. The newer kinds that carry transparency (png,
// gif, webp, tif, tiff, heic, heif, avif by the last extension) do too,
// whatever the first dot says: their see-through pixels hold no colour of
// their own to fall back on.
bool thumbnailtransparent(const std::string &image);
