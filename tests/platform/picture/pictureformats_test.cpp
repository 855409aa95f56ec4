// PNG, GIF, WebP, TIFF, HEIC/HEIF and AVIF: files made at test time by
// ImageMagick and libheif's heif-enc.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "../../core/tempdir.h"
#include "core/apperror.h"
#include "platform/picture/pictureload.h"

namespace {
const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
const QRgb brown = qRgb(200, 100, 50), halfbrown = qRgba(200, 100, 50, 128);

// The encoders' arguments for the test picture: 32×32 in four solid
// quarters, red, green, blue and brown (top left, top right, bottom left,
// bottom right), the brown half transparent when asked.
QStringList quarters(bool alpha, int w = 32, int h = 32) {
  const QString size = QStringLiteral("%1x%2").arg(w / 2).arg(h / 2);
  const QString fourth =
      alpha ? QStringLiteral("xc:rgba(200,100,50,0.5)") : QStringLiteral("xc:rgb(200,100,50)");
  return {"-size", size,      "xc:red", "xc:lime", "+append", "(",      "-size",
          size,    "xc:blue", fourth,   "+append", ")",       "-append"};
}

bool have(const char *program) {
  return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

void run(const char *program, const QStringList &args) {
  QProcess process;
  process.start(QString::fromLatin1(program), args);
  ASSERT_TRUE(process.waitForFinished(60000)) << program << " " << args.join(' ').toStdString();
  ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << program;
  ASSERT_EQ(process.exitCode(), 0) << program << " " << args.join(' ').toStdString() << ": "
                                   << process.readAllStandardError().toStdString();
}

// How a test file is made: ImageMagick's convert from the quarters (with
// what follows them, a second frame or page, and the output options), or
// heif-enc from a PNG of them, HEIC or AVIF by the name's extension. The PNG
// is PNG32 or PNG24, never a palette one, which heif-enc misreads.
struct Recipe {
  const char *program; // "convert" or "heif-enc"
  bool alpha;
  QStringList after; // convert: after the quarters, before the output name;
                     // heif-enc: its options
};

void make(const Recipe &r, const std::string &path, int w = 32, int h = 32) {
  const QString out = QString::fromStdString(path);
  if (std::string(r.program) == "convert") {
    run("convert", quarters(r.alpha, w, h) + r.after + QStringList{out});
    return;
  }
  const QString png = out + ".src.png";
  run("convert", quarters(r.alpha, w, h) + QStringList{(r.alpha ? "PNG32:" : "PNG24:") + png});
  run("heif-enc", QStringList{"-q", "90"} + r.after + QStringList{png, "-o", out});
  std::remove(png.toLocal8Bit().constData());
}

struct Kind {
  const char *name;
  Recipe recipe;
  int tolerance; // 0 for the lossless ones
};

// A second frame or page of another colour shows which one is read.
const QStringList whiteframe = {"(", "-size", "32x32", "xc:white", ")"};

const Kind kinds[] = {
    {"a.png", {"convert", true, {"-define", "png:color-type=6"}}, 0},
    {"B.PNG", {"convert", false, {}}, 0},
    {"c.gif", {"convert", false, whiteframe + QStringList{"-loop", "0"}}, 0},
    {"d.webp", {"convert", true, {"-define", "webp:lossless=true"}}, 0},
    {"e.WebP", {"convert", false, {"-quality", "95"}}, 12},
    {"f.tif", {"convert", true, whiteframe}, 0},
    {"G.TIFF", {"convert", false, whiteframe + QStringList{"-compress", "lzw"}}, 0},
    {"h.heic", {"heif-enc", false, {}}, 8},
    {"i.HEIC", {"heif-enc", true, {}}, 8},
    {"j.heif", {"heif-enc", false, {}}, 8},
    {"k.avif", {"heif-enc", true, {}}, 8}, // ImageMagick here drops an AVIF's alpha
    {"L.AVIF", {"convert", false, {"-quality", "90"}}, 8},
};

bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance &&
         std::abs(qAlpha(a) - qAlpha(b)) <= std::max(tolerance, 1);
}

// The middle of each quarter, away from the blur of lossy coding at the
// edges between them.
void expectquarters(const QImage &image, const std::array<QRgb, 4> &want, int tolerance,
                    const std::string &what) {
  const int w = image.width(), h = image.height();
  const QPoint centres[4] = {
      {w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
  for (int q = 0; q < 4; ++q) {
    const QRgb got = image.pixel(centres[q]);
    EXPECT_TRUE(near(got, want[static_cast<std::size_t>(q)], tolerance))
        << what << " quarter " << q << ": " << std::hex << got << " instead of "
        << want[static_cast<std::size_t>(q)];
  }
}

bool canmake(const Kind &k) {
  return have("convert") && (std::string(k.recipe.program) == "convert" || have("heif-enc"));
}

std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
std::string le16(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string le32(std::uint32_t v) {
  return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>(v >> 16));
}

std::uint32_t crc32(const std::string &bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

std::string pngchunk(const std::string &type, const std::string &data) {
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc32(type + data));
}

// A PNG declaring an RGBA picture of w×h whose pixel data is one empty zlib
// stream.
std::string pngheader(std::uint32_t w, std::uint32_t h) {
  return "\x89PNG\r\n\x1a\n" +
         pngchunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5)) +
         pngchunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
         pngchunk("IEND", "");
}

// A gray TIFF whose one strip of w×h bytes is declared but not there.
std::string tiffheader(std::uint32_t w, std::uint32_t h) {
  const auto entry = [](int tag, int type, std::uint32_t value) {
    return le16(tag) + le16(type) + le32(1) +
           (type == 3 ? le16(static_cast<int>(value)) + le16(0) : le32(value));
  };
  constexpr int shorttype = 3, longtype = 4, entries = 9;
  const std::uint32_t data = 8 + 2 + entries * 12 + 4;
  return "II" + le16(42) + le32(8) + le16(entries) + entry(256, longtype, w) +
         entry(257, longtype, h) + entry(258, shorttype, 8) + entry(259, shorttype, 1) +
         entry(262, shorttype, 1) + entry(273, longtype, data) + entry(277, shorttype, 1) +
         entry(278, longtype, h) + entry(279, longtype, w * h) + le32(0) + std::string(16, '\0');
}

// A GIF's screen of w×h with one frame of fw×fh at its corner, of one
// pixel's data.
std::string gifheader(int w, int h, int fw, int fh) {
  return "GIF89a" + le16(w) + le16(h) + std::string("\x00\x00\x00", 3) + "," + le16(0) + le16(0) +
         le16(fw) + le16(fh) + std::string("\x00\x02\x02\x44\x01\x00;", 7);
}

// A lossless WebP's header declaring w×h (each at most 16384), then junk.
std::string webpheader(std::uint32_t w, std::uint32_t h) {
  const std::uint32_t bits = (w - 1) | (h - 1) << 14;
  const std::string chunk = "VP8L" + le32(21) + '\x2f' + le32(bits) + std::string(16, '\x55');
  return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
}

// Every image size box ('ispe': version and flags, then width and height) of
// a HEIF file made to declare w×h.
std::string withispe(std::string heif, std::uint32_t w, std::uint32_t h) {
  int found = 0;
  for (auto at = heif.find("ispe"); at != std::string::npos; at = heif.find("ispe", at + 1)) {
    heif.replace(at + 8, 8, be32(w) + be32(h));
    ++found;
  }
  EXPECT_GT(found, 0);
  return heif;
}

AppError failure(const std::string &path) {
  try {
    loadpicture(path);
  } catch (const AppError &error) {
    EXPECT_EQ(error.argkind(), ArgText::utf8) << path;
    EXPECT_EQ(error.arg(), path);
    return error;
  }
  ADD_FAILURE() << path << " loaded";
  return AppError("");
}

std::string damagedtext(const std::string &path) {
  return "画像ファイル " + path + " を読み込めません（壊れているか形式が違います）";
}
} // namespace

