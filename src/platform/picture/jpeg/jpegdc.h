// A JPEG at 1/8 of its size from its DC coefficients alone.
//
// libjpeg's 1/8 decode already draws each 8×8 block from its DC coefficient,
// but its entropy decoder still takes every AC coefficient apart one Huffman
// code at a time; on a 24-MP photo that is nearly all of the time. This pass
// steps over a block's AC codes with one lookup per code and its value bits
// together, and writes what libjpeg's 1/8 decode writes. libjpeg still reads
// the headers: this takes over after jpeg_read_header, for the plain files
// cameras and phones write, and gives up (for libjpeg to decode the file
// afresh) on anything else or anything damaged.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <sys/types.h>

// Where the entropy-coded data continues after jpeg_read_header: the bytes
// libjpeg's source still holds, then (with a file) the file from offset on,
// read into buffer, which holds those bytes.
struct JpegDcInput {
  const JOCTET *next = nullptr;
  std::size_t left = 0;
  int fd = -1; // -1: the held bytes are all there is
  off_t offset = 0;
  JOCTET *buffer = nullptr;
  std::size_t capacity = 0;
};

// Whether the file whose header cinfo has read can be decoded here: one
// sequential Huffman-coded scan of 8-bit YCbCr or grayscale holding every
// component, to come out as libjpeg's BGRA/ARGB or grayscale.
bool jpegdcdecodable(const jpeg_decompress_struct &cinfo);

// Writes the picture at 1/8 (ceil(width/8) × ceil(height/8)) into picture,
// which must be that size, Format_RGB32 for colour and Format_Grayscale8 for
// grayscale: libjpeg's own pixels, but where chroma is halved both ways
// (4:2:0), which libjpeg brings to full size with a 2×2 transform of its
// lowest frequencies and this with a triangle filter of the DC (within a
// step or two on a photo). False when the data is damaged or holds what this
// does not take on; picture is then partly written.
bool decodejpegdc(const jpeg_decompress_struct &cinfo, const JpegDcInput &input, QImage &picture);
