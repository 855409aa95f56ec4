/*
 * Finds the codec of an AVI file's first picture stream and the format tag of its first sound
 * stream. The top-level chunks are walked as far as the hdrl list, then its strl lists, where strh
 * gives the stream's type and the strf after it is read accordingly. Sizes are checked against the
 * bytes at hand, so a cut or false one ends the walk with what was found until then.
 */
#include "core/avistreams.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {
// Little-endian; the caller makes sure that four bytes are there. Going through uint8_t keeps a
// signed char from spreading its sign into the higher bytes.
std::uint32_t u32(std::string_view b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// The chunks of a list's body: strl lists inside hdrl, strh and strf inside
// each strl. A chunk that claims more than its parent holds ends the walk.
template <typename Visit> void chunks(std::string_view body, Visit visit) {
  std::size_t at = 0;
  while (at + 8 <= body.size()) {
    const std::string_view id = body.substr(at, 4);
    const std::size_t size = u32(body, at + 4);
    // The loop condition keeps this subtraction from going below zero.
    if (size > body.size() - at - 8)
      return;
    visit(id, body.substr(at + 8, size));
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
}
} // namespace

std::optional<AviStreams> readavistreams(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "AVI ")
    return std::nullopt;
  AviStreams streams;
  // The header list comes first; a file cut short inside it still tells
  // what it got to.
  const std::string_view body = bytes.substr(12);
  std::size_t at = 0;
  while (at + 12 <= body.size()) {
    const std::size_t size = u32(body, at + 4);
    // A header list that claims 200 bytes where 100 are left is read as 100. The four bytes of
    // "hdrl" count in its size, hence the test for at least 4.
    const std::size_t held = std::min(size, body.size() - at - 8);
    if (body.substr(at, 4) == "LIST" && body.substr(at + 8, 4) == "hdrl" && held >= 4) {
      const std::string_view hdrl = body.substr(at + 12, held - 4);
      chunks(hdrl, [&](std::string_view id, std::string_view list) {
        if (id != "LIST" || list.substr(0, 4) != "strl")
          return;
        // Starts empty for each stream, so a strf that comes before its strh is ignored.
        std::string_view type;
        chunks(list.substr(4), [&](std::string_view chunk, std::string_view data) {
          if (chunk == "strh" && data.size() >= 4)
            type = data.substr(0, 4);
          else if (chunk == "strf" && type == "vids" && data.size() >= 20 &&
                   !streams.picturecodec) {
            const std::string_view fourcc = data.substr(16, 4);
            // Zero becomes an empty string, which still counts as found: a later picture stream
            // does not replace it.
            streams.picturecodec = u32(data, 16) == 0 ? std::string() : std::string(fourcc);
          } else if (chunk == "strf" && type == "auds" && data.size() >= 2 && !streams.soundformat)
            streams.soundformat = std::uint16_t(std::uint8_t(data[0]) | std::uint8_t(data[1]) << 8);
        });
      });
      return streams;
    }
    if (size > body.size() - at - 8)
      break;
    at += 8 + size + (size & 1);
  }
  return streams;
}

std::optional<AviStreams> readavistreamsfile(const std::string &nativepath) {
  std::ifstream file(nativepath, std::ios::binary);
  if (!file)
    return std::nullopt;
  // The header list of the movies a show holds fits many times over.
  std::string bytes(64 * 1024, '\0');
  file.read(bytes.data(), std::streamsize(bytes.size()));
  // Cuts off the zero fill after a file shorter than the buffer, so it isn't parsed as chunks.
  bytes.resize(std::size_t(file.gcount()));
  return readavistreams(bytes);
}

std::string picturecodecname(const std::string &codec) {
  if (codec.empty())
    return "uncompressed";
  bool printable = codec.size() == 4;
  for (const char c : codec)
    printable = printable && c >= 0x20 && c < 0x7F;
  if (printable)
    return codec;
  std::string hex = "0x";
  char digits[3];
  // Backwards, so the hex reads as the stored little-endian number: bytes 01 00 00 10 give
  // 0x10000001.
  for (auto it = codec.rbegin(); it != codec.rend(); ++it) {
    std::snprintf(digits, sizeof digits, "%02X", unsigned(std::uint8_t(*it)));
    hex += digits;
  }
  return hex;
}

std::string soundformatname(std::uint16_t format) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", unsigned(format));
  return text;
}