// Each kind by its extension in any letter case: the first frame of a GIF
// and the first page of a TIFF (the second is white), transparency kept.
// Scaled and region loads give the whole picture.
TEST(PictureFormats, EachKindByItsExtensionWhateverItsCase) {
  const TempDir dir;
  for (const Kind &k : kinds) {
    if (!canmake(k))
      GTEST_SKIP() << k.recipe.program << " is not installed";
    const std::string path = dir.file(k.name);
    make(k.recipe, path);
    const QImage loaded = loadpicture(path);
    ASSERT_EQ(loaded.size(), QSize(32, 32)) << k.name;
    EXPECT_EQ(loaded.hasAlphaChannel(), k.recipe.alpha) << k.name;
    expectquarters(loaded, {red, green, blue, k.recipe.alpha ? halfbrown : brown}, k.tolerance,
                   k.name);
    EXPECT_EQ(loadpicture(path, 8).size(), QSize(32, 32)) << k.name;
    const PictureRegion region = loadpictureregion(path, QSize(8, 8));
    EXPECT_EQ(region.natural, QSize(32, 32)) << k.name;
    EXPECT_EQ(region.image.size(), QSize(32, 32)) << k.name;
  }
}

// A TIFF tagged "right side, top" stores its picture turned a quarter
// anticlockwise; it shows upright, the stored top-left quarter at the top
// right.
TEST(PictureFormats, TiffIsTurnedUprightByItsOrientationTag) {
  if (!have("convert"))
    GTEST_SKIP() << "convert is not installed";
  const TempDir dir;
  const std::string path = dir.file("turned.tif");
  run("convert",
      quarters(false, 32, 16) + QStringList{"-orient", "RightTop", QString::fromStdString(path)});
  const QImage loaded = loadpicture(path);
  ASSERT_EQ(loaded.size(), QSize(16, 32));
  expectquarters(loaded, {blue, red, brown, green}, 0, "turned.tif");
}

