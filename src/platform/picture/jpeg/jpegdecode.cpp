#include "platform/picture/jpeg/jpegdecode.h"

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "core/fit.h"
#include "platform/picture/jpeg/jpegdc.h"
#include "platform/picture/jpeg/jpegpreview.h"
#include "platform/picture/jpeg/jpegprofile.h"
#include "platform/picture/jpeg/jpegsource.h"
#include "platform/picture/jpeg/rowsplit.h"
#include "platform/picture/orientation.h"
#include "platform/picture/picturefile.h"
#include "platform/picture/picturememory.h"
#include "platform/picture/pictureshrink.h"
#include "platform/system/workahead.h"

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

struct Progress {
  jpeg_progress_mgr pub{};
  RowSplit *split = nullptr; // a second decoder stops when its split is cancelled
};

void watchprogress(j_common_ptr cinfo) {
  const auto *progress = reinterpret_cast<Progress *>(cinfo->progress);
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > maxjpegscans ||
      (progress->split && progress->split->cancelled()))
    errorexit(cinfo);
}

// retry: the DC pass gave up; libjpeg decodes the file afresh.
enum class Outcome { decoded, damaged, toolarge, retry };

// Everything the decoding touches lives here, outside the function that calls
// setjmp, so that nothing it needs after a longjmp is an indeterminate local.
struct Decoder {
  jpeg_decompress_struct cinfo{};
  ErrorManager error{};
  Progress progress;
  int fd = -1; // the picture file's, read through source
  JpegFileSource source;
  std::vector<unsigned char> memory; // decoded from here when there is no file
  QImage image;
  std::vector<JSAMPROW> rows;
  // The second thread of a split decode, and what it came to.
  std::unique_ptr<RowSplit> split;
  std::thread helper;
  Outcome helperoutcome = Outcome::decoded;
  bool dcpass = true; // a 1/8 decode may take the DC pass (jpegdc.h)

  Decoder() {
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = errorexit;
    error.pub.output_message = nomessage;
    progress.pub.progress_monitor = watchprogress;
  }
  ~Decoder() {
    stophelper();
    jpeg_destroy_decompress(&cinfo);
  }
  Decoder(const Decoder &) = delete;
  Decoder &operator=(const Decoder &) = delete;

  void stophelper() {
    if (split)
      split->cancel();
    if (helper.joinable())
      helper.join();
  }
};

// What of the picture to decode, in the upright picture's terms.
struct Request {
  int scaledenom = 1;  // the whole picture at 1/scaledenom of its size
  QSize region;        // or only its top-left part of at most this size
  QSize fit;           // or the whole picture shrunk to fit this area
  QSize cover;         // or the whole picture at the smallest eighth covering it
  int orientation = 0; // the turn to apply; 0: as the file's EXIF block says
};

// What decode() leaves for the caller: the part of the stored picture to
// keep, its turn and the size to bring it to.
struct Decoded {
  QRect keep;
  int orientation = 1;
  QSize scaleto; // invalid: as decoded
};

// The EXIF block's orientation, from the markers libjpeg kept.
int orientationof(const jpeg_decompress_struct &cinfo) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 &&
        std::equal(m->data, m->data + 6, "Exif\0\0"))
      return exiforientation(m->data, m->data_length);
  return 1;
}

// The colour profile, from the markers libjpeg kept.
QByteArray profileof(const jpeg_decompress_struct &cinfo) {
  std::vector<JpegMarker> markers;
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
    markers.push_back({m->marker, m->data, m->data_length});
  return jpegprofile(markers);
}

// The smallest of libjpeg's scales that still covers the stored size
// wanted, so a fitted picture is made from as few pixels as it can be. Only
// 1/8, 1/4, 1/2 and 1: libjpeg-turbo has SIMD code for those, and its other
// eighths are slower than the next of these up (5/8 slower than 8/8).
unsigned eighthsfor(JDIMENSION width, JDIMENSION height, QSize wanted) {
  for (unsigned m = 1; m < 8; m *= 2)
    if ((width * m + 7) / 8 >= static_cast<JDIMENSION>(wanted.width()) &&
        (height * m + 7) / 8 >= static_cast<JDIMENSION>(wanted.height()))
      return m;
  return 8;
}

// The smallest of libjpeg's 1/8, 1/4 and 1/2 of the stored size that still
// covers box; 1 when none does.
int coveringdenom(QSize stored, QSize box) {
  for (const int d : {8, 4, 2})
    if ((stored.width() + d - 1) / d >= box.width() &&
        (stored.height() + d - 1) / d >= box.height())
      return d;
  return 1;
}

