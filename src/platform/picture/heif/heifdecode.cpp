#include "platform/picture/heif/heifdecode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/picture/colour/colourprofile.h"
#include "platform/picture/heif/heiflibrary.h"
#include "platform/picture/picturefile.h"
#include "platform/picture/picturememory.h"

namespace {
// Only called once decodeheif has found the library.
const HeifLibrary &heif() {
  return *heiflibrary();
}

struct Closer {
  void operator()(heif_context *c) const { heif().heif_context_free(c); }
  void operator()(const heif_image_handle *h) const { heif().heif_image_handle_release(h); }
  void operator()(heif_image *i) const { heif().heif_image_release(i); }
  void operator()(heif_decoding_options *o) const { heif().heif_decoding_options_free(o); }
};
template <typename T> using Owned = std::unique_ptr<T, Closer>;

// libheif reads through these from the picture file, so only the boxes and
// the coded image are read, not the whole file.
struct Source {
  const PictureFile *file;
  std::int64_t size;
  std::int64_t pos = 0;
};

Source &sourceof(void *userdata) {
  return *static_cast<Source *>(userdata);
}

std::int64_t position(void *userdata) {
  return sourceof(userdata).pos;
}

int readbytes(void *data, std::size_t size, void *userdata) {
  Source &s = sourceof(userdata);
  try {
    const std::size_t got = s.file->read(data, size, s.pos);
    s.pos += static_cast<std::int64_t>(got);
    return got == size ? 0 : 1;
  } catch (const AppError &) { // a read error; libheif calls the file damaged
    return 1;
  }
}

int seekto(std::int64_t position, void *userdata) {
  Source &s = sourceof(userdata);
  if (position < 0 || position > s.size)
    return 1;
  s.pos = position;
  return 0;
}

heif_reader_grow_status growto(std::int64_t target, void *userdata) {
  return target > sourceof(userdata).size ? heif_reader_grow_status_size_beyond_eof
                                          : heif_reader_grow_status_size_reached;
}

constexpr heif_reader reader = {1, position, readbytes, seekto, growto};

AppError failure(const heif_error &error, const PictureFile &file) {
  // libheif's own size limit reports itself as an allocation error.
  return error.code == heif_error_Memory_allocation_error ? file.toolarge() : file.damaged();
}

void check(const heif_error &error, const PictureFile &file) {
  if (error.code != heif_error_Ok)
    throw failure(error, file);
}

// Once the picture's declared size has passed our limits, libheif's size
// limit is lowered to it (see HeifFile::decode): tripping it then means the coded
// data contradicts the file's own boxes, a damaged file, not a large one.
void checkdecode(const heif_error &error, const PictureFile &file) {
  if (error.code == heif_error_Memory_allocation_error &&
      error.subcode == heif_suberror_Security_limit_exceeded)
    throw file.damaged();
  check(error, file);
}

// The curve of an nclx transfer characteristic (ITU-T H.273), or nothing for
// one that is no display curve (PQ, HLG, logarithmic). Phones' BT.709 and
// BT.601 pictures are display-referred: shown with sRGB's curve, as the
// browsers show them.
std::optional<ToneCurve> nclxcurve(heif_transfer_characteristics t) {
  switch (static_cast<int>(t)) {
  case 1:
  case 2:
  case 6:
  case 13:
  case 14:
  case 15:
    return ToneCurve{ToneCurve::srgb, 1};
  case 4:
    return ToneCurve{ToneCurve::power, 2.2};
  case 5:
    return ToneCurve{ToneCurve::power, 2.8};
  case 8:
    return ToneCurve{ToneCurve::power, 1};
  default:
    return std::nullopt;
  }
}

// The colour profile of a picture (or thumbnail) item: its ICC profile, or
// one made of its nclx primaries and curve. Empty for none and for sRGB's
// (BT.709's primaries with a display curve).
QByteArray profileof(const heif_image_handle *handle) {
  switch (heif().heif_image_handle_get_color_profile_type(handle)) {
  case heif_color_profile_type_prof:
  case heif_color_profile_type_rICC: {
    const std::size_t size = heif().heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0 || size > (std::size_t{8} << 20))
      return {};
    QByteArray icc(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (heif().heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
      return {};
    return icc;
  }
  case heif_color_profile_type_nclx: {
    heif_color_profile_nclx *nclx = nullptr;
    const heif_error error = heif().heif_image_handle_get_nclx_color_profile(handle, &nclx);
    // Ours even when it reports an error: libheif 1.15 hands over the
    // profile it made before finding primaries it does not know.
    const std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx *)> owned(
        nclx, heif().heif_nclx_color_profile_free);
    if (error.code != heif_error_Ok || !nclx)
      return {};
    const auto curve = nclxcurve(nclx->transfer_characteristics);
    const int primaries = static_cast<int>(nclx->color_primaries);
    if (!curve || ((primaries == 1 || primaries == 2) && curve->kind == ToneCurve::srgb))
      return {};
    const Chromaticities c =
        primaries == 2 ? srgbprimaries
                       : Chromaticities{nclx->color_primary_red_x,   nclx->color_primary_red_y,
                                        nclx->color_primary_green_x, nclx->color_primary_green_y,
                                        nclx->color_primary_blue_x,  nclx->color_primary_blue_y,
                                        nclx->color_primary_white_x, nclx->color_primary_white_y};
    return rgbprofile(c, *curve);
  }
  default:
    return {};
  }
}

// The file open and its boxes read, with the primary picture's handle: what
// decoding the picture or one of its thumbnails needs. libheif reads the
// coded data through source while decoding, so nothing here moves.
class HeifFile {
public:
  // Raises the picture file errors when file is not HEIF or its primary
  // picture is refused.
  explicit HeifFile(const PictureFile &file) : file_(file), source_{&file, file.size()} {
    context_.reset(heif().heif_context_alloc());
    if (!context_)
      throw file.toolarge();
    // libheif refuses past this while reading the boxes (a side over it) and
    // before composing a grid or overlay, whose sizes come from item data
    // that cannot be asked for first. It limits sides only, so the side is
    // held to what phones write (panoramas of up to 16384 across): a grid
    // declaring 32767 a side would have it allocate gigabytes for its planes
    // before the picture limit could refuse it.
    heif().heif_context_set_maximum_image_size_limit(context_.get(), maxheifside + 1);
    check(heif().heif_context_read_from_reader(context_.get(), &reader, &source_, nullptr), file);
    heif_image_handle *primary = nullptr;
    check(heif().heif_context_get_primary_image_handle(context_.get(), &primary), file);
    primary_.reset(primary);
    checkdeclaredsize(primary_.get());
  }