// heif-enc writes no rotation; its bit depth property ('pixi', 16 bytes)
// is made a rotation ('irot') of the same length, a quarter turn
// anticlockwise, which libheif applies: the stored top-right quarter shows
// at the top left.
TEST(PictureFormats, HeifIsTurnedAsItsFileSays) {
  if (!have("convert") || !have("heif-enc"))
    GTEST_SKIP() << "convert or heif-enc is not installed";
  const TempDir dir;
  const std::string path = dir.file("turned.heic");
  make({"heif-enc", false, {}}, path, 32, 16);
  std::string bytes = readbytes(path);
  const auto pixi = bytes.find("pixi");
  ASSERT_NE(pixi, std::string::npos);
  bytes.replace(pixi - 4, 16, be32(16) + "irot" + '\x01' + std::string(7, '\0'));
  writebytes(path, bytes);
  const QImage loaded = loadpicture(path);
  ASSERT_EQ(loaded.size(), QSize(16, 32));
  expectquarters(loaded, {green, brown, red, blue}, 8, "turned.heic");
}

TEST(PictureFormats, RefusesPicturesTooLargeFromTheirHeaders) {
  const TempDir dir;
  std::vector<std::pair<std::string, std::string>> cases = {
      {"huge.png", pngheader(60000, 60000)},
      {"many-pixels.PNG", pngheader(10001, 10000)},
      {"too-wide.png", pngheader(32768, 1)},
      {"huge.tif", tiffheader(60000, 60000)},
      {"too-tall.tiff", tiffheader(1, 32768)},
      {"huge.gif", gifheader(60000, 60000, 6000, 6000)},
      {"many-pixels.webp", webpheader(16384, 16384)},
  };
  if (have("heif-enc")) {
    const std::string small = dir.file("small.heic");
    make({"heif-enc", true, {}}, small);
    // libheif refuses the first itself, on reading the boxes; the second
    // has sides within its limit and is refused on its pixels.
    cases.emplace_back("huge.heic", withispe(readbytes(small), 40000, 40000));
    cases.emplace_back("many-pixels.heic", withispe(readbytes(small), 20000, 20000));
  }
  if (have("convert")) {
    const std::string small = dir.file("small.avif");
    make({"convert", false, {}}, small);
    cases.emplace_back("many-pixels.avif", withispe(readbytes(small), 10001, 10000));
  }
  for (const auto &[name, bytes] : cases) {
    const std::string path = dir.file(name);
    writebytes(path, bytes);
    const AppError error = failure(path);
    EXPECT_EQ(error.what(), "画像 " + path + " は大きすぎて表示できません") << name;
  }
  // Qt's GIF reader reports the size of a screen over ten times its first
  // frame as the frame's, then decodes into the screen all the same. Qt's
  // allocation limit, fitted to ours, leaves a screen of too many pixels
  // damaged; one within it but too tall is refused once decoded.
  const std::string screen = dir.file("screen.gif");
  writebytes(screen, gifheader(30000, 30000, 1, 1));
  EXPECT_EQ(failure(screen).what(), damagedtext(screen));
  const std::string tall = dir.file("tall-screen.gif");
  writebytes(tall, gifheader(0, 65280, 16, 16));
  EXPECT_EQ(failure(tall).what(), "画像 " + tall + " は大きすぎて表示できません");
}

