// Pictures shown in the colours of their embedded profiles: files made at
// test time by ImageMagick and heif-enc with real profiles (colord-data,
// icc-profiles-free, ghostscript's), each patch compared with what Little
// CMS's own transicc makes of the same stored values.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <lcms2.h>
#include <libheif/heif.h>
#include <string>
#include <tuple>
#include <vector>

#include "../../../core/tempdir.h"
#include "../../../fixtures/camerafile.h"
#include "platform/picture/colour/showncolours.h"
#include "platform/picture/pictureload.h"

namespace {
const QString colord = QStringLiteral("/usr/share/color/icc/colord/");
const QString adobe = colord + "AdobeRGB1998.icc";

bool have(const QString &file) {
  return QFile::exists(file) || !QStandardPaths::findExecutable(file).isEmpty();
}

QByteArray run(const QString &program, const QStringList &args, const QByteArray &input = {}) {
  QProcess process;
  process.start(program, args);
  process.write(input);
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " " << args.join(' ').toStdString()
                                   << ": " << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

// What transicc makes of stored values in profile, perceptual with black
// point compensation, as sRGB (a grey profile's one value comes out grey).
std::vector<double> transicc(const QString &profile, const std::vector<int> &stored) {
  QByteArray line;
  for (const int v : stored)
    line += QByteArray::number(v) + ' ';
  const QByteArray out = run(QStringLiteral("transicc"),
                             {"-i", profile, "-o", "*sRGB", "-t", "0", "-b", "-n"}, line + '\n');
  std::vector<double> values;
  for (const QByteArray &word : out.simplified().split(' '))
    values.push_back(word.toDouble());
  return values;
}

// Display P3 as Apple's profile defines it (P3 primaries, D65, sRGB's curve).
void writedisplayp3(const std::string &path) {
  const cmsCIExyY white{0.3127, 0.3290, 1};
  const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}};
  const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve *curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
  cmsToneCurve *curves[3] = {curve, curve, curve};
  cmsHPROFILE p3 = cmsCreateRGBProfile(&white, &primaries, curves);
  ASSERT_TRUE(cmsSaveProfileToFile(p3, path.c_str()));
  cmsCloseProfile(p3);
  cmsFreeToneCurve(curve);
}

// A 64×64 HEIC of one colour, coded losslessly as RGB, whose colr box holds
// an nclx profile of the given primaries and sRGB's curve. heif-enc cannot
// write one: libheif leaves nclx out unless asked (for macOS's sake).
void writenclxheic(const std::string &path, QRgb colour, int primaries) {
  heif_context *context = heif_context_alloc();
  heif_encoder *encoder = nullptr;
  ASSERT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code,
            heif_error_Ok);
  heif_encoder_set_lossless(encoder, 1);
  heif_image *image = nullptr;
  heif_image_create(64, 64, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
  heif_image_add_plane(image, heif_channel_interleaved, 64, 64, 8);
  int stride = 0;
  std::uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t *p = plane + y * stride + 3 * x;
      p[0] = std::uint8_t(qRed(colour)), p[1] = std::uint8_t(qGreen(colour)),
      p[2] = std::uint8_t(qBlue(colour));
    }
  heif_color_profile_nclx *nclx = heif_nclx_color_profile_alloc();
  nclx->color_primaries = heif_color_primaries(primaries);
  nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
  nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
  nclx->full_range_flag = 1;
  heif_image_set_nclx_color_profile(image, nclx);
  heif_encoding_options *options = heif_encoding_options_alloc();
  options->macOS_compatibility_workaround_no_nclx_profile = 0;
  EXPECT_EQ(heif_context_encode_image(context, image, encoder, options, nullptr).code,
            heif_error_Ok);
  EXPECT_EQ(heif_context_write_to_file(context, path.c_str()).code, heif_error_Ok);
  heif_encoding_options_free(options);
  heif_nclx_color_profile_free(nclx);
  heif_image_release(image);
  heif_encoder_release(encoder);
  heif_context_free(context);
}

