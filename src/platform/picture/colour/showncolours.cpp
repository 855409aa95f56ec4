#include "platform/picture/colour/showncolours.h"

#include <QColorSpace>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <lcms2.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/picture/colour/displayprofile.h"
#include "platform/system/workahead.h"

namespace {
constexpr cmsUInt32Number rgbformat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
// Black-point compensation keeps the shadows' detail when the profiles' blacks
// differ; no cache: one transform serves several threads at once.
constexpr cmsUInt32Number flags =
    cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA;

struct Profile {
  cmsHPROFILE handle = nullptr;
  explicit Profile(cmsHPROFILE h) : handle(h) {}
  ~Profile() {
    if (handle)
      cmsCloseProfile(handle);
  }
  Profile(const Profile &) = delete;
  Profile &operator=(const Profile &) = delete;
};

struct Transform {
  cmsHTRANSFORM handle = nullptr;
  Transform() = default;
  explicit Transform(cmsHTRANSFORM h) : handle(h) {}
  ~Transform() {
    if (handle)
      cmsDeleteTransform(handle);
  }
  Transform(const Transform &) = delete;
  Transform &operator=(const Transform &) = delete;
};

// What a profile does to a picture: nothing (none, sRGB, refused), or one of
// the transforms.
struct Conversion {
  bool grey = false;        // of grey pictures, else of colour ones
  bool tograyscale = false; // a grey picture stays grey (sRGB's curve)
  std::unique_ptr<Transform> transform;
};

std::once_flag silenced;

// The colour space the profile's header names, read from its bytes: Little
// CMS returns whatever they hold as its enum, which no value outside it may be.
constexpr std::uint32_t rgbspace = 0x52474220, greyspace = 0x47524159; // "RGB ", "GRAY"
std::uint32_t spaceof(const QByteArray &icc) {
  if (icc.size() < 20)
    return 0;
  const auto *b = reinterpret_cast<const unsigned char *>(icc.constData()) + 16;
  return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// The display's profile, or sRGB.
struct Target {
  std::unique_ptr<Profile> rgb;
  bool display = false;
};

std::mutex mutex;
std::unique_ptr<Target> target;                                          // guarded by mutex
std::unordered_map<std::string, std::shared_ptr<const Conversion>> made; // guarded by mutex
constexpr std::size_t maxkept = 32; // profiles seen in one session; past it all are made anew

std::unique_ptr<Target> maketarget(const QByteArray &icc) {
  auto t = std::make_unique<Target>();
  if (!icc.isEmpty()) {
    cmsHPROFILE display = cmsOpenProfileFromMem(icc.constData(), icc.size());
    if (display && spaceof(icc) == rgbspace &&
        cmsIsIntentSupported(display, INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT)) {
      t->rgb = std::make_unique<Profile>(display);
      t->display = true;
      return t;
    }
    if (display)
      cmsCloseProfile(display);
  }
  t->rgb = std::make_unique<Profile>(cmsCreate_sRGBProfile());
  return t;
}

// Grey with sRGB's curve: what a grey picture without a profile means.
cmsHPROFILE srgbgrey() {
  const cmsFloat64Number srgbcurve[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve *curve = cmsBuildParametricToneCurve(nullptr, 4, srgbcurve);
  if (!curve)
    return nullptr;
  cmsHPROFILE grey = cmsCreateGrayProfile(cmsD50_xyY(), curve);
  cmsFreeToneCurve(curve);
  return grey;
}

// Whether the transform leaves every value of a grid within a level of
// where it was: a profile that means sRGB (the values are kept exactly).
bool keepsvalues(cmsHTRANSFORM t, bool grey) {
  if (grey) {
    unsigned char in[256], out[256];
    for (int i = 0; i < 256; ++i)
      in[i] = static_cast<unsigned char>(i);
    cmsDoTransform(t, in, out, 256);
    for (int i = 0; i < 256; ++i)
      if (std::abs(in[i] - out[i]) > 1)
        return false;
    return true;
  }
  std::vector<unsigned char> in, out;
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17)
        in.insert(in.end(), {static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                             static_cast<unsigned char>(r), 255});
  out.resize(in.size());
  cmsDoTransform(t, in.data(), out.data(), static_cast<cmsUInt32Number>(in.size() / 4));
  for (std::size_t i = 0; i < in.size(); ++i)
    if (i % 4 != 3 && std::abs(in[i] - out[i]) > 1) // not the alpha byte, which stays unset
      return false;
  return true;
}

std::shared_ptr<const Conversion> make(const QByteArray &icc, const Target &to) {
  auto c = std::make_shared<Conversion>();
  const Profile from(cmsOpenProfileFromMem(icc.constData(), icc.size()));
  if (!from.handle)
    return c;
  const bool grey = spaceof(icc) == greyspace;
  c->grey = grey;
  if (spaceof(icc) != rgbspace && !grey)
    return c;
  const cmsUInt32Number informat = grey ? TYPE_GRAY_8 : rgbformat;
  // sRGB (or what behaves as it) is left alone, whatever the display.
  {
    const Profile srgb(grey ? srgbgrey() : cmsCreate_sRGBProfile());
    if (!srgb.handle)
      return c;
    Transform probe(cmsCreateTransform(from.handle, informat, srgb.handle, informat,
                                       INTENT_PERCEPTUAL, flags & ~cmsFLAGS_COPY_ALPHA));
    if (!probe.handle || keepsvalues(probe.handle, grey))
      return c;
    if (grey && !to.display) {
      c->tograyscale = true;
      c->transform = std::make_unique<Transform>(
          cmsCreateTransform(from.handle, TYPE_GRAY_8, srgb.handle, TYPE_GRAY_8, INTENT_PERCEPTUAL,
                             flags & ~cmsFLAGS_COPY_ALPHA));
      if (!c->transform->handle)
        c->transform.reset();
      return c;
    }
  }
  c->transform = std::make_unique<Transform>(
      cmsCreateTransform(from.handle, informat, to.rgb->handle, rgbformat, INTENT_PERCEPTUAL,
                         grey ? flags & ~cmsFLAGS_COPY_ALPHA : flags));
  if (!c->transform->handle)
    c->transform.reset();
  return c;
}

std::shared_ptr<const Conversion> conversionfor(const QByteArray &icc) {
  std::call_once(silenced, [] { cmsSetLogErrorHandler(nullptr); });
  const std::lock_guard lock(mutex);
  if (!target)
    target = maketarget(desktopdisplayprofile());
  std::string key(icc.constData(), static_cast<std::size_t>(icc.size()));
  if (const auto found = made.find(key); found != made.end())
    return found->second;
  if (made.size() >= maxkept)
    made.clear();
  auto c = make(icc, *target);
  made.emplace(std::move(key), c);
  return c;
}

// Runs convert(first, last) over the rows in bands, several at once for a
// large picture; work done ahead takes at most two threads.
template <typename F> void inbands(int rows, std::int64_t pixels, F convert) {
  static const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  const int most = isworkahead() ? 2 : std::min(cores, 8);
  const int bands = static_cast<int>(std::clamp<std::int64_t>(pixels / 200'000, 1, most));
  std::vector<std::thread> helpers;
  for (int b = 1; b < bands; ++b) {
    try {
      helpers.emplace_back([&, b] { convert(rows * b / bands, rows * (b + 1) / bands); });
    } catch (const std::system_error &) {
      convert(rows * b / bands, rows * (b + 1) / bands); // no thread: done here
    }
  }
  convert(0, rows / bands);
  for (std::thread &t : helpers)
    t.join();
}

// from and to are the same picture, or of the same size.
void transformrows(cmsHTRANSFORM t, const QImage &from, QImage &to) {
  uchar *out = to.bits(); // detached here, before the threads write
  const uchar *in = from.constBits();
  const qsizetype inbytes = from.bytesPerLine(), outbytes = to.bytesPerLine();
  const int w = from.width();
  inbands(from.height(), std::int64_t{w} * from.height(), [&](int first, int last) {
    if (last > first)
      cmsDoTransformLineStride(
          t, in + first * inbytes, out + first * outbytes, static_cast<cmsUInt32Number>(w),
          static_cast<cmsUInt32Number>(last - first), static_cast<cmsUInt32Number>(inbytes),
          static_cast<cmsUInt32Number>(outbytes), 0, 0);
  });
}
} // namespace

namespace {
void convert(QImage &image, const QByteArray &icc);
}

void showincolour(QImage &image, const QByteArray &icc) {
  if (icc.isEmpty() || image.isNull())
    return;
  const qint64 before = image.cacheKey();
  convert(image, icc);
  // What a reader said of the stored colours no longer holds.
  if (image.cacheKey() != before)
    image.setColorSpace(QColorSpace());
}

namespace {
void convert(QImage &image, const QByteArray &icc) {
  const auto c = conversionfor(icc);
  if (!c->transform)
    return;
  const cmsHTRANSFORM t = c->transform->handle;
  const bool greypicture =
      image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
  if (c->grey != greypicture)
    return; // a profile of the other kind: the file is wrong, the picture shows as stored
  if (greypicture) {
    if (image.format() != QImage::Format_Grayscale8)
      image = image.convertToFormat(QImage::Format_Grayscale8);
    if (c->tograyscale) {
      transformrows(t, image, image);
      return;
    }
    QImage rgb(image.size(), QImage::Format_RGB32);
    if (rgb.isNull())
      return; // no memory: shown as decoded
    transformrows(t, image, rgb);
    image = std::move(rgb);
    return;
  }
  if (image.format() == QImage::Format_Indexed8) {
    QList<QRgb> table = image.colorTable();
    cmsDoTransform(t, table.constData(), table.data(), static_cast<cmsUInt32Number>(table.size()));
    image.setColorTable(table);
    return;
  }
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
  if (image.isNull())
    return;
  transformrows(t, image, image);
}
} // namespace

void setdisplayprofile(const QByteArray &icc) {
  const std::lock_guard lock(mutex);
  target = maketarget(icc);
  made.clear();
}
