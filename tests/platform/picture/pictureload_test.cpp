/*
 * Checks how BMP, ICO and JPEG pictures are loaded, turned, fitted, cached and refused. Helpers
 * build the test files with Qt, libjpeg or byte by byte, most of them from one picture in four
 * solid quarters. A test writes the bytes into a temporary directory, loads them back by path, and
 * compares size and pixels, or the text and argument of the error raised. The painter and the
 * checker share one rule for which quarter a pixel belongs to, so an expected result is just four
 * colours in order. Pixel checks work from the loaded picture's own size, so the tests assert that
 * size first.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <jpeglib.h>
#include <unistd.h>
#include <vector>

#include "../../core/tempdir.h"
#include "core/apperror.h"
#include "platform/picture/cache/picturecache.h"
#include "platform/picture/pictureload.h"

namespace {
// Red, green and blue show the channel order; the fourth colour each
// channel's own level.
const QRgb quartercolours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                qRgb(200, 100, 50)};

// A picture in four solid quarters: top left, top right, bottom left, bottom
// right.
int quarterof(int x, int y, int w, int h) {
  // The lower half adds 2 and the right half adds 1: in a 16×16 picture (8, 3) is quarter 1 and
  // (3, 8) is quarter 2. With an odd side the middle row or column goes to the lower or right
  // quarter.
  return (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0);
}

// RGB32 has no transparency, so pixels read back with alpha 255, which the comparisons against
// these colours rely on.
QImage quarters(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, quartercolours[quarterof(x, y, w, h)]);
  return image;
}

// The tolerance is per channel and inclusive. Alpha must match exactly, so a picture that comes
// back transparent fails however wide the tolerance is.
bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance && qAlpha(a) == qAlpha(b);
}

// Every pixel of image against the colours of its quarter.
void expectquarters(const QImage &image, const QRgb (&colours)[4], int tolerance,
                    const std::string &what) {
  // Counts the mismatches so that a wholly wrong picture reports three pixels and not thousands.
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // The quarter comes from the size of the image under test, so the same four colours serve a
      // 64×48 picture and its 8×6 reduction. An image of the wrong size could pass here, hence the
      // size assertions in the callers.
      const QRgb want = colours[quarterof(x, y, image.width(), image.height())];
      // The count rises only on a mismatch, because && skips the right side when the pixel is near
      // enough.
      if (!near(image.pixel(x, y), want, tolerance) && wrong++ < 3)
        ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << image.pixel(x, y)
                      << " instead of " << want;
    }
}

// The tests fill this by position, as in {JCS_CMYK, 4, JCS_YCCK}, so the order of the fields
// matters. components has to agree with in: 1 for gray, 3 for RGB, 4 for CMYK.
struct JpegInput {
  J_COLOR_SPACE in = JCS_RGB;
  int components = 3;
  J_COLOR_SPACE stored = JCS_UNKNOWN; // libjpeg's default for the input
  bool adobemarker = true;
  bool progressive = false;
  bool subsampled = false; // 4:2:0, as cameras write
  std::string exif = {};   // an APP1 payload ("Exif\0\0"…) when not empty
};

// A JPEG at quality 100 without chroma subsampling, so solid 8×8 blocks come
// back within a few levels. pixel(x, y) gives a pointer to its components.
template <typename Pixel> std::string jpegbytes(int w, int h, const JpegInput &input, Pixel pixel) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // libjpeg's standard error handler ends the process on a fatal error, so a wrong setup here
  // stops the test program instead of failing one test.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // Starting from a null buffer and size 0 makes libjpeg allocate the output and grow it as
  // needed. Both variables hold the final values only after jpeg_finish_compress.
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = input.components;
  cinfo.in_color_space = input.in;
  // Needs in_color_space to be set already, and resets the other parameters, so each choice below
  // has to come after it.
  jpeg_set_defaults(&cinfo);
  if (input.stored != JCS_UNKNOWN)
    jpeg_set_colorspace(&cinfo, input.stored);
  // Has to follow jpeg_set_colorspace, which sets this flag itself according to the colour space.
  // The plain CMYK case depends on turning it off here.
  cinfo.write_Adobe_marker = input.adobemarker;
  jpeg_set_quality(&cinfo, 100, TRUE);
  if (input.progressive)
    jpeg_simple_progression(&cinfo);
  // The defaults would halve the chroma of a YCbCr picture, so the factors are set for each
  // component. With 1 everywhere nothing is subsampled; with 2×2 for the first component and 1×1
  // for the rest, chroma is stored at half the width and half the height.
  for (int c = 0; c < cinfo.num_components; ++c)
    cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor =
        input.subsampled && c == 0 ? 2 : 1;
  jpeg_start_compress(&cinfo, TRUE);
  // libjpeg accepts extra markers only between jpeg_start_compress and the first scanline.
  // JPEG_APP0 + 1 is APP1, where EXIF data lives.
  if (!input.exif.empty())
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(input.exif.data()),
                      static_cast<unsigned>(input.exif.size()));
  std::vector<JSAMPLE> row(static_cast<std::size_t>(w * input.components));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char *p = pixel(x, y);
      // pixel must return at least input.components readable bytes; a gray picture reads just the
      // first byte of its four-byte entry.
      std::copy(p, p + input.components, row.begin() + x * input.components);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // Flushes the last of the data and stores the final address and length in buffer and size, so
  // the bytes cannot be copied out earlier.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<const char *>(buffer), size);
  // The memory destination leaves its buffer to the caller: jpeg_destroy_compress does not release
  // it.
  std::free(buffer);
  return bytes;
}

// RGB888 holds red, green and blue as three bytes a pixel, which fits JpegInput's default colour
// space and component count; an input passed here should keep those. The progressive argument
// overrides the field of the same name.
std::string jpegof(const QImage &picture, bool progressive = false, JpegInput input = {}) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  input.progressive = progressive;
  return jpegbytes(rgb.width(), rgb.height(), input,
                   [&](int x, int y) { return rgb.constScanLine(y) + 3 * x; });
}

// An EXIF block holding only the orientation tag, in either byte order.
std::string exiforientationblock(int orientation, bool bigendian) {
  const auto u16 = [bigendian](int v) {
    const char hi = static_cast<char>((v >> 8) & 0xFF), lo = static_cast<char>(v & 0xFF);
    return bigendian ? std::string{hi, lo} : std::string{lo, hi};
  };
  // Both halves go through u16, so only their order changes: 8 becomes 00 00 00 08 big-endian and
  // 08 00 00 00 little-endian.
  const auto u32 = [&u16, bigendian](int v) {
    return bigendian ? u16(v >> 16) + u16(v & 0xFFFF) : u16(v & 0xFFFF) + u16(v >> 16);
  };
  // The offset 8 counts from the byte order mark, not from "Exif", and points just past the 8-byte
  // TIFF header. A 16-bit value fills the first two bytes of its four-byte field in either byte
  // order, so it is written as u16 followed by a zero u16; u32(orientation) would misplace it in
  // the big-endian form. The prefix needs its explicit length because it contains NULs.
  return std::string("Exif\0\0", 6) + (bigendian ? "MM" : "II") + u16(42) + u32(8) + u16(1) +
         u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0) + u32(0);
}

// The format is named outright, so the file's extension has no say in what is written. A failed
// ASSERT_TRUE leaves only this helper, and the calling test goes on.
void save(const QImage &picture, const std::string &path, const char *format) {
  ASSERT_TRUE(picture.save(QString::fromUtf8(path), format)) << path;
}

std::string le16(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// Takes a signed 64-bit value and keeps its low 32 bits, so a negative BMP height comes out in
// two's complement: -16 gives F0 FF FF FF.
std::string le32(std::int64_t v) {
  return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>((v >> 16) & 0xFFFF));
}
std::string be16(int v) {
  return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// A BMP file header and BITMAPINFOHEADER of a 24-bit picture; a negative
// height means its rows run top down.
std::string bmpheader(int w, int h) {
  // The pixels start at byte 54, after 14 bytes of file header and 40 of BITMAPINFOHEADER. Used
  // alone, this is a file that declares a size and has no pixels.
  return "BM" + le32(54) + le32(0) + le32(54) + le32(40) + le32(w) + le32(h) + le16(1) + le16(24) +
         le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
}

// Qt writes its BMPs bottom up; this one runs top down.
std::string topdownbmp(const QImage &picture) {
  std::string bytes = bmpheader(picture.width(), -picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    std::string row;
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      // A 24-bit BMP stores each pixel as blue, green, red.
      row +=
          {static_cast<char>(qBlue(c)), static_cast<char>(qGreen(c)), static_cast<char>(qRed(c))};
    }
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and become 16, while
    // 16 pixels take 48 and stay as they are.
    row.resize((row.size() + 3) / 4 * 4, '\0');
    bytes += row;
  }
  return bytes;
}

// A JPEG's markers up to its first scan: everything jpeg_read_header needs.
std::string jpegheader(int w, int h) {
  // A segment's length counts its own two bytes: 2 + 1 for the precision + 2 + 2 for the sides + 1
  // for the component count + 3 × 3 makes 17. Height comes before width, and each side has 16
  // bits, so 60000 still fits.
  std::string sof = "\xFF\xC0" + be16(17) + '\x08' + be16(h) + be16(w) + '\x03';
  // The length is 2 + 1 for the count + 3 × 2 for the components + the 3 closing bytes, 12 in
  // total.
  std::string sos = "\xFF\xDA" + be16(12) + '\x03';
  for (char id : {'\x01', '\x02', '\x03'}) {
    sof += std::string{id, '\x11', '\x00'};
    sos += std::string{id, '\x00'};
  }
  // The last three bytes need an explicit length, since the literal begins with a NUL and would
  // otherwise be taken as empty.
  return "\xFF\xD8" + sof + sos + std::string("\x00\x3F\x00", 3);
}

// One image of a hand-made icon: solid colour, opaque. Palette images draw
// with entry 1. dirbits false leaves the directory's bit count 0, as many
// tools do.
struct IconImage {
  // At most 256, as the directory keeps a side in one byte.
  int side;
  // The pixel writer handles 4, 8 and 32.
  int bits;
  QRgb colour;
  bool dirbits = true;
};

std::string iconbytes(const std::vector<IconImage> &images) {
  std::string dir = le16(0) + le16(1) + le16(static_cast<int>(images.size()));
  std::string data;
  // Where the first image's data begins in the file: 6 bytes of icon header and 16 for each
  // directory entry, so 70 for four images.
  const std::size_t first = 6 + 16 * images.size();
  for (const IconImage &im : images) {
    const int side = im.side;
    // An icon's bitmap header gives twice the real height, since the colour rows and the AND mask
    // count together.
    std::string body = le32(40) + le32(side) + le32(2 * side) + le16(1) + le16(im.bits) + le32(0) +
                       le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
    const std::string bgra = {static_cast<char>(qBlue(im.colour)),
                              static_cast<char>(qGreen(im.colour)),
                              static_cast<char>(qRed(im.colour)), '\xFF'};
    // A colour count of 0 in the bitmap header means a full palette of 2^bits entries of four
    // bytes. Entry 0 is black, entry 1 the image's colour, and the rest are zeros: 14 of them, 56
    // bytes, at 4 bits.
    if (im.bits <= 8) {
      body += std::string(4, '\0') + bgra.substr(0, 3) + '\0';
      body += std::string(4 * ((1 << im.bits) - 2), '\0');
    }
    // Rows are padded to 32 bits: 24 pixels at 4 bits are 96 bits, so 12 bytes. The rows are
    // identical, so the bottom-up order of the format needs no care.
    const int stride = (side * im.bits + 31) / 32 * 4;
    for (int y = 0; y < side; ++y) {
      std::string row;
      if (im.bits == 32)
        for (int x = 0; x < side; ++x)
          row += bgra;
      else if (im.bits == 4)
        row = std::string(static_cast<std::size_t>(side / 2), '\x11');
      else
        row = std::string(static_cast<std::size_t>(side), '\x01');
      row.resize(static_cast<std::size_t>(stride), '\0');
      body += row;
    }
    // One bit a pixel, rows padded to 32 bits: a side of 48 takes 8 bytes a row, 384 in all. Zero
    // bits leave the image opaque.
    body += std::string(static_cast<std::size_t>((side + 31) / 32 * 4 * side), '\0'); // AND mask
    // The directory writes a side of 256 as 0.
    const char sidebyte = static_cast<char>(side < 256 ? side : 0);
    dir += std::string{sidebyte, sidebyte, static_cast<char>(im.bits < 8 ? 1 << im.bits : 0), 0} +
           le16(1) + le16(im.dirbits ? im.bits : 0) + le32(static_cast<std::int64_t>(body.size())) +
           le32(static_cast<std::int64_t>(first + data.size()));
    // Appended after the directory entry, which takes data.size() as this image's offset.
    data += body;
  }
  return dir + data;
}

// The error loading path raises; a failure when it raises none.
AppError failure(const std::string &path, int scaledenom = 1) {
  try {
    loadpicture(path, scaledenom);
  } catch (const AppError &error) {
    EXPECT_EQ(error.argkind(), ArgText::utf8) << path;
    return error;
  }
  // ADD_FAILURE lets the function go on to return a value; the fatal assertions work only in
  // functions returning void. The empty error then fails the caller's comparisons too.
  ADD_FAILURE() << path << " loaded";
  return AppError("");
}

// The text is compared byte for byte, so the half-width katakana must stay half-width.
std::string cannotopentext(const std::string &path) {
  return "ﾌｧｲﾙ " + path + " は開けません";
}
std::string damagedtext(const std::string &path) {
  return "画像ファイル " + path + " を読み込めません（壊れているか形式が違います）";
}
std::string toolargetext(const std::string &path) {
  return "画像 " + path + " は大きすぎて表示できません";
}
} // namespace

TEST(PictureLoad, EachKindByItsExtensionWhateverItsCase) {
  enum class Kind { bmp, topdownbmp, ico, jpeg };
  // The last extension decides, as photo.bmp.jpg shows, and a name outside ASCII works like the
  // others.
  const std::pair<const char *, Kind> cases[] = {
      {"a.bmp", Kind::bmp},     {"B.BMP", Kind::bmp},
      {"c.Bmp", Kind::bmp},     {"top-down.bmp", Kind::topdownbmp},
      {"d.ico", Kind::ico},     {"E.ICO", Kind::ico},
      {"f.jpg", Kind::jpeg},    {"IMG_0001.JPG", Kind::jpeg},
      {"h.jpeg", Kind::jpeg},   {"I.JpEg", Kind::jpeg},
      {"表紙.JPG", Kind::jpeg}, {"photo.bmp.jpg", Kind::jpeg},
  };
  const TempDir dir;
  // The quarters are 8×8, so each JPEG block holds a single colour and loses little in coding.
  const QImage picture = quarters(16, 16);
  for (const auto &[name, kind] : cases) {
    const std::string path = dir.file(name);
    switch (kind) {
    case Kind::bmp:
      save(picture, path, "BMP");
      break;
    case Kind::topdownbmp:
      writebytes(path, topdownbmp(picture));
      break;
    case Kind::ico:
      save(picture, path, "ICO");
      break;
    case Kind::jpeg:
      writebytes(path, jpegof(picture));
      break;
    }
    const QImage loaded = loadpicture(path);
    ASSERT_EQ(loaded.size(), QSize(16, 16)) << name;
    // BMP and ICO are lossless and must match exactly; JPEG may be off by 3 levels a channel.
    expectquarters(loaded, quartercolours, kind == Kind::jpeg ? 3 : 0, name);
  }
}

TEST(PictureLoad, JpegDecodesAtAScaleAndOtherKindsIgnoreIt) {
  const TempDir dir;
  // The quarters are 32×24, whole 8×8 blocks, so even at 1/8, where a block becomes one pixel, no
  // pixel mixes two colours.
  const QImage picture = quarters(64, 48);
  writebytes(dir.file("baseline.jpg"), jpegof(picture));
  writebytes(dir.file("progressive.jpg"), jpegof(picture, true));
  save(picture, dir.file("p.bmp"), "BMP");
  const std::pair<int, QSize> cases[] = {{1, {64, 48}}, {2, {32, 24}}, {4, {16, 12}}, {8, {8, 6}}};
  for (const char *name : {"baseline.jpg", "progressive.jpg"})
    for (const auto &[denom, size] : cases) {
      const std::string what = name + std::string(" at 1/") + std::to_string(denom);
      const QImage loaded = loadpicture(dir.file(name), denom);
      ASSERT_EQ(loaded.size(), size) << what;
      expectquarters(loaded, quartercolours, 3, what);
    }
  EXPECT_EQ(loadpicture(dir.file("p.bmp"), 4).size(), QSize(64, 48));
}

TEST(PictureLoad, JpegInGrayCmykAndYcck) {
  using Quads = std::array<std::array<unsigned char, 4>, 4>;
  // Photoshop's CMYK is stored inverted (255 = no ink) under its Adobe marker.
  const Quads adobeinks = {
      {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 127}}};
  // The same colours with 255 as full ink. Red is no cyan, full magenta and full yellow, {0, 255,
  // 255, 0}, which the inverted form stores as {255, 0, 0, 255}.
  const Quads plaininks = {{{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {0, 0, 0, 128}}};
  // The fourth quarter is black ink alone at about half: 255 - 128 in the plain form and 127 in
  // the inverted one both give gray 127.
  const QRgb inkcolours[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                              qRgb(127, 127, 127)};
  const QRgb graycolours[4] = {qRgb(0, 0, 0), qRgb(80, 80, 80), qRgb(160, 160, 160),
                               qRgb(255, 255, 255)};
  struct Case {
    const char *name;
    JpegInput input;
    Quads quads;
    const QRgb (&want)[4];
    QImage::Format format;
  };
  const Case cases[] = {
      {"gray",
       {JCS_GRAYSCALE, 1},
       {{{0}, {80}, {160}, {255}}},
       graycolours,
       QImage::Format_Grayscale8},
      {"adobe cmyk", {JCS_CMYK, 4}, adobeinks, inkcolours, QImage::Format_RGB32},
      {"adobe ycck", {JCS_CMYK, 4, JCS_YCCK}, adobeinks, inkcolours, QImage::Format_RGB32},
      {"plain cmyk", {JCS_CMYK, 4, JCS_CMYK, false}, plaininks, inkcolours, QImage::Format_RGB32},
  };
  const TempDir dir;
  for (const Case &c : cases) {
    const std::string path = dir.file(std::string(c.name) + ".jpg");
    writebytes(path, jpegbytes(32, 32, c.input, [&](int x, int y) {
                 return c.quads[static_cast<std::size_t>(quarterof(x, y, 32, 32))].data();
               }));
    const QImage loaded = loadpicture(path);
    ASSERT_EQ(loaded.size(), QSize(32, 32)) << c.name;
    // A gray JPEG stays in an 8-bit gray image, while the CMYK kinds arrive converted to RGB32.
    EXPECT_EQ(loaded.format(), c.format) << c.name;
    expectquarters(loaded, c.want, 3, c.name);
  }
}

TEST(PictureLoad, TruncatedJpegShowsWhatWasDecoded) {
  const TempDir dir;
  const std::string whole = jpegof(quarters(64, 64));
  const auto scan = whole.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  // Keeps the headers and half of the coded data. A baseline JPEG is coded from the top down, so
  // the top row survives, and the checks below look only there.
  writebytes(dir.file("cut.jpg"), whole.substr(0, scan + (whole.size() - scan) / 2));
  const QImage loaded = loadpicture(dir.file("cut.jpg"));
  ASSERT_EQ(loaded.size(), QSize(64, 64));
  EXPECT_TRUE(near(loaded.pixel(0, 0), quartercolours[0], 3));
  EXPECT_TRUE(near(loaded.pixel(63, 0), quartercolours[1], 3));
}

TEST(PictureIcon, ShowsTheImageNearest32InTheMostColours) {
  const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
             yellow = qRgb(255, 255, 0);
  struct Case {
    const char *why;
    std::vector<IconImage> images;
    int side;
    QRgb colour;
  };
  // Distance from 32 counts first, then bits a pixel, then position. 16 and 48 are both 16 away,
  // so 32 bits beat 8; 24 is 8 away and wins over 256 despite its 4 bits. In the first case two
  // directory entries give 0 bits, and only the bitmap headers tell the 8-bit image from the 4-bit
  // one.
  const Case cases[] = {
      {"32x32 in 256 colours, told by the image headers",
       {{16, 32, red}, {32, 4, green, false}, {32, 8, blue, false}, {48, 32, yellow}},
       32,
       blue},
      {"as near below as above: the more colours win",
       {{16, 8, red}, {48, 32, green}, {64, 32, blue}},
       48,
       green},
      {"nearer beats more colours", {{256, 32, red}, {24, 4, green}}, 24, green},
      {"full tie: the first",
       {{48, 32, red}, {32, 8, green}, {32, 32, blue}, {32, 32, yellow}},
       32,
       blue},
  };
  const TempDir dir;
  for (const Case &c : cases) {
    const std::string path = dir.file("icon.ico");
    writebytes(path, iconbytes(c.images));
    const QImage loaded = loadpicture(path);
    ASSERT_EQ(loaded.size(), QSize(c.side, c.side)) << c.why;
    EXPECT_EQ(loaded.pixel(c.side / 2, c.side / 2), c.colour) << c.why;
  }
}

TEST(PictureErrors, UnknownExtensionNamesTheExtensionAsWritten) {
  const TempDir dir;
  // The content is a valid PNG, so the refusal comes from the name alone.
  save(quarters(8, 8), dir.file("a.svg"), "PNG");
  // A dot in a folder's name must not pass for the file's extension, although the file inside is a
  // real JPEG.
  std::filesystem::create_directory(dir.file("pics.jpg"));
  writebytes(dir.file("pics.jpg/readme"), jpegof(quarters(8, 8)));
  // Most of these files do not exist, so the extension has to be judged before the file is opened;
  // otherwise the error would be the one for a missing file. A backslash separates folders here as
  // well as a slash.
  const std::pair<std::string, std::string> cases[] = {
      {"a.svg", "svg"},
      {"d.Xcf", "Xcf"},
      {"noextension", ""},
      {"pics.jpg/readme", ""},
      {"C:\\pics.jpg\\readme", ""},
      {"trailing.", ""},
      {"a.jpg.txt", "txt"},
      {"写真.ぴく", "ぴく"},
  };
  for (const auto &[name, ext] : cases) {
    const AppError error = failure(dir.file(name));
    EXPECT_EQ(error.what(), "拡張子 ." + ext + " の画像形式は処理できません") << name;
    // The argument of this error is the extension in its original case, not the path as in the
    // errors for files that cannot be opened.
    EXPECT_EQ(error.arg(), ext) << name;
    EXPECT_FALSE(readablepicturename(dir.file(name))) << name;
  }
  for (const char *name : {"a.bmp", "b.ICO", "c.jpg", "d.JPEG", "e.emf", "f.wmf", "g.png", "h.gif",
                           "i.webp", "j.tif", "k.tiff", "l.HEIC", "m.heif", "n.avif"})
    EXPECT_TRUE(readablepicturename(dir.file(name))) << name;
}

TEST(PictureErrors, MissingFileOrFolderCannotBeOpened) {
  const TempDir dir;
  for (const char *folder : {"album.jpg", "album.bmp", "album.ico"})
    std::filesystem::create_directory(dir.file(folder));
  std::vector<std::string> names = {"gone.bmp",  "gone.JPG",  "gone.ico",
                                    "album.jpg", "album.bmp", "album.ico"};
  if (::geteuid() != 0) { // root reads any file
    writebytes(dir.file("locked.jpg"), jpegof(quarters(8, 8)));
    std::filesystem::permissions(dir.file("locked.jpg"), std::filesystem::perms::none);
    names.push_back("locked.jpg");
  }
  for (const std::string &name : names) {
    const std::string path = dir.file(name);
    const AppError error = failure(path);
    // A missing file, a folder and a file without read permission give the same error, whatever
    // the extension.
    EXPECT_EQ(error.what(), cannotopentext(path));
    EXPECT_EQ(error.arg(), path);
  }
}

TEST(PictureErrors, DamagedFileOrContentOfAnotherKind) {
  const TempDir dir;
  save(quarters(8, 8), dir.file("real.bmp"), "BMP");
  const std::string bmp = readbytes(dir.file("real.bmp"));
  const std::string jpeg = jpegof(quarters(8, 8));
  // The extension picks the decoder: a real JPEG named .bmp counts as damaged. The JPEG cut at 100
  // bytes ends before its frame header gives a size, so it has nothing to show, unlike one cut
  // within its scan.
  const std::pair<const char *, std::string> cases[] = {
      {"empty.bmp", ""},
      {"empty.jpg", ""},
      {"empty.ico", ""},
      {"text.jpg", "not a picture at all"},
      {"soi.jpg", "\xFF\xD8"},
      {"cut-in-header.jpg", jpeg.substr(0, 100)},
      {"junk.bmp", "BM" + std::string(60, '\x7F')},
      {"junk.ico", std::string(60, '\x7F')},
      {"jpeg.bmp", jpeg},
      {"bmp.jpg", bmp},
      {"bmp.ico", bmp},
      {"jpeg.ico", jpeg},
  };
  for (const auto &[name, bytes] : cases) {
    const std::string path = dir.file(name);
    writebytes(path, bytes);
    const AppError error = failure(path);
    EXPECT_EQ(error.what(), damagedtext(path)) << name;
    EXPECT_EQ(error.arg(), path);
  }
}

// Every scan of a progressive JPEG is a pass over the whole picture: a small
// file that repeats its last scan thousands of times would keep the decoder
// busy for minutes. A few repeats still show; past 64 scans the file counts
// as damaged.
TEST(PictureErrors, ProgressiveJpegWithEndlessScansIsRefused) {
  const TempDir dir;
  const std::string whole = jpegof(quarters(64, 64), true);
  const auto last = whole.rfind("\xFF\xDA");
  const auto end = whole.rfind("\xFF\xD9");
  ASSERT_NE(last, std::string::npos);
  // From the last start-of-scan marker up to the end-of-image marker, so copies of it can be put
  // in front of that marker and the file still ends properly.
  const std::string scan = whole.substr(last, end - last);
  const auto repeated = [&](int times) {
    std::string bytes = whole.substr(0, end);
    for (int i = 0; i < times; ++i)
      bytes += scan;
    return bytes + whole.substr(end);
  };
  writebytes(dir.file("few.jpg"), repeated(20));
  EXPECT_EQ(loadpicture(dir.file("few.jpg")).size(), QSize(64, 64));

  const std::string path = dir.file("endless.jpg");
  writebytes(path, repeated(5000));
  // A reduced decode still has to go through the scans, so the refusal must hold at 1/8 as well as
  // at full size.
  for (const int scale : {1, 8}) {
    const AppError error = failure(path, scale);
    EXPECT_EQ(error.what(), damagedtext(path)) << "scale 1/" << scale;
  }
}

TEST(PictureErrors, RefusesPicturesTooLargeFromTheirHeaders) {
  const TempDir dir;
  // Nothing but headers, so the refusal must come before pixels are read, or the error would be
  // the one for damage. 10001×10000 has sides within the limit and is refused for its 100,010,000
  // pixels. The height -32768 is judged by its magnitude.
  const std::pair<const char *, std::string> cases[] = {
      {"huge.bmp", bmpheader(60000, 60000)},  {"many-pixels.bmp", bmpheader(10001, 10000)},
      {"too-wide.bmp", bmpheader(32768, 1)},  {"too-tall.bmp", bmpheader(1, -32768)},
      {"huge.jpg", jpegheader(60000, 60000)}, {"too-wide.JPEG", jpegheader(32768, 8)},
  };
  for (const auto &[name, bytes] : cases) {
    const std::string path = dir.file(name);
    writebytes(path, bytes);
    const AppError error = failure(path);
    EXPECT_EQ(error.what(), toolargetext(path)) << name;
    EXPECT_EQ(error.arg(), path);
  }

  // The widest picture allowed loads, scaled or not.
  const QImage wide = quarters(32767, 16);
  writebytes(dir.file("widest.jpg"), jpegof(wide));
  // A reduced side is rounded up: 32767 / 8 is 4095.875, which gives 4096.
  EXPECT_EQ(loadpicture(dir.file("widest.jpg"), 8).size(), QSize(4096, 2));
  save(wide, dir.file("widest.bmp"), "BMP");
  EXPECT_EQ(loadpicture(dir.file("widest.bmp")).size(), QSize(32767, 16));
}

TEST(PictureOrientation, EveryExifOrientationIsShownUpright) {
  // Where the stored quarters (0 top left, 1 top right, 2 bottom left, 3
  // bottom right) stand in the upright picture, for orientations 1 to 8.
  const std::array<int, 4> upright[9] = {{},           {0, 1, 2, 3}, {1, 0, 3, 2},
                                         {3, 2, 1, 0}, {2, 3, 0, 1}, {0, 2, 1, 3},
                                         {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 3, 0, 2}};
  const TempDir dir;
  // Unequal sides reveal a missing swap of width and height. Neither is a multiple of 8, so the
  // JPEG ends in partly filled blocks, which turning must not bring into view.
  const QImage stored = quarters(100, 70);
  for (const bool subsampled : {false, true})
    for (int o = 1; o <= 8; ++o) {
      JpegInput input;
      input.subsampled = subsampled;
      // Odd orientations are written little-endian and even ones big-endian, so both byte orders
      // are read.
      input.exif = exiforientationblock(o, o % 2 == 0);
      const std::string path = dir.file("o" + std::to_string(o) + ".jpg");
      writebytes(path, jpegof(stored, false, input));
      const std::string what =
          "orientation " + std::to_string(o) + (subsampled ? " 4:2:0" : " 4:4:4");
      // Orientations 5 to 8 include a quarter turn, which swaps the sides.
      const QSize size = o >= 5 ? QSize(70, 100) : QSize(100, 70);
      QRgb colours[4];
      // For orientation 6 the table gives {2, 0, 3, 1}: the upright picture shows blue, red, brown
      // and green, its top left coming from the stored bottom left.
      for (int q = 0; q < 4; ++q)
        colours[q] = quartercolours[upright[o][static_cast<std::size_t>(q)]];
      const int tolerance = subsampled ? 40 : 3; // chroma blurs across the quarters' edges

      const QImage full = loadpicture(path);
      ASSERT_EQ(full.size(), size) << what;
      if (!subsampled)
        expectquarters(full, colours, tolerance, what);
      else
        for (const QPoint corner :
             {QPoint(2, 2), QPoint(size.width() - 3, 2), QPoint(2, size.height() - 3),
              QPoint(size.width() - 3, size.height() - 3)})
          EXPECT_TRUE(near(full.pixel(corner),
                           colours[quarterof(corner.x(), corner.y(), size.width(), size.height())],
                           tolerance))
              << what << " at " << corner.x() << "," << corner.y();

      // A thumbnail's DCT-scaled decode turns too.
      EXPECT_EQ(loadpicture(path, 2).size(), size / 2) << what;

      // The show's region is the upright picture's top-left part, the same
      // pixels the whole picture has there.
      const PictureRegion region = loadpictureregion(path, QSize(37, 29));
      // natural is the size of the whole upright picture, even though the image is clipped to
      // 37×29.
      EXPECT_EQ(region.natural, size) << what;
      ASSERT_EQ(region.image.size(), QSize(37, 29)) << what;
      // Without subsampling the region has to equal the whole picture exactly; with it, 24 levels
      // a channel are allowed.
      int differ = 0;
      for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x)
          differ += !near(region.image.pixel(x, y), full.pixel(x, y), subsampled ? 24 : 0);
      EXPECT_EQ(differ, 0) << what << ": region against the whole picture";

      // Fitted to an area, whole and upright.
      const PictureRegion fitted = loadshowpicture(path, QSize(37, 29), QSize(35, 35));
      // 100×70 in a 35×35 area is scaled by 0.35 to 35×24.5, and the height becomes 24.
      const QSize fitsize = o >= 5 ? QSize(24, 35) : QSize(35, 24);
      EXPECT_EQ(fitted.image.size(), fitsize) << what;
      // Once fitted, natural is the fitted size, not the file's as for a region.
      EXPECT_EQ(fitted.natural, fitsize) << what;
      EXPECT_TRUE(near(fitted.image.pixel(1, 1), colours[0], tolerance)) << what;
      EXPECT_TRUE(near(fitted.image.pixel(fitsize.width() - 2, fitsize.height() - 2), colours[3],
                       tolerance))
          << what;
    }
}

TEST(PictureFit, ShowPictureIsFittedOnlyWhenLargerAndOnlyWhenAsked) {
  const TempDir dir;
  const QImage picture = quarters(200, 100);
  writebytes(dir.file("p.jpg"), jpegof(picture));
  save(picture, dir.file("p.bmp"), "BMP");
  // An empty fitarea is an invalid QSize and turns fitting off; then limit clips the image and
  // natural keeps the full 200×100. When fitted, the tighter side decides: 300×25 allows a quarter
  // of the height, so 50×25.
  struct Case {
    QSize limit, fitarea, image, natural;
    const char *why;
  } const cases[] = {
      {{1280, 1024}, {400, 400}, {200, 100}, {200, 100}, "smaller than the area: as it is"},
      {{1280, 1024}, {200, 100}, {200, 100}, {200, 100}, "just fits"},
      {{1280, 1024}, {100, 100}, {100, 50}, {100, 50}, "wider: shrunk to the width"},
      {{1280, 1024}, {300, 25}, {50, 25}, {50, 25}, "taller: shrunk to the height"},
      {{120, 80}, {}, {120, 80}, {200, 100}, "fitting off: clipped at the limit"},
  };
  for (const char *name : {"p.jpg", "p.bmp"})
    for (const Case &c : cases) {
      const PictureRegion got = loadshowpicture(dir.file(name), c.limit, c.fitarea);
      const std::string what = std::string(name) + ": " + c.why;
      // A BMP is loaded whole when it is not fitted.
      const QSize image =
          !c.fitarea.isValid() && std::string(name) == "p.bmp" ? QSize(200, 100) : c.image;
      EXPECT_EQ(got.image.size(), image) << what;
      EXPECT_EQ(got.natural, c.natural) << what;
      EXPECT_TRUE(near(got.image.pixel(1, 1), quartercolours[0], 3)) << what;
      // Uses the expected size, not the loaded one, because an unfitted BMP is larger than
      // c.image. In the clipped case this is (118, 78), already in the fourth quarter of the
      // 200×100 picture.
      EXPECT_TRUE(
          near(got.image.pixel(c.image.width() - 2, c.image.height() - 2), quartercolours[3], 3))
          << what;
    }
}

// The editor's cache: a picture decoded ahead is the one load gives, for the
// same view only; a file changed since is decoded again; one that fails
// ahead raises its error when loaded.
TEST(PictureCache, AheadServesTheSameViewOfAnUnchangedFile) {
  const TempDir dir;
  save(quarters(400, 200), dir.file("a.bmp"), "BMP");
  save(quarters(200, 400), dir.file("b.bmp"), "BMP");
  writebytes(dir.file("bad.jpg"), "not a picture");
  PictureCache cache;
  const PictureView box{{100, 100}, true};
  // The unreadable file must not make this call throw; its error is due when that picture is
  // loaded.
  cache.ahead({dir.file("a.bmp"), dir.file("b.bmp"), dir.file("bad.jpg")}, box);
  // Fitted to 100×100, 400×200 becomes 100×50 and 200×400 becomes 50×100, so a mix-up of the two
  // files would show in the size.
  EXPECT_EQ(cache.load(dir.file("a.bmp"), box).size(), QSize(100, 50));
  EXPECT_EQ(cache.load(dir.file("b.bmp"), box).size(), QSize(50, 100));
  EXPECT_EQ(cache.load(dir.file("b.bmp")).size(), QSize(200, 400)) << "another view";
  EXPECT_THROW(cache.load(dir.file("bad.jpg"), box), AppError);

  cache.ahead({dir.file("a.bmp")}, box);
  // The new picture is square, so the size tells a stale decode (100×50) from a fresh one
  // (100×100).
  save(quarters(300, 300), dir.file("a.bmp"), "BMP"); // changed after the decode ahead
  EXPECT_EQ(cache.load(dir.file("a.bmp"), box).size(), QSize(100, 100));
}