// Photoshop, which writes nearly every CMYK JPEG, stores the inks inverted
// (0 = full ink) and says so with its Adobe marker; then R = C × K / 255 on
// the stored values. Without the marker the values are plain inks.
void cmyktorgb(uchar *row, JDIMENSION width, bool inverted) {
  auto *out = reinterpret_cast<QRgb *>(row);
  for (JDIMENSION x = 0; x < width; ++x) {
    const uchar *p = row + std::size_t{4} * x;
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

// What a second decoder repeats to make the same rows as the first.
struct Setup {
  int fd = -1;
  unsigned scalenum = 1, scaledenom = 1;
  J_COLOR_SPACE outspace = JCS_UNKNOWN;
  bool crop = false;
  JDIMENSION cropx = 0, cropwidth = 0; // as asked of jpeg_crop_scanline
  JDIMENSION outputwidth = 0;          // what the first decoder got
  JDIMENSION top = 0, end = 0;         // the output rows wanted; rows[0] is top's
  bool cmyk = false;
  JSAMPROW *rows = nullptr;
};

// Reads the output rows up to `to` into rows (rows[0] being row top's).
void readrows(jpeg_decompress_struct &cinfo, JSAMPROW *rows, JDIMENSION top, JDIMENSION to,
              bool cmyk) {
  const bool inverted = cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < to) {
    const JDIMENSION first = cinfo.output_scanline - top;
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows + first, to - cinfo.output_scanline);
    if (cmyk)
      for (JDIMENSION y = first; y < first + got; ++y)
        cmyktorgb(rows[y], cinfo.output_width, inverted);
  }
}

double nanosecondssince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The second decoder of a split picture: from its own reading of the same
// file, the rows from where the split settles to the end.
Outcome decodeband(Decoder &d, const Setup &setup) {
  jpeg_decompress_struct &cinfo = d.cinfo;
  if (setjmp(d.error.jump))
    return Outcome::damaged;

  jpeg_create_decompress(&cinfo);
  cinfo.progress = &d.progress.pub;
  jpegfilesource(&cinfo, d.source, setup.fd);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_num = setup.scalenum;
  cinfo.scale_denom = setup.scaledenom;
  cinfo.out_color_space = setup.outspace;
  jpeg_start_decompress(&cinfo);
  if (setup.crop) {
    JDIMENSION x = setup.cropx, width = setup.cropwidth;
    jpeg_crop_scanline(&cinfo, &x, &width);
  }
  if (cinfo.output_width != setup.outputwidth || cinfo.output_height < setup.end)
    return Outcome::damaged;
  RowSplit &split = *d.progress.split;
  const auto start = std::chrono::steady_clock::now();
  // On a whole iMCU row: libjpeg-turbo 2.1 misplaces the rows after a second
  // skip that starts part-way through one (4:2:2 and other sampling without
  // context rows).
#if JPEG_LIB_VERSION >= 70
  const auto imcurows =
      static_cast<JDIMENSION>(cinfo.max_v_samp_factor * cinfo.min_DCT_v_scaled_size);
#else
  const auto imcurows =
      static_cast<JDIMENSION>(cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size);
#endif
  const JDIMENSION probe = split.probe() / imcurows * imcurows;
  if (probe == 0)
    return Outcome::decoded; // too few rows to share: the first decoder does them
  if (jpeg_skip_scanlines(&cinfo, probe) != probe)
    return Outcome::damaged;
  const JDIMENSION from = split.settle(probe, nanosecondssince(start) / probe);
  if (from >= setup.end)
    return Outcome::decoded; // the first decoder does it all
  if (jpeg_skip_scanlines(&cinfo, from - probe) != from - probe)
    return Outcome::damaged;
  readrows(cinfo, setup.rows, setup.top, setup.end, setup.cmyk);
  return Outcome::decoded;
}

// A second thread pays off where decoding a row costs well beyond
// entropy-decoding it (near full scale) and there are many rows; not for a
// file of several scans, which is read whole before its first row; not for
// work done ahead, which leaves the other core to the rest of the machine.
bool worthsplitting(jpeg_decompress_struct &cinfo, JDIMENSION rows) {
  static const bool severalcores = std::thread::hardware_concurrency() > 1;
  return cinfo.scale_num * 2 >= cinfo.scale_denom && rows >= 256 &&
         std::uint64_t{cinfo.output_width} * rows >= 2'000'000 &&
         !jpeg_has_multiple_scans(&cinfo) && severalcores && !isworkahead();
}

// Starts the second decoder; without a thread the first decodes alone.
void startsplit(Decoder &d, const Setup &setup) {
  d.split = std::make_unique<RowSplit>(setup.top, setup.end, 32);
  try {
    d.helper = std::thread([&d, setup] {
      Decoder helper;
      helper.progress.split = d.split.get();
      d.helperoutcome = decodeband(helper, setup);
    });
  } catch (const std::system_error &) {
    d.split.reset();
  }
}

