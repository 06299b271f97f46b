#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "base/whole_file_write.h"

namespace {

constexpr int kBytesPerPixel = 3;
// libpng's own limit on either side.
constexpr int kMaxPngSide = 1000000;

}  // namespace

bool WritePng(const std::filesystem::path& path, const uint32_t* pixels, int width, int height) {
  if (!pixels || width < 1 || height < 1 || width > kMaxPngSide || height > kMaxPngSide) {
    return false;
  }
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> rgb(count * kBytesPerPixel);
  uint8_t* out = rgb.data();
  for (size_t i = 0; i < count; ++i) {
    uint32_t pixel = pixels[i];
    *out++ = static_cast<uint8_t>(pixel >> 16);
    *out++ = static_cast<uint8_t>(pixel >> 8);
    *out++ = static_cast<uint8_t>(pixel);
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Not libpng's own file writer: on a failure it removes the path it was given,
  // whatever that was.
  const bool written = WriteWholeFile(path, [&](std::FILE* file) {
    return png_image_write_to_stdio(&image, file, 0, rgb.data(), width * kBytesPerPixel, nullptr) != 0;
  });
  png_image_free(&image);
  return written;
}
