// Loading a picture the way the program's pictures are named: by the
// extension of the file name, whatever its letter case (IMG_0001.JPG).
#pragma once

#include <QImage>
#include <string>

// Every picture comes in the colours its embedded colour profile gives
// (colour/showncolours.h), converted once at the size it is returned at.

// Loads the picture at nativepath (a UTF-8 Linux file name): bmp, ico, png,
// gif, webp, tif and tiff through Qt's readers (qtpicture.h), jpg and jpeg
// through libjpeg-turbo (turned upright by the orientation a photo records),
// heic, heif and avif through libheif (heifdecode.h).
// The content must match the extension; nothing is guessed from it (libheif
// alone tells its codecs apart). An icon shows its image nearest 32×32 in the
// most colours. Transparency is kept. Raises AppError:
//   "拡張子 .%s の画像形式は処理できません" for any other extension (the
//       argument is the extension as written, empty when there is none),
//   "ﾌｧｲﾙ %s は開けません" when the file is missing, unreadable or a folder,
//   "画像ファイル %s を読み込めません（壊れているか形式が違います）" for a damaged file,
//   "画像 %s は大きすぎて表示できません" when its header declares more than
//       100 million pixels or a side over 32767, before anything is allocated.
QImage loadpicture(const std::string &nativepath);

// Whether loadpicture reads files of this name's kind: its extension, in any
// letter case, is one of those above. The content is not looked at.
bool readablepicturename(const std::string &nativepath);

// The same, decoding a JPEG at 1/scaledenom of its size (1, 2, 4 or 8) with
// libjpeg's DCT scaling; other kinds come at full size.
QImage loadpicture(const std::string &nativepath, int scaledenom);

// A smaller copy of the same picture that the file carries, covering box
// when shown upright: a camera JPEG's preview (jpegdecode.h) or a HEIF
// thumbnail (heifdecode.h). A null image when there is none that will do or
// it will not decode; raises only when the file cannot be opened.
QImage loadpicturepreview(const std::string &nativepath, QSize box);

// A thumbnail of at most box, the file opened once: made of the smaller copy
// it carries as above, else of the picture itself (a JPEG decoded at the
// smallest of libjpeg's eighths whose stored size still covers box), each
// side shrunk to the box on its own when larger. Raises as loadpicture.
QImage loadthumbnail(const std::string &nativepath, QSize box);

// What of a picture can be seen through a window of at most limit pixels from
// its top-left corner, and the picture's whole size. A JPEG is decoded only
// for that part; other kinds are loaded whole.
struct PictureRegion {
  QImage image;
  QSize natural;
};
PictureRegion loadpictureregion(const std::string &nativepath, QSize limit);

// What a show window shows of a picture: with fitting on (fitarea valid) the
// whole picture, shrunk to fit fitarea when it is larger, as image and
// natural; otherwise as loadpictureregion.
PictureRegion loadshowpicture(const std::string &nativepath, QSize limit, QSize fitarea);
