// What an AVI file says of its streams: the codec of its picture and the
// format of its sound, read from its headers. GStreamer drops a stream it
// has no decoder for without a word a program can catch, so this is how a
// movie that plays without its picture (or its sound) can be told why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct AviStreams {
  // The picture stream's compression (BITMAPINFOHEADER biCompression) as its
  // four characters ("MJPG", "CVID", "CRAM"), "" for uncompressed pictures;
  // nothing when the file has no picture stream.
  std::optional<std::string> picturecodec;
  // The sound stream's WAVE format tag (1 PCM, 2 MS ADPCM); nothing when the
  // file has no sound stream.
  std::optional<std::uint16_t> soundformat;
};

// The first picture and sound streams of an AVI file's header list; nothing
// when the bytes are not an AVI file.
std::optional<AviStreams> readavistreams(std::string_view bytes);
// The same from a file (native name), read as far as its header list.
std::optional<AviStreams> readavistreamsfile(const std::string &nativepath);

// How a message names the codec: "MJPG", or the FourCC's bytes in hex when
// they are not printable; "uncompressed" for "".
std::string picturecodecname(const std::string &codec);
// How a message names a sound format: "0x0055".
std::string soundformatname(std::uint16_t format);
