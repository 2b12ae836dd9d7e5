#include "ui/jpeg_image.h"

#include <algorithm>
#include <csetjmp>
// jpeglib.h uses FILE and size_t without declaring them: <cstdio> first.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "ui/resample.h"

namespace ui {
namespace {

// libjpeg's default error handler ends the process; this one jumps back to
// the decoder, and its messages go nowhere.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(manager->escape, 1);
}

void SilentMessage(j_common_ptr /*cinfo*/) {}

// Decodes into `out`.  Kept free of objects with destructors, because an
// error longjmps out of the libjpeg calls.
bool DecodeInto(const std::uint8_t* data, unsigned long size, Bitmap* out) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.output_message = SilentMessage;
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // Far beyond any picture the program carries: a header that claims more
  // would cost seconds and hundreds of megabytes before failing.
  constexpr unsigned long long kMaxPixels = 4096ull * 4096ull;
  if (static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int width = static_cast<int>(cinfo.output_width);
  const int height = static_cast<int>(cinfo.output_height);
  const int channels = cinfo.output_components;
  out->width = width;
  out->height = height;
  // A greyscale stream keeps its levels as they are: a byte a pixel.
  std::vector<std::uint8_t>* const grey = channels == 1 ? &out->grey : nullptr;
  if (grey != nullptr) {
    grey->assign(static_cast<std::size_t>(width) * height, 0);
  } else {
    out->pixels.assign(static_cast<std::size_t>(width) * height, 0);
  }
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              static_cast<JDIMENSION>(width * channels), 1);
  // A stream cut short is padded by libjpeg with a warning; treat it as
  // damaged rather than show a half picture, and stop decoding there.
  while (cinfo.output_scanline < cinfo.output_height && errors.base.num_warnings == 0) {
    const int y = static_cast<int>(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, row, 1);
    const JSAMPLE* src = row[0];
    if (grey != nullptr) {
      std::copy(src, src + width, &(*grey)[static_cast<std::size_t>(y) * width]);
      continue;
    }
    Pixel* dst = &out->pixels[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) dst[x] = MakePixel(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
  }
  const bool complete = errors.base.num_warnings == 0;
  if (complete) jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return complete;
}

}  // namespace

std::optional<Bitmap> DecodeJpeg(std::span<const std::uint8_t> stream) {
  if (stream.empty()) return std::nullopt;
  Bitmap bitmap;
  if (!DecodeInto(stream.data(), static_cast<unsigned long>(stream.size()), &bitmap)) {
    return std::nullopt;
  }
  return bitmap;
}

void TJPEGImage::LoadFromBytes(std::span<const std::uint8_t> stream) {
  stream_ = stream;
  bitmap_.reset();
  resampled_.reset();
  size_.reset();
  decoded_ = false;
}

void TJPEGImage::Keep(std::optional<Bitmap> bitmap, std::optional<Bitmap> resampled) {
  decoded_ = true;
  size_.reset();
  if (bitmap) size_ = TSize{bitmap->width, bitmap->height};
  // Only the copy painted is kept: the resampled one, where there is one.
  resampled_ = bitmap ? std::move(resampled) : std::nullopt;
  bitmap_ = resampled_ ? std::nullopt : std::move(bitmap);
}

void TJPEGImage::Decode() {
  ++decode_count_;
  Keep(DecodeJpeg(stream_), std::nullopt);
}

void TJPEGImage::TakeDecoded(std::span<const std::uint8_t> stream, std::optional<Bitmap> bitmap,
                             std::optional<Bitmap> resampled) {
  if (decoded_ || stream.data() != stream_.data() || stream.size() != stream_.size()) return;
  ++decode_count_;
  Keep(std::move(bitmap), std::move(resampled));
}

const Bitmap* TJPEGImage::GetBitmap() {
  // Not yet decoded, or given up for a resampled copy.
  if (!decoded_ || (size_ && !bitmap_)) Decode();
  return bitmap_ ? &*bitmap_ : nullptr;
}

std::optional<TSize> TJPEGImage::Size() {
  if (!decoded_) Decode();
  return size_;
}

const Bitmap* TJPEGImage::GetBitmap(int width, int height) {
  if (resampled_ && resampled_->width == width && resampled_->height == height) {
    return &*resampled_;
  }
  const Bitmap* bitmap = GetBitmap();
  if (bitmap == nullptr || (bitmap->width == width && bitmap->height == height)) return bitmap;
  Bitmap resampled = Resample(*bitmap, width, height);
  Keep(std::move(bitmap_), std::move(resampled));
  return &*resampled_;
}

}  // namespace ui
