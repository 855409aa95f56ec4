#include "platform/picture/picturememory.h"

#include <cstdint>
#include <sys/mman.h>

namespace {
constexpr std::size_t hugepage = std::size_t{2} << 20;

struct Mapping {
  void *start;
  std::size_t length;
};

void unmap(void *info) {
  const auto *m = static_cast<Mapping *>(info);
  ::munmap(m->start, m->length);
  delete m;
}
} // namespace

QImage newpicture(int width, int height, QImage::Format format) {
  if (width <= 0 || height <= 0)
    return QImage();
  const int depth = QImage::toPixelFormat(format).bitsPerPixel();
  // Rows four-byte aligned, as QImage lays them out itself.
  const qsizetype bytesperline = ((qsizetype{width} * depth + 31) / 32) * 4;
  const std::size_t bytes =
      static_cast<std::size_t>(bytesperline) * static_cast<std::size_t>(height);
  // Below half a huge page the rounding up would waste more than it saves.
  if (bytes < hugepage / 2)
    return QImage(width, height, format);

  // Over-map by one huge page to place the buffer on a 2 MiB boundary, then
  // hand the slack back.
  const std::size_t rounded = (bytes + hugepage - 1) / hugepage * hugepage;
  const std::size_t length = rounded + hugepage;
  void *raw = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED)
    return QImage();
  const auto base = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (base + hugepage - 1) & ~(hugepage - 1);
  if (aligned > base)
    ::munmap(raw, aligned - base);
  const std::uintptr_t end = base + length, used = aligned + rounded;
  if (end > used)
    ::munmap(reinterpret_cast<void *>(used), end - used);
  void *start = reinterpret_cast<void *>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(start, rounded, MADV_HUGEPAGE);
#endif
  auto *mapping = new Mapping{start, rounded};
  QImage image(static_cast<uchar *>(start), width, height, bytesperline, format, unmap, mapping);
  if (image.isNull())
    unmap(mapping);
  return image;
}