// The picture at 1/8 by the DC pass, from where jpeg_read_header left the
// input.
Outcome decodedc(Decoder &d, Decoded &out) {
  jpeg_decompress_struct &cinfo = d.cinfo;
  const auto format =
      cinfo.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
  d.image = newpicture(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                       format);
  if (d.image.isNull())
    return Outcome::toolarge;
  JpegDcInput input{cinfo.src->next_input_byte, cinfo.src->bytes_in_buffer};
  if (d.fd >= 0) {
    input.fd = d.fd;
    input.offset = d.source.offset;
    input.buffer = d.source.buffer.get();
    input.capacity = JpegFileSource::capacity;
  }
  if (!decodejpegdc(cinfo, input, d.image))
    return Outcome::retry;
  out.keep = d.image.rect();
  return Outcome::decoded;
}

// No object with a destructor may be alive here while libjpeg runs: a
// longjmp out of it lands in this function and would skip that destructor.
Outcome decode(Decoder &d, const Request &request, const PictureFile &file, QSize &natural,
               Decoded &out) {
  jpeg_decompress_struct &cinfo = d.cinfo;
  if (setjmp(d.error.jump)) {
    d.stophelper();
    return Outcome::damaged;
  }

  jpeg_create_decompress(&cinfo);
  cinfo.progress = &d.progress.pub;
  if (d.fd >= 0)
    jpegfilesource(&cinfo, d.source, d.fd);
  else
    jpeg_mem_src(&cinfo, d.memory.data(), static_cast<unsigned long>(d.memory.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF); // the ICC profile, in pieces
  jpeg_read_header(&cinfo, TRUE);
  file.noteprofile(profileof(cinfo));
  // The declared size, even for a scaled decode: a picture too large to show
  // gets no thumbnail either.
  file.checksize(cinfo.image_width, cinfo.image_height);
  const QSize stored(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
  out.orientation = request.orientation != 0 ? request.orientation : orientationof(cinfo);
  natural = uprightsize(stored, out.orientation);

  // The stored rows and columns wanted, at full scale.
  QRect part(QPoint(0, 0), stored);
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(request.scaledenom);
  if (request.cover.isValid())
    cinfo.scale_denom = static_cast<unsigned>(coveringdenom(stored, request.cover));
  if (request.region.isValid()) {
    part =
        storedrect(stored, out.orientation, QRect(QPoint(0, 0), natural.boundedTo(request.region)));
  } else if (request.fit.isValid()) {
    const FitSize fitted =
        fitsize(natural.width(), natural.height(), request.fit.width(), request.fit.height());
    if (QSize(fitted.width, fitted.height) != natural) {
      out.scaleto = QSize(fitted.width, fitted.height);
      cinfo.scale_num = eighthsfor(cinfo.image_width, cinfo.image_height,
                                   uprightsize(out.scaleto, out.orientation));
      cinfo.scale_denom = 8;
    }
  }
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
  const bool region = request.region.isValid();
  JDIMENSION firstcolumn = 0;
  if (region) {
    // libjpeg widens the crop to whole blocks; what it decodes it returns.
    jpeg_start_decompress(&cinfo);
    firstcolumn = static_cast<JDIMENSION>(part.x());
    JDIMENSION width = static_cast<JDIMENSION>(part.width());
    jpeg_crop_scanline(&cinfo, &firstcolumn, &width);
  }
  if (!region && d.dcpass && cinfo.scale_num * 8 == cinfo.scale_denom && jpegdcdecodable(cinfo))
    return decodedc(d, out);
  const JDIMENSION top = region ? static_cast<JDIMENSION>(part.y()) : 0;
  const JDIMENSION height = region ? static_cast<JDIMENSION>(part.height()) : cinfo.output_height;

  // Allocated before jpeg_start_decompress, which reads a whole progressive
  // file: no point in decoding what there is no memory to hold.
  const auto format =
      cinfo.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
  d.image = newpicture(static_cast<int>(cinfo.output_width), static_cast<int>(height), format);
  if (d.image.isNull()) // out of memory
    return Outcome::toolarge;
  d.rows.resize(height);
  for (JDIMENSION y = 0; y < height; ++y)
    d.rows[y] = d.image.scanLine(static_cast<int>(y));
  out.keep = region
                 ? QRect(part.x() - static_cast<int>(firstcolumn), 0, part.width(), part.height())
                 : d.image.rect();

  if (!region)
    jpeg_start_decompress(&cinfo);
  const JDIMENSION end = top + height;
  if (d.fd >= 0 && worthsplitting(cinfo, height))
    startsplit(d, Setup{d.fd, cinfo.scale_num, cinfo.scale_denom, cinfo.out_color_space, region,
                        static_cast<JDIMENSION>(part.x()), static_cast<JDIMENSION>(part.width()),
                        cinfo.output_width, top, end, cmyk, d.rows.data()});
  // Rows above the part are entropy-decoded (they must be) but not drawn.
  if (top > 0 && jpeg_skip_scanlines(&cinfo, top) != top) {
    d.stophelper();
    return Outcome::damaged;
  }
  if (!d.split) {
    readrows(cinfo, d.rows.data(), top, end, cmyk);
    // No jpeg_finish_decompress: what follows the last row is nothing we
    // show, and the rows below a region are never decoded.
    return Outcome::decoded;
  }
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const JDIMENSION at = cinfo.output_scanline;
    const JDIMENSION to = d.split->claim(at, at > top ? nanosecondssince(start) / (at - top) : 0);
    if (to <= at)
      break;
    readrows(cinfo, d.rows.data(), top, to, cmyk);
  }
  d.helper.join();
  // A second decoder that failed leaves its rows to this one, which meets
  // the damage (if it is damage) itself.
  if (d.helperoutcome != Outcome::decoded)
    readrows(cinfo, d.rows.data(), top, end, cmyk);
  return Outcome::decoded;
}
} // namespace