  const heif_image_handle *primary() const { return primary_.get(); }

  // The picture or thumbnail of handle decoded, turned and mirrored as the
  // file says.
  QImage decode(const heif_image_handle *handle) {
    if (handle != primary_.get()) // the primary's was checked on opening
      checkdeclaredsize(handle);
    // A grid's or overlay's canvas comes from its item data, not from the
    // size its boxes declare: a few hundred bytes declaring 32x32 could have
    // libheif compose a canvas of 8192x8192, seconds of work and hundreds of
    // megabytes for a picture that is not there. So its side limit is
    // lowered to the declared size before decoding; libheif holds the canvas
    // and every coded picture to it. The margin is for what the coded
    // pictures rightly add: padding to the coder's blocks (x265 codes nothing
    // under 64 a side) and a grid's last tiles reaching past its canvas
    // (phones' tiles are 512).
    constexpr int codedmargin = 1024;
    const int declaredside = std::max({heif().heif_image_handle_get_width(handle),
                                       heif().heif_image_handle_get_height(handle),
                                       heif().heif_image_handle_get_ispe_width(handle),
                                       heif().heif_image_handle_get_ispe_height(handle)});
    heif().heif_context_set_maximum_image_size_limit(
        context_.get(), std::min(maxheifside, declaredside + codedmargin) + 1);

    // An image whose coded stream gives no bit depth has no decoder
    // configuration: libheif 1.15 aborts on an assertion when asked to decode
    // it, so it is refused here, as libheif's own tools do.
    if (heif().heif_image_handle_get_luma_bits_per_pixel(handle) < 0)
      throw file_.damaged();

    const bool alpha = heif().heif_image_handle_has_alpha_channel(handle) != 0;
    const Owned<heif_decoding_options> options(heif().heif_decoding_options_alloc());
    if (!options)
      throw file_.toolarge();
    options->convert_hdr_to_8bit = 1;
    heif_image *rawimage = nullptr;
    checkdecode(
        heif().heif_decode_image(handle, &rawimage, heif_colorspace_RGB,
                                 alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                 options.get()),
        file_);
    const Owned<heif_image> image(rawimage);
    QImage picture = topicture(image.get(), alpha);
    // A thumbnail without a profile of its own is in its picture's colours.
    QByteArray profile = profileof(handle);
    if (profile.isEmpty() && handle != primary_.get())
      profile = profileof(primary_.get());
    file_.noteprofile(std::move(profile));
    return picture;
  }

private:
  static constexpr int maxheifside = 16384;

