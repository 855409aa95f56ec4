// libjpeg's input from a file descriptor.
#pragma once

#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <memory>
#include <sys/types.h>

// Reads with pread in large pieces, so several decoders can read one
// descriptor at once, each at its own place, and libjpeg-turbo's fast Huffman
// path (which wants several kilobytes buffered ahead) is nearly always taken:
// with libjpeg's own 4 KiB stdio input it is missed on most blocks.
struct JpegFileSource {
  static constexpr std::size_t capacity = std::size_t{256} << 10; // bytes read at once
  jpeg_source_mgr pub{};
  int fd = -1;
  off_t offset = 0;
  std::unique_ptr<JOCTET[]> buffer; // not zeroed: every byte used is read first
};

// Makes cinfo read fd from its start through source, which must outlive the
// decoding. A file that ends early ends as libjpeg's stdio input ends it:
// with a warning and an end-of-image marker; a read error is fatal.
void jpegfilesource(j_decompress_ptr cinfo, JpegFileSource &source, int fd);
