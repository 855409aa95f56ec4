// BMP, ICO, PNG, GIF, WebP and TIFF pictures through Qt's image readers (PNG,
// GIF, BMP and ICO built in, WebP and TIFF from qt6-image-formats-plugins).
// Each reads the picture file handed to it (picturefile.h) as the kind its
// extension names; the content is not consulted. Transparency is kept. They
// raise the picture file errors of picturefile.h, the size limit checked on
// the declared size before anything is allocated.
#pragma once

#include <QImage>
#include <string_view>

class PictureFile;

// Whether Qt has a reader here for the kind ext names (png, gif, webp, tif or
// tiff, in any letter case): WebP's and TIFF's come from a plugin that may
// be missing.
bool qtcanread(std::string_view ext);

// A GIF gives its first frame, a TIFF its first page, turned upright by its
// own orientation tag.
QImage readqtpicture(const PictureFile &file, std::string_view ext);

QImage readbmp(const PictureFile &file);

// An icon shows its image nearest 32×32 in the most colours (iconpick.h).
QImage readicon(const PictureFile &file);