  // The size shown, and the coded size before cropping and turning: the
  // decoder allocates the latter. (What the coded stream or a grid's canvas
  // says of itself libheif 1.15 cannot tell before decoding.)
  void checkdeclaredsize(const heif_image_handle *handle) const {
    const int width = heif().heif_image_handle_get_width(handle);
    const int height = heif().heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0)
      throw file_.damaged();
    file_.checksize(width, height);
    file_.checksize(heif().heif_image_handle_get_ispe_width(handle),
                    heif().heif_image_handle_get_ispe_height(handle));
  }

  QImage topicture(heif_image *image, bool alpha) const {
    int stride = 0;
    const std::uint8_t *plane =
        heif().heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int w = heif().heif_image_get_width(image, heif_channel_interleaved);
    const int h = heif().heif_image_get_height(image, heif_channel_interleaved);
    if (!plane || w <= 0 || h <= 0 ||
        heif().heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved) != 8)
      throw file_.damaged();
    file_.checksize(w, h);

    const bool premultiplied = alpha && heif().heif_image_is_premultiplied_alpha(image) != 0;
    QImage picture = newpicture(w, h,
                                !alpha          ? QImage::Format_RGB32
                                : premultiplied ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_ARGB32);
    if (picture.isNull()) // out of memory
      throw file_.toolarge();
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y) {
      const std::uint8_t *in = plane + static_cast<std::ptrdiff_t>(y) * stride;
      auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
      for (int x = 0; x < w; ++x, in += channels)
        out[x] = qRgba(in[0], in[1], in[2], alpha ? in[3] : 0xFF);
    }
    return picture;
  }

  const PictureFile &file_;
  Source source_;
  Owned<heif_context> context_;
  Owned<const heif_image_handle> primary_;
};

// The smallest thumbnail that covers box and has the picture's own
// proportions (within 1 %, both as shown): one of another shape is
// letterboxed, cropped or turned otherwise, so it is not the same picture.
Owned<const heif_image_handle> pickthumbnail(const heif_image_handle *primary, QSize box) {
  const std::int64_t w = heif().heif_image_handle_get_width(primary);
  const std::int64_t h = heif().heif_image_handle_get_height(primary);
  const int count = heif().heif_image_handle_get_number_of_thumbnails(primary);
  if (count <= 0)
    return nullptr;
  std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
  const int listed = heif().heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
  Owned<const heif_image_handle> best;
  std::int64_t bestwidth = 0;
  for (int i = 0; i < listed; ++i) {
    heif_image_handle *raw = nullptr;
    if (heif()
            .heif_image_handle_get_thumbnail(primary, ids[static_cast<std::size_t>(i)], &raw)
            .code != heif_error_Ok)
      continue;
    Owned<const heif_image_handle> thumbnail(raw);
    const std::int64_t tw = heif().heif_image_handle_get_width(raw);
    const std::int64_t th = heif().heif_image_handle_get_height(raw);
    const bool covers = tw >= box.width() && th >= box.height();
    const bool sameshape = std::abs(tw * h - th * w) * 100 <= w * th;
    if (covers && sameshape && tw < w && (!best || tw < bestwidth)) {
      best = std::move(thumbnail);
      bestwidth = tw;
    }
  }
  return best;
}
} // namespace

QImage decodeheif(const PictureFile &file) {
  if (!heiflibrary())
    throw cannotopen(file.path(), ArgText::utf8);
  HeifFile heiffile(file);
  return heiffile.decode(heiffile.primary());
}

QImage decodeheifpreview(const PictureFile &file, QSize box) {
  if (!heiflibrary())
    return {};
  try {
    HeifFile heiffile(file);
    const Owned<const heif_image_handle> thumbnail = pickthumbnail(heiffile.primary(), box);
    if (!thumbnail)
      return {};
    QImage image = heiffile.decode(thumbnail.get());
    // A thumbnail decoding to another size than it declares is not trusted.
    if (image.width() != heif().heif_image_handle_get_width(thumbnail.get()) ||
        image.height() != heif().heif_image_handle_get_height(thumbnail.get()))
      return {};
    return image;
  } catch (const AppError &) {
    // A damaged file or thumbnail: the caller decodes the picture itself
    // instead, which names what is wrong.
    return {};
  }
}