namespace {
// The decoded picture cut, turned and scaled as decode() left it to be.
QImage finish(Decoder &d, const Decoded &decoded) {
  QImage image = std::move(d.image);
  if (decoded.keep != image.rect())
    image = image.copy(decoded.keep);
  // Shrunk before it is turned: the turn then moves fewer pixels.
  if (decoded.scaleto.isValid())
    image = shrinkpicture(image, uprightsize(decoded.scaleto, decoded.orientation));
  return upright(image, decoded.orientation);
}

QImage decodefile(const PictureFile &file, const Request &request, QSize &natural) {
  for (const bool dcpass : {true, false}) {
    Decoder d;
    d.fd = file.fd();
    d.dcpass = dcpass;
    Decoded decoded;
    switch (decode(d, request, file, natural, decoded)) {
    case Outcome::decoded:
      return finish(d, decoded);
    case Outcome::damaged:
      throw file.damaged();
    case Outcome::toolarge:
      throw file.toolarge();
    case Outcome::retry:
      break;
    }
  }
  throw file.damaged(); // not reached: libjpeg's decode never asks again
}
} // namespace

QImage decodejpeg(const PictureFile &file, int scaledenom) {
  QSize natural;
  return decodefile(file, Request{std::clamp(scaledenom, 1, 8), {}, {}, {}}, natural);
}

QImage decodejpegcovering(const PictureFile &file, QSize box) {
  QSize natural;
  return decodefile(file, Request{1, {}, {}, box}, natural);
}

QImage decodejpegregion(const PictureFile &file, QSize limit, QSize &natural) {
  return decodefile(file, Request{1, limit, {}, {}}, natural);
}

QImage decodejpegfitted(const PictureFile &file, QSize area, QSize &natural) {
  return decodefile(file, Request{1, {}, area, {}}, natural);
}

QImage decodejpegpreview(const PictureFile &file, QSize box) {
  Decoder d;
  std::optional<JpegPreview> preview;
  int orientation = 1;
  QByteArray profile;
  if (const auto layout = readjpeglayout(file.fd())) {
    orientation = layout->orientation;
    preview = pickpreview(*layout, box);
    profile = layout->profile;
  }
  if (!preview)
    return {};
  d.memory = readpreview(file.fd(), *preview);
  // The largest of libjpeg's eighths that still covers the box.
  const QSize want = uprightsize(box, orientation);
  int denom = 1;
  for (const int e : {8, 4, 2})
    if ((preview->stored.width() + e - 1) / e >= want.width() &&
        (preview->stored.height() + e - 1) / e >= want.height()) {
      denom = e;
      break;
    }
  QSize natural;
  Decoded decoded;
  // A damaged preview is no reason to refuse the picture: the caller decodes
  // the picture itself instead.
  const Request request{denom, {}, {}, {}, orientation};
  Outcome outcome = decode(d, request, file, natural, decoded);
  if (outcome == Outcome::retry) {
    jpeg_destroy_decompress(&d.cinfo);
    d.dcpass = false;
    outcome = decode(d, request, file, natural, decoded);
  }
  if (outcome != Outcome::decoded)
    return {};
  file.noteprofile(profile); // the picture's: a preview's own markers rarely say
  return finish(d, decoded);
}
