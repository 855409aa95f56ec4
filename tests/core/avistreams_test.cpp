/*
 * Builds small AVI files in memory and checks which picture codec and sound format are read from
 * them. The helpers nest: chunks go into lists, lists into a stream's headers, and these into the
 * whole file, each layer taking its size from the finished layer inside it. The answer is optional
 * twice over: there is none for bytes that are not an AVI, and a field stays unset when its stream
 * is absent or cut off.
 */
#include "core/avistreams.h"

#include <gtest/gtest.h>

namespace {
// Lowest byte first, as RIFF stores numbers: 40 becomes 28 00 00 00 in hex.
std::string u32(std::uint32_t v) {
  std::string b;
  for (int i = 0; i < 4; ++i)
    b += char((v >> (8 * i)) & 0xFF);
  return b;
}
// Odd data is followed by a zero byte that the size does not count: 3 bytes of data give size 3
// and 12 bytes in all.
std::string chunk(const std::string &id, const std::string &data) {
  return id + u32(std::uint32_t(data.size())) + data +
         (data.size() % 2 ? std::string(1, '\0') : "");
}
// The type belongs to the data, so the size is four more than the body's length.
std::string list(const std::string &type, const std::string &body) {
  return chunk("LIST", type + body);
}
// A stream's header list: its strh (type and handler) and strf.
std::string stream(const std::string &type, const std::string &format) {
  return list("strl", chunk("strh", type + "    " + std::string(48, '\0')) + chunk("strf", format));
}
std::string bitmapinfo(const std::string &compression) {
  // These fields add up to the 40 bytes the first one states: 160 by 120 pixels, one plane, 24
  // bits per pixel.
  return u32(40) + u32(160) + u32(120) + std::string("\x01\x00\x18\x00", 4) + compression +
         std::string(20, '\0');
}
std::string waveformat(std::uint16_t tag) {
  return std::string{char(tag & 0xFF), char(tag >> 8)} + std::string(16, '\x01');
}
std::string avi(const std::string &streams) {
  const std::string body =
      "AVI " + list("hdrl", chunk("avih", std::string(56, '\0')) + streams) + list("movi", "");
  return "RIFF" + u32(std::uint32_t(body.size())) + body;
}
} // namespace

TEST(AviStreams, ReadsThePictureCodecAndTheSoundFormat) {
  struct Case {
    const char *name;
    std::string bytes;
    std::optional<std::string> codec;
    std::optional<std::uint16_t> sound;
  };
  const std::string cinepak =
      avi(stream("vids", bitmapinfo("cvid")) + stream("auds", waveformat(2)));
  // An uncompressed picture gives an empty codec, a missing stream gives none. The cut keeps 20 of
  // the 56 bytes of the sound's strh, so its strf is never reached.
  const std::vector<Case> cases = {
      {"Cinepak with MS ADPCM", cinepak, "cvid", 2},
      {"sound first, uncompressed",
       avi(stream("auds", waveformat(1)) + stream("vids", bitmapinfo(u32(0)))), "", 1},
      {"a silent movie", avi(stream("vids", bitmapinfo("MJPG"))), "MJPG", std::nullopt},
      {"cut short in its sound stream", cinepak.substr(0, cinepak.find("auds") + 20), "cvid",
       std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto streams = readavistreams(c.bytes);
    ASSERT_TRUE(streams);
    EXPECT_EQ(streams->picturecodec, c.codec);
    EXPECT_EQ(streams->soundformat, c.sound);
  }
  // The explicit length 16 keeps the zero bytes; without it the string would end at the first.
  for (const std::string &notavi : {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::string("RI")})
    EXPECT_FALSE(readavistreams(notavi));
}

TEST(AviStreams, NamesCodecsForMessages) {
  EXPECT_EQ(picturecodecname("CRAM"), "CRAM");
  EXPECT_EQ(picturecodecname(""), "uncompressed");
  // Bytes that cannot be printed are shown as one number, the last byte leading.
  EXPECT_EQ(picturecodecname(std::string("\x01\x02\x03\x04", 4)), "0x04030201");
  EXPECT_EQ(soundformatname(0x55), "0x0055");
}
