#include "jpegdecode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

#include "picturefile.h"

namespace {
// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the setjmp in decode(). Warnings (corrupt or missing data
// that libjpeg can decode around) are neither printed nor fatal.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void errorexit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}

void nomessage(j_common_ptr) {}

// Each scan of a progressive JPEG is a pass over the whole picture, and a
// scan can be a few bytes: a small file repeating one scan thousands of
// times would hold the decoder for minutes. Encoders write ten or so (at
// most about twenty when they search for the smallest file); a file with
// more than this many is treated as damaged.
constexpr int maxjpegscans = 64;

void limitscans(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > maxjpegscans)
    errorexit(cinfo);
}

// Everything the decoding touches lives here, outside the function that calls
// setjmp, so that nothing it needs after a longjmp is an indeterminate local.
struct Decoder {
  jpeg_decompress_struct cinfo{};
  ErrorManager error{};
  jpeg_progress_mgr progress{};
  std::FILE *file = nullptr;
  QImage image;
  std::vector<JSAMPROW> rows;

  Decoder() {
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = errorexit;
    error.pub.output_message = nomessage;
    progress.progress_monitor = limitscans;
  }
  ~Decoder() {
    jpeg_destroy_decompress(&cinfo);
    if (file)
      std::fclose(file);
  }
  Decoder(const Decoder &) = delete;
  Decoder &operator=(const Decoder &) = delete;
};

enum class Outcome { decoded, damaged, toolarge };

// Photoshop, which writes nearly every CMYK JPEG, stores the inks inverted
// (0 = full ink) and says so with its Adobe marker; then R = C × K / 255 on
// the stored values. Without the marker the values are plain inks.
void cmyktorgb(uchar *row, JDIMENSION width, bool inverted) {
  auto *out = reinterpret_cast<QRgb *>(row);
  for (JDIMENSION x = 0; x < width; ++x) {
    const uchar *p = row + 4 * x;
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    // Reading p before writing out[x]: both cover the same four bytes.
    out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
  }
}

// No object with a destructor may be alive here while libjpeg runs: a
// longjmp out of it lands in this function and would skip that destructor.
Outcome decode(Decoder &d, int scaledenom, const std::string &nativepath, QSize limit,
               QSize &natural) {
  jpeg_decompress_struct &cinfo = d.cinfo;
  if (setjmp(d.error.jump))
    return Outcome::damaged;

  jpeg_create_decompress(&cinfo);
  cinfo.progress = &d.progress;
  jpeg_stdio_src(&cinfo, d.file);
  jpeg_read_header(&cinfo, TRUE);
  // The declared size, even for a scaled decode: a picture too large to show
  // gets no thumbnail either.
  checkpicturesize(cinfo.image_width, cinfo.image_height, nativepath);
  natural = QSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));

  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(scaledenom);
  bool cmyk = false;
  switch (cinfo.jpeg_color_space) {
  case JCS_GRAYSCALE:
    cinfo.out_color_space = JCS_GRAYSCALE;
    break;
  case JCS_CMYK:
  case JCS_YCCK:
    cinfo.out_color_space = JCS_CMYK;
    cmyk = true;
    break;
  default:
    // The alpha forms, unlike the X ones, make libjpeg fill the fourth byte
    // with 0xFF, which Format_RGB32 requires.
    cinfo.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    break;
  }
  jpeg_calc_output_dimensions(&cinfo);
  const bool region = limit.isValid();
  if (region) {
    // libjpeg widens the crop to whole blocks; what it decodes it returns.
    jpeg_start_decompress(&cinfo);
    JDIMENSION x = 0, width = std::min<JDIMENSION>(cinfo.output_width,
                                                   static_cast<JDIMENSION>(limit.width()));
    jpeg_crop_scanline(&cinfo, &x, &width);
  }
  const JDIMENSION height =
      region ? std::min<JDIMENSION>(cinfo.output_height, static_cast<JDIMENSION>(limit.height()))
             : cinfo.output_height;

  // Allocated before jpeg_start_decompress, which reads a whole progressive
  // file: no point in decoding what there is no memory to hold.
  const auto format =
      cinfo.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
  d.image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(height), format);
  if (d.image.isNull()) // out of memory
    return Outcome::toolarge;
  d.rows.resize(height);
  for (JDIMENSION y = 0; y < height; ++y)
    d.rows[y] = d.image.scanLine(static_cast<int>(y));

  if (!region)
    jpeg_start_decompress(&cinfo);
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < height) {
    const JDIMENSION first = cinfo.output_scanline;
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, d.rows.data() + first, height - first);
    if (cmyk)
      for (JDIMENSION y = first; y < first + got; ++y)
        cmyktorgb(d.rows[y], cinfo.output_width, inverted);
  }
  // No jpeg_finish_decompress: what follows the last row is nothing we show,
  // and the rows below the region are never decoded.
  return Outcome::decoded;
}
} // namespace

namespace {
QImage decodefile(const std::string &nativepath, int scaledenom, QSize limit, QSize &natural) {
  Decoder d;
  const int fd = openpicture(nativepath);
  d.file = ::fdopen(fd, "rb");
  if (!d.file) {
    ::close(fd);
    throw cannotopen(nativepath, ArgText::utf8);
  }
  switch (decode(d, std::clamp(scaledenom, 1, 8), nativepath, limit, natural)) {
  case Outcome::decoded:
    break;
  case Outcome::damaged:
    throw damagedpicture(nativepath);
  case Outcome::toolarge:
    throw picturetoolarge(nativepath);
  }
  return std::move(d.image);
}
} // namespace

QImage decodejpeg(const std::string &nativepath, int scaledenom) {
  QSize natural;
  return decodefile(nativepath, scaledenom, QSize(), natural);
}

QImage decodejpegregion(const std::string &nativepath, QSize limit, QSize &natural) {
  return decodefile(nativepath, 1, limit, natural);
}