// A file cut short shows what was decoded or is called damaged, at every cut;
// so is content of another kind, or none.
TEST(PictureFormats, CutShortOrWrongContentIsDamagedOrPartial) {
  const TempDir dir;
  const std::string png = pngheader(32, 32);
  for (const Kind &k : kinds) {
    if (!canmake(k))
      GTEST_SKIP() << k.recipe.program << " is not installed";
    const std::string whole = dir.file(k.name);
    make(k.recipe, whole);
    const std::string bytes = readbytes(whole);
    for (const std::size_t cut : {bytes.size() * 3 / 4, bytes.size() / 2, std::size_t{40},
                                  std::size_t{12}, std::size_t{0}}) {
      const std::string path = dir.file("cut-" + std::to_string(cut) + "-" + k.name);
      writebytes(path, bytes.substr(0, cut));
      try {
        EXPECT_EQ(loadpicture(path).size(), QSize(32, 32)) << path;
        loadpictureregion(path, QSize(8, 8));
      } catch (const AppError &error) {
        EXPECT_EQ(error.what(), damagedtext(path));
      }
    }
  }
  const std::pair<const char *, std::string> wrong[] = {
      {"text.png", "not a picture at all"},
      {"png.gif", png},
      {"png.webp", png},
      {"png.tif", png},
      {"png.heic", png},
      {"png.avif", png},
      {"gif.png", gifheader(1, 1, 1, 1)},
  };
  for (const auto &[name, content] : wrong) {
    const std::string path = dir.file(name);
    writebytes(path, content);
    EXPECT_EQ(failure(path).what(), damagedtext(path)) << name;
  }
}

// A text chunk declaring far more bytes than the file holds (a fuzzer's
// find: libpng allocated its 2 GB first): after the picture's data the
// picture, whole before it, is shown.
TEST(PictureFormats, PngWithATrailingChunkPastItsEndShowsItsPicture) {
  const TempDir dir;
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  const std::string whole = dir.file("whole.png");
  ASSERT_TRUE(red.save(QString::fromStdString(whole), "PNG"));
  std::string bytes = readbytes(whole);
  const std::size_t iend = bytes.rfind("IEND") - 4;
  const std::string path = dir.file("text.png");
  writebytes(path, bytes.substr(0, iend) + be32(0x7E000025) + "tEXtcomment\0cut short");
  const QImage shown = loadpicture(path);
  ASSERT_EQ(shown.size(), QSize(16, 16));
  EXPECT_EQ(shown.pixel(8, 8), qRgb(255, 0, 0));
  // Before the picture's data, the picture is not there: damaged, as before.
  const std::size_t idat = bytes.find("IDAT") - 4;
  const std::string early = dir.file("early.png");
  writebytes(early, bytes.substr(0, idat) + be32(0x7E000025) + "tEXtcomment\0cut short");
  EXPECT_EQ(failure(early).what(), damagedtext(early));
}

// A HEIF picture whose coded stream names no bit depth (a fuzzer's find):
// libheif would abort decoding it on an assertion; it is called damaged.
TEST(PictureFormats, HeifWithoutBitDepthIsDamagedNotAnAbort) {
  const std::string path = QUILLANE_SOURCE_DIR "/tests/fuzz/corpus/heic/no-bit-depth.heic";
  try {
    loadpicture(path);
    FAIL() << "loaded";
  } catch (const AppError &e) {
    EXPECT_EQ(e.format(), "画像ファイル %s を読み込めません（壊れているか形式が違います）");
  }
}

// HEIF grids whose item data declares a canvas far past the size their
// boxes give (fuzzers' finds: one near 32767 a side for 16x16, one 8192 a
// side for 32x32, which libheif would compose in seconds): damaged, refused
// before libheif allocates the canvas.
TEST(PictureFormats, HeifGridWithACanvasPastItsDeclaredSizeIsDamaged) {
  for (const char *name : {"huge-grid.heic", "grid-canvas-past-its-size.heic"}) {
    const std::string path = QUILLANE_SOURCE_DIR "/tests/fuzz/corpus/heic/" + std::string(name);
    try {
      loadpicture(path);
      ADD_FAILURE() << "loaded " << name;
    } catch (const AppError &e) {
      EXPECT_EQ(e.what(), damagedtext(path)) << name;
    }
  }
  // CTest runs each test in a process of its own: its peak is these loads'.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss, 256 * 1024) << "kB at the peak: libheif allocated a canvas";
}