// An EXIF block saying "uncalibrated" colour with the Adobe RGB (R03)
// interoperability index, as a camera set to Adobe RGB writes it: IFD0
// pointing to the EXIF IFD, which holds ColorSpace and the interop pointer.
QByteArray adobeexif() {
  QByteArray t("II*\0\x08\0\0\0", 8);
  const auto u16 = [&](int v) { t += char(v & 0xFF), t += char(v >> 8); };
  const auto u32 = [&](quint32 v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
  const auto entry = [&](int tag, int type, quint32 count, quint32 value) {
    u16(tag), u16(type), u32(count), u32(value);
  };
  u16(1), entry(0x8769, 4, 1, 26), u32(0);                                  // IFD0 at 8, 18 bytes
  u16(2), entry(0xA001, 3, 1, 0xFFFF), entry(0xA005, 4, 1, 56), u32(0);     // EXIF IFD at 26
  u16(1), u16(0x0001), u16(2), u32(4), t += QByteArray("R03\0", 4), u32(0); // interop at 56
  return QByteArray("Exif\0\0", 6) + t;
}

// The JPEG with an APP1 segment of payload put right after its SOI.
void insertapp1(const std::string &path, const QByteArray &payload) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  file.close();
  const int length = int(payload.size()) + 2;
  bytes.insert(2, QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The middle of the patch, as each way of loading shows it: whole, fitted
// for a show, as a list thumbnail.
std::vector<QRgb> shown(const std::string &path) {
  const QImage whole = loadpicture(path);
  const QImage fitted = loadshowpicture(path, QSize(40, 40), QSize(40, 40)).image;
  const QImage thumbnail = loadthumbnail(path, QSize(20, 20));
  return {whole.pixel(32, 32), fitted.pixel(20, 20), thumbnail.pixel(10, 10)};
}

struct Case {
  const char *name;    // the file made, its extension its kind
  const char *profile; // a file of the system's, "p3" (made here) or "broken"
  bool grey;
  QStringList options; // ImageMagick's, before the output name
};

// ImageMagick writes a one-colour PNG with a palette of one bit.
const QStringList truecolour = {"-define", "png:color-type=2"};

const Case cases[] = {
    {"adobe.jpg", "colord/AdobeRGB1998.icc", false, {"-quality", "100"}},
    {"adobe.png", "colord/AdobeRGB1998.icc", false, truecolour},
    {"adobe.tif", "colord/AdobeRGB1998.icc", false, {}},
    {"adobe.webp", "colord/AdobeRGB1998.icc", false, {"-define", "webp:lossless=true"}},
    {"adobe.bmp", "colord/AdobeRGB1998.icc", false, {}},
    {"adobe.heic", "colord/AdobeRGB1998.icc", false, {}},
    {"prophoto.avif", "colord/ProPhotoRGB.icc", false, {}},
    {"prophoto.jpg", "colord/ProPhotoRGB.icc", false, {"-quality", "100"}},
    {"romm.png", "ghostscript/rommrgb.icc", false, truecolour},
    {"p3.png", "p3", false, truecolour},
    {"grey.jpg", "Gray-CIE_L.icc", true, {"-quality", "100"}},
    {"grey.png", "Gray-CIE_L.icc", true, {"-define", "png:color-type=0"}},
    {"srgb.jpg", "colord/sRGB.icc", false, {"-quality", "100"}},
    {"broken.jpg", "broken", false, {"-quality", "100"}},
    {"broken.png", "broken", false, truecolour},
};
} // namespace

TEST(ShownColours, EachKindShowsItsProfilesColoursAsLittleCmsComputesThem) {
  if (!have("convert") || !have("heif-enc") || !have("transicc") || !have(adobe))
    GTEST_SKIP() << "needs ImageMagick, heif-enc, liblcms2-utils and colord-data";
  const TempDir dir;
  const std::string p3 = dir.file("p3.icc"), broken = dir.file("broken.icc");
  writedisplayp3(p3);
  {
    // A real profile cut short: its tag table points past the end.
    QFile whole(adobe);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    writebytes(broken, whole.read(200).toStdString());
  }
  for (const Case &c : cases) {
    const QString profile = std::string(c.profile) == "p3" ? QString::fromStdString(p3)
                            : std::string(c.profile) == "broken"
                                ? QString::fromStdString(broken)
                                : QStringLiteral("/usr/share/color/icc/") + c.profile;
    const QString patch =
        c.grey ? QStringLiteral("xc:gray(128)") : QStringLiteral("xc:rgb(120,170,100)");
    const QStringList make = QStringList{"-size", "64x64", patch} +
                             (c.grey ? QStringList{"-colorspace", "Gray"} : QStringList{}) +
                             c.options;
    const std::string with = dir.file(c.name), without = dir.file(std::string("plain-") + c.name);
    const QString kind = QString::fromLatin1(c.name).section('.', -1);
    for (const bool profiled : {true, false}) {
      const QString out = QString::fromStdString(profiled ? with : without);
      const QStringList tagged = profiled ? QStringList{"-profile", profile} : QStringList{};
      if (kind == "heic" || kind == "avif") {
        // heif-enc carries a PNG's profile over into the HEIF's colr box.
        run("convert", make + tagged + QStringList{"PNG24:" + out + ".png"});
        run("heif-enc", QStringList{"-q", "90"} +
                            (kind == "avif" ? QStringList{"-A"} : QStringList{}) +
                            QStringList{out + ".png", "-o", out});
      } else {
        run("convert", make + tagged + QStringList{out});
      }
    }

    const QRgb stored = loadpicture(without).pixel(32, 32);
    const std::vector<int> values =
        c.grey ? std::vector<int>{qRed(stored)}
               : std::vector<int>{qRed(stored), qGreen(stored), qBlue(stored)};
    const bool unchanged = std::string(c.profile) == "broken" || std::string(c.name) == "srgb.jpg";
    const std::vector<double> want =
        unchanged ? std::vector<double>{double(qRed(stored)), double(qGreen(stored)),
                                        double(qBlue(stored))}
                  : transicc(profile, values);
    ASSERT_EQ(want.size(), 3U) << c.name;
    const std::vector<QRgb> views = shown(with);
    for (std::size_t v = 0; v < views.size(); ++v) {
      const QRgb got = views[v];
      const double tolerance = unchanged ? 0 : 2;
      EXPECT_LE(std::abs(qRed(got) - want[0]), tolerance) << c.name << " red, view " << v;
      EXPECT_LE(std::abs(qGreen(got) - want[1]), tolerance) << c.name << " green, view " << v;
      EXPECT_LE(std::abs(qBlue(got) - want[2]), tolerance) << c.name << " blue, view " << v;
    }
    // The profile matters for this patch: otherwise the case would prove nothing.
    if (!unchanged) {
      EXPECT_GE(std::abs(want[0] - qRed(stored)) + std::abs(want[1] - qGreen(stored)) +
                    std::abs(want[2] - qBlue(stored)),
                4)
          << c.name;
    }
  }
}

TEST(ShownColours, ACameraSetToAdobeRgbSaysSoInItsExifAlone) {
  if (!have("convert") || !have("transicc") || !have(adobe))
    GTEST_SKIP() << "needs ImageMagick, liblcms2-utils and colord-data";
  const TempDir dir;
  const std::string path = dir.file("camera.jpg"), plain = dir.file("plain.jpg");
  for (const std::string &p : {path, plain})
    run("convert",
        {"-size", "64x64", "xc:rgb(120,170,100)", "-quality", "100", QString::fromStdString(p)});
  insertapp1(path, adobeexif());
  const QRgb stored = loadpicture(plain).pixel(32, 32);
  const std::vector<double> want = transicc(adobe, {qRed(stored), qGreen(stored), qBlue(stored)});
  ASSERT_EQ(want.size(), 3U);
  for (const QRgb got : shown(path)) {
    EXPECT_LE(std::abs(qRed(got) - want[0]), 2) << qRed(got);
    EXPECT_LE(std::abs(qGreen(got) - want[1]), 2) << qGreen(got);
    EXPECT_LE(std::abs(qBlue(got) - want[2]), 2) << qBlue(got);
  }
}

TEST(ShownColours, APhonesHeicWithDisplayP3InItsNclxProfile) {
  if (!have("transicc"))
    GTEST_SKIP() << "needs liblcms2-utils";
  const TempDir dir;
  const std::string p3 = dir.file("p3.icc");
  writedisplayp3(p3);
  const QRgb stored = qRgb(120, 170, 100);
  const std::vector<double> want =
      transicc(QString::fromStdString(p3), {qRed(stored), qGreen(stored), qBlue(stored)});
  ASSERT_EQ(want.size(), 3U);
  // BT.709's primaries are sRGB's: that picture shows its values as they are.
  for (const auto &[name, primaries, shows] :
       {std::tuple{"p3.heic", 12, want},
        std::tuple{"srgb.heic", 1, std::vector<double>{120, 170, 100}}}) {
    const std::string path = dir.file(name);
    writenclxheic(path, stored, primaries);
    const std::vector<QRgb> views = shown(path);
    for (std::size_t v = 0; v < views.size(); ++v) {
      EXPECT_LE(std::abs(qRed(views[v]) - shows[0]), 2) << name << " red, view " << v;
      EXPECT_LE(std::abs(qGreen(views[v]) - shows[1]), 2) << name << " green, view " << v;
      EXPECT_LE(std::abs(qBlue(views[v]) - shows[2]), 2) << name << " blue, view " << v;
    }
  }
}

TEST(ShownColours, ToTheDisplaysProfileWhenTheDesktopNamesOne) {
  if (!have("convert") || !have(adobe))
    GTEST_SKIP() << "needs ImageMagick and colord-data";
  const TempDir dir;
  const std::string path = dir.file("adobe.png");
  run("convert",
      {"-size", "64x64", "xc:rgb(120,170,100)", "-profile", adobe, QString::fromStdString(path)});
  QFile display(adobe);
  ASSERT_TRUE(display.open(QIODevice::ReadOnly));
  setdisplayprofile(display.readAll());
  // An Adobe RGB picture on an Adobe RGB display keeps its values.
  const QRgb got = loadpicture(path).pixel(32, 32);
  setdisplayprofile({});
  EXPECT_LE(std::abs(qRed(got) - 120), 1) << qRed(got);
  EXPECT_LE(std::abs(qGreen(got) - 170), 1) << qGreen(got);
  EXPECT_LE(std::abs(qBlue(got) - 100), 1) << qBlue(got);
}

// A camera's list thumbnail comes from its preview, whose markers say
// nothing of colour: it is in the photo's profile, as the photo is.
TEST(ShownColours, ACamerasPreviewInItsPhotosProfile) {
  if (!have("transicc") || !have(adobe))
    GTEST_SKIP() << "needs liblcms2-utils and colord-data";
  QImage photo(600, 400, QImage::Format_RGB32), preview(300, 200, QImage::Format_RGB32);
  photo.fill(qRgb(30, 60, 200)); // another colour: the thumbnail shows which it came from
  preview.fill(qRgb(120, 170, 100));
  camerafile::Parts parts;
  parts.photo = camerafile::encode(photo, 100, 1, 1);
  parts.preview = camerafile::encode(preview, 100, 1, 1);
  camerafile::Bytes file = camerafile::assemble(parts);
  QFile profile(adobe);
  ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
  const QByteArray icc = QByteArray("ICC_PROFILE\0\1\1", 14) + profile.readAll();
  camerafile::Bytes app2{0xFF, 0xE2, static_cast<unsigned char>((icc.size() + 2) >> 8),
                         static_cast<unsigned char>((icc.size() + 2) & 0xFF)};
  app2.insert(app2.end(), icc.begin(), icc.end());
  file.insert(file.begin() + 2, app2.begin(), app2.end());
  const TempDir dir;
  const std::string path = dir.file("DSC00001.JPG"), plain = dir.file("plain.jpg");
  camerafile::write(path, file);
  camerafile::write(plain, parts.preview.value());

  const QImage thumbnail = loadthumbnail(path, QSize(150, 100));
  ASSERT_EQ(thumbnail.size(), QSize(150, 100));
  const QRgb stored = loadpicture(plain).pixel(10, 10);
  const std::vector<double> want = transicc(adobe, {qRed(stored), qGreen(stored), qBlue(stored)});
  ASSERT_EQ(want.size(), 3U);
  const QRgb got = thumbnail.pixel(75, 50);
  EXPECT_LE(std::abs(qRed(got) - want[0]), 2) << qRed(got);
  EXPECT_LE(std::abs(qGreen(got) - want[1]), 2) << qGreen(got);
  EXPECT_LE(std::abs(qBlue(got) - want[2]), 2) << qBlue(got);
}
