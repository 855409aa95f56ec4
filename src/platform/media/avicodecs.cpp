/*
 * Reads at most the first 64 KiB of a file and, if it opens as a RIFF AVI, walks its chunks in one
 * flat loop. A strh chunk leaves its stream type in kind, and the next strf uses that to choose
 * where its codec is read. A walk that stops early still returns the names found so far.
 */
#include "platform/media/avicodecs.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {
std::uint32_t u32(const std::vector<char> &b, std::size_t o) {
  // Plain char may be signed: without the casts a byte such as 0x80 would sign-extend into the
  // higher bits.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[o])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 3])) << 24;
}

// A four-character code as text; unprintable bytes as '?'.
std::string fourcc(const std::vector<char> &b, std::size_t o) {
  std::string s;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = b[o + i];
    s += c >= 0x20 && c < 0x7f ? c : '?';
  }
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s;
}
} // namespace

std::string avicodecs(const std::string &nativepath) {
  // The stream headers lie in the header list at the start; a first part
  // of the file holds them.
  std::ifstream in(nativepath, std::ios::binary);
  std::vector<char> b(64 * 1024);
  in.read(b.data(), static_cast<std::streamsize>(b.size()));
  b.resize(static_cast<std::size_t>(in.gcount()));
  if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" || std::string(b.data() + 8, 4) != "AVI ")
    return {};
  std::string out;
  std::string kind;
  for (std::size_t o = 12; o + 8 <= b.size();) {
    const std::string id(b.data() + o, 4);
    const std::uint32_t size = u32(b, o + 4);
    if (id == "LIST") { // descend into the header lists, not the pictures
      if (o + 12 > b.size() || std::string(b.data() + o + 8, 4) == "movi")
        break;
      // Skips only id, size and list type, so the list's children come up as the next chunks.
      o += 12;
      continue;
    }
    const std::size_t body = o + 8;
    if (id == "strh" && body + 8 <= b.size()) {
      kind = std::string(b.data() + body, 4);
    } else if (id == "strf") {
      std::string codec;
      if (kind == "vids" && body + 20 <= b.size())
        codec = u32(b, body + 16) == 0 ? "video uncompressed" : "video " + fourcc(b, body + 16);
      else if (kind == "auds" && body + 2 <= b.size()) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "0x%04X", u32(b, body) & 0xffff);
        codec = std::string("sound ") + tag;
      }
      if (!codec.empty())
        out += (out.empty() ? "" : ", ") + codec;
      // A further strf without its own strh then adds nothing.
      kind.clear();
    }
    if (size > b.size())
      break;
    // Chunks are padded to even length: with body 108 and size 5 the next starts at 114.
    o = body + size + (size & 1);
  }
  return out;
}