// The thumbnail a phone stores in a HEIF file stands in for the picture in
// the list when it covers the box and is the same picture: the same shape as
// the picture shows (turned as it is), decoding to the size it declares.
// Otherwise nothing, and the list decodes the picture itself.
TEST(PictureFormats, HeifThumbnailIsThePreviewWhenItIsTheSamePictureLargeEnough) {
  if (!have("convert") || !have("heif-enc"))
    GTEST_SKIP() << "convert or heif-enc is not installed";
  const TempDir dir;
  const QSize box(201, 151);
  const auto madewith = [&](const char *name, const QStringList &options) {
    const std::string path = dir.file(name);
    make({"heif-enc", false, options}, path, 640, 480);
    return path;
  };
  const std::string thumbnailed = madewith("phone.heic", {"-t", "320"});
  const QImage preview = loadpicturepreview(thumbnailed, box);
  ASSERT_EQ(preview.size(), QSize(320, 240));
  expectquarters(preview, {red, green, blue, brown}, 8, "thumbnail");
  const QImage av1 = loadpicturepreview(madewith("phone.avif", {"-A", "-t", "320"}), box);
  EXPECT_EQ(av1.size(), QSize(320, 240));

  // 'pixi' (16 bytes) made a quarter turn ('irot') for the picture alone, or
  // for the thumbnail too.
  const std::string bytes = readbytes(thumbnailed);
  const auto turned = [&](int count) {
    std::string b = bytes;
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
      at = b.find("pixi", at);
      if (at == std::string::npos)
        return std::string();
      b.replace(at - 4, 16, be32(16) + "irot" + '\x01' + std::string(7, '\0'));
    }
    return b;
  };
  const auto thumbnailispe = [&](std::uint32_t w, std::uint32_t h) {
    std::string b = bytes;
    const auto at = b.find("ispe", b.find("ispe") + 1);
    if (at != std::string::npos)
      b.replace(at + 8, 8, be32(w) + be32(h));
    return b;
  };
  const std::string bothturned = dir.file("both-turned.heic");
  writebytes(bothturned, turned(2));
  const QImage upright = loadpicturepreview(bothturned, box);
  ASSERT_EQ(upright.size(), QSize(240, 320));
  expectquarters(upright, {green, brown, red, blue}, 8, "turned thumbnail");

  const std::pair<const char *, std::string> none[] = {
      {"small.heic", readbytes(madewith("small.heic", {"-t", "160"}))},
      {"none.heic", readbytes(madewith("none.heic", {}))},
      {"picture-turned.heic", turned(1)},
      {"square-thumbnail.heic", thumbnailispe(320, 320)},
      {"thumbnail-past-its-size.heic", thumbnailispe(320, 241)},
      {"damaged.heic", bytes.substr(0, bytes.size() / 2)},
      {"not-heif.heic", "not a picture at all"},
  };
  for (const auto &[name, content] : none) {
    const std::string path = dir.file(std::string("x-") + name);
    ASSERT_FALSE(content.empty()) << name;
    writebytes(path, content);
    EXPECT_TRUE(loadpicturepreview(path, box).isNull()) << name;
  }
  const std::string gone = dir.file("gone.heic");
  try {
    loadpicturepreview(gone, box);
    ADD_FAILURE() << "a missing file raised nothing";
  } catch (const AppError &e) {
    EXPECT_EQ(e.what(), "ﾌｧｲﾙ " + gone + " は開けません");
  }
}

TEST(PictureFormats, MissingFileFolderOrPipeCannotBeOpened) {
  const TempDir dir;
  std::filesystem::create_directory(dir.file("album.png"));
  std::filesystem::create_directory(dir.file("album.heic"));
  ASSERT_EQ(::mkfifo(dir.file("pipe.webp").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe.avif").c_str(), 0600), 0);
  for (const char *name : {"gone.png", "gone.GIF", "gone.tiff", "gone.heif", "album.png",
                           "album.heic", "pipe.webp", "pipe.avif"}) {
    const std::string path = dir.file(name);
    EXPECT_EQ(failure(path).what(), "ﾌｧｲﾙ " + path + " は開けません") << name;
  }
}
