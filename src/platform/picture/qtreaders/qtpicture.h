// PNG, GIF, WebP and TIFF pictures through Qt's image readers (PNG and GIF
// built in, WebP and TIFF from qt6-image-formats-plugins).
#pragma once

#include <QImage>
#include <string>
#include <string_view>

// Reads the picture at nativepath as the kind its extension ext names (png,
// gif, webp, tif or tiff, in any letter case); the content is not consulted.
// A GIF gives its first frame, a TIFF its first page, turned upright by its
// own orientation tag. Transparency is kept. Raises the picture file errors
// of picturefile.h, the size limit checked on the declared size before
// anything is allocated, and "拡張子 .%s の画像形式は処理できません" when Qt
// has no reader for the kind here (its plugin is not installed).
// Qt refuses by default to allocate over 256 MB for one picture, less than a
// picture within our own limits needs (4 bytes a pixel); this raises it to
// fit. It stays the backstop for what a header does not declare.
void fitqtallocationlimit();

class QFile;
// Opens a picture file for a Qt reader, as openpicture() does (no folders,
// FIFOs or missing files: "ﾌｧｲﾙ %s は開けません").
void openforqt(QFile &file, const std::string &nativepath);

QImage readqtpicture(const std::string &nativepath, std::string_view ext);
