// Bounds-checked little-endian reading of metafile records. Every accessor
// answers zero past the end instead of reading it, and the checks are done
// in 64 bits so that no offset or count from a file can wrap around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace metafile {

class Bytes {
public:
  Bytes() = default;
  Bytes(const unsigned char *data, std::size_t size) : data_(data), size_(size) {}

  const unsigned char *data() const { return data_; }
  std::size_t size() const { return size_; }

  // Whether length bytes starting at offset lie inside.
  bool has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  // The part from offset, length bytes long; empty when it does not fit.
  Bytes part(std::uint64_t offset, std::uint64_t length) const {
    return has(offset, length) ? Bytes(data_ + offset, static_cast<std::size_t>(length)) : Bytes();
  }

  std::uint8_t u8(std::uint64_t o) const { return has(o, 1) ? data_[o] : 0; }
  std::uint16_t u16(std::uint64_t o) const {
    return has(o, 2) ? static_cast<std::uint16_t>(data_[o] | data_[o + 1] << 8) : 0;
  }
  std::int16_t i16(std::uint64_t o) const { return static_cast<std::int16_t>(u16(o)); }
  std::uint32_t u32(std::uint64_t o) const {
    if (!has(o, 4))
      return 0;
    return static_cast<std::uint32_t>(data_[o]) | static_cast<std::uint32_t>(data_[o + 1]) << 8 |
           static_cast<std::uint32_t>(data_[o + 2]) << 16 |
           static_cast<std::uint32_t>(data_[o + 3]) << 24;
  }
  std::int32_t i32(std::uint64_t o) const { return static_cast<std::int32_t>(u32(o)); }
  float f32(std::uint64_t o) const {
    const std::uint32_t bits = u32(o);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }

private:
  const unsigned char *data_ = nullptr;
  std::size_t size_ = 0;
};

} // namespace metafile
