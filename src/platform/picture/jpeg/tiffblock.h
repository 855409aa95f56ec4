// A TIFF-style block, as EXIF and the Multi-Picture Format store one in a
// JPEG's markers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// A TIFF-style block (EXIF's and MPF's) read in its own byte order; out of
// range reads give 0, which no caller takes for a valid value.
class Tiff {
public:
  Tiff(const unsigned char *data, std::size_t size) : data_(data), size_(size) {
    big_ = size >= 2 && data[0] == 'M' && data[1] == 'M';
    valid_ = size >= 8 && (big_ || (data[0] == 'I' && data[1] == 'I')) && u16(2) == 42;
  }
  bool valid() const { return valid_; }
  std::uint32_t u16(std::size_t at) const {
    if (at + 2 > size_)
      return 0;
    return big_ ? std::uint32_t(data_[at] << 8 | data_[at + 1])
                : std::uint32_t(data_[at + 1] << 8 | data_[at]);
  }
  std::uint32_t u32(std::size_t at) const {
    if (at + 4 > size_)
      return 0;
    return big_ ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at);
  }
  // The value (or value offset) of tag in the IFD at ifd.
  std::optional<std::uint32_t> tag(std::uint32_t ifd, std::uint32_t wanted,
                                   bool shortvalue = false) const {
    const std::uint32_t count = u16(ifd);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t entry = ifd + 2 + 12 * std::size_t(i);
      if (entry + 12 > size_)
        break;
      if (u16(entry) == wanted)
        return shortvalue ? u16(entry + 8) : u32(entry + 8);
    }
    return std::nullopt;
  }
  // Where tag's entry in the IFD at ifd holds its value (or value offset).
  std::optional<std::size_t> valueat(std::uint32_t ifd, std::uint32_t wanted) const {
    const std::uint32_t count = u16(ifd);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t entry = ifd + 2 + 12 * std::size_t(i);
      if (entry + 12 > size_)
        break;
      if (u16(entry) == wanted)
        return entry + 8;
    }
    return std::nullopt;
  }
  const unsigned char *data() const { return data_; }
  std::uint32_t nextifd(std::uint32_t ifd) const {
    return u32(ifd + 2 + 12 * std::size_t(u16(ifd)));
  }

private:
  const unsigned char *data_;
  std::size_t size_;
  bool big_ = false, valid_ = false;
};
