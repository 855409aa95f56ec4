// libFuzzer target for the 1/8 DC pass against libjpeg's own 1/8 decode of
// the same bytes: wherever the pass takes a file on, libjpeg must decode it
// too and give the very same pixels (chroma that libjpeg brings up by a
// transform, where the pass filters instead, only the same size). Anything
// else is a finding: abort.
#include <QImage>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include "platform/picture/jpeg/jpegdc.h"

namespace {
struct Quiet {
  jpeg_error_mgr pub{};
  std::jmp_buf jump{};
};

void quietexit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<Quiet *>(cinfo->err)->jump, 1);
}

void nomessage(j_common_ptr) {}

// A decompressor whose errors jump back to the caller's setjmp, warnings
// unsaid.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  Quiet error;
  Decompressor() {
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = quietexit;
    error.pub.output_message = nomessage;
    jpeg_create_decompress(&cinfo);
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
  Decompressor(const Decompressor &) = delete;
  Decompressor &operator=(const Decompressor &) = delete;
};

// Larger pictures take the fuzzer's time without finding more.
constexpr JDIMENSION largest = 512;

bool readheader(jpeg_decompress_struct &cinfo, const std::uint8_t *data, std::size_t size) {
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
    return false;
  cinfo.scale_num = 1;
  cinfo.scale_denom = 8;
  cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_BGRA;
  jpeg_calc_output_dimensions(&cinfo);
  return cinfo.output_width <= largest && cinfo.output_height <= largest;
}

QImage::Format formatof(const jpeg_decompress_struct &cinfo) {
  return cinfo.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

// The DC pass's picture; null when it does not take the file on. Sets
// filtered when a component is brought up by the filter.
QImage dcpass(const std::uint8_t *data, std::size_t size, bool &filtered) {
  static QImage image; // outlives a longjmp
  image = QImage();
  Decompressor d;
  jpeg_decompress_struct &cinfo = d.cinfo;
  if (setjmp(d.error.jump))
    return QImage();
  if (readheader(cinfo, data, size) && jpegdcdecodable(cinfo)) {
    filtered = false;
    for (int c = 0; c < cinfo.num_components; ++c)
      filtered |= cinfo.num_components == 3 &&
                  (cinfo.max_h_samp_factor / cinfo.comp_info[c].h_samp_factor) % 2 == 0 &&
                  (cinfo.max_v_samp_factor / cinfo.comp_info[c].v_samp_factor) % 2 == 0;
    image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   formatof(cinfo));
    if (!decodejpegdc(cinfo, JpegDcInput{cinfo.src->next_input_byte, cinfo.src->bytes_in_buffer},
                      image))
      image = QImage();
  }
  return image;
}

// libjpeg's own 1/8 decode, warnings ignored; null when it gives up.
QImage libjpeg(const std::uint8_t *data, std::size_t size) {
  static QImage image;
  image = QImage();
  Decompressor d;
  jpeg_decompress_struct &cinfo = d.cinfo;
  if (setjmp(d.error.jump))
    return QImage();
  if (readheader(cinfo, data, size)) {
    jpeg_start_decompress(&cinfo);
    image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   formatof(cinfo));
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = image.scanLine(static_cast<int>(cinfo.output_scanline));
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
  }
  return image;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  bool filtered = false;
  const QImage fast = dcpass(data, size, filtered);
  if (fast.isNull())
    return 0;
  const QImage reference = libjpeg(data, size);
  if (reference.isNull()) {
    std::fprintf(stderr, "the DC pass decoded what libjpeg refuses\n");
    std::abort();
  }
  if (fast.size() != reference.size() || (!filtered && fast != reference)) {
    std::fprintf(stderr, "the DC pass's pixels differ from libjpeg's\n");
    std::abort();
  }
  return 0;
}
