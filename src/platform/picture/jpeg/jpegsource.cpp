/*
 * Feeds libjpeg from a file descriptor through pread, one buffer at a time, with offset marking
 * where the next read starts. libjpeg calls fillinput when the buffer runs dry and skipinput to
 * pass over data.
 */
#include "platform/picture/jpeg/jpegsource.h"

#include <cerrno>
#include <jerror.h>
#include <unistd.h>

namespace {
constexpr std::size_t piece = JpegFileSource::capacity;

JpegFileSource &sourceof(j_decompress_ptr cinfo) {
  return *reinterpret_cast<JpegFileSource *>(cinfo->src);
}

void initsource(j_decompress_ptr) {}

boolean fillinput(j_decompress_ptr cinfo) {
  JpegFileSource &s = sourceof(cinfo);
  ssize_t got;
  do
    got = ::pread(s.fd, s.buffer.get(), piece, s.offset);
  while (got < 0 && errno == EINTR);
  if (got < 0)
    ERREXIT(cinfo, JERR_FILE_READ);
  if (got == 0) {
    if (s.offset == 0)
      ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // A made-up end marker lets libjpeg finish a file cut short with what it has.
    s.buffer[0] = 0xFF;
    s.buffer[1] = JPEG_EOI;
    got = 2;
  } else {
    s.offset += got;
  }
  s.pub.next_input_byte = s.buffer.get();
  s.pub.bytes_in_buffer = static_cast<std::size_t>(got);
  return TRUE;
}

// The offset already lies past the buffered bytes, so just the excess is added: skipping 5000 with
// 1000 buffered moves it by 4000.
void skipinput(j_decompress_ptr cinfo, long count) {
  if (count <= 0)
    return;
  JpegFileSource &s = sourceof(cinfo);
  const auto n = static_cast<std::size_t>(count);
  if (n <= s.pub.bytes_in_buffer) {
    s.pub.next_input_byte += n;
    s.pub.bytes_in_buffer -= n;
    return;
  }
  // Past what is buffered: the next fill reads from there.
  s.offset += static_cast<off_t>(n - s.pub.bytes_in_buffer);
  s.pub.bytes_in_buffer = 0;
}

void termsource(j_decompress_ptr) {}
} // namespace

void jpegfilesource(j_decompress_ptr cinfo, JpegFileSource &source, int fd) {
  source.fd = fd;
  source.offset = 0;
  if (!source.buffer)
    source.buffer.reset(new JOCTET[piece]);
  source.pub.init_source = initsource;
  source.pub.fill_input_buffer = fillinput;
  source.pub.skip_input_data = skipinput;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = termsource;
  // An empty buffer makes libjpeg's first read call fillinput.
  source.pub.next_input_byte = nullptr;
  source.pub.bytes_in_buffer = 0;
  // libjpeg keeps this pointer, so source must outlive the decoding.
  cinfo->src = &source.pub;
}
