/*
 * Tells by decoding whether bytes hold a usable JPEG or PNG, with the leading bytes choosing the
 * library. Both paths read the dimensions first and give up on an oversized picture before any
 * pixel buffer exists. The pixels are thrown away; just the verdict is returned.
 */
#include "SitePictureCheck.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace forumsite {

namespace {

// The manager must stay the first member: libjpeg hands back a pointer to it, which failJpeg casts
// to the whole struct to reach the jump buffer.
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg expects its error_exit handler not to return, so control leaves by a jump back to setjmp
// in decodesJpeg.
[[noreturn]] void failJpeg(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// Kept apart from any object with a destructor: longjmp passes over this frame.
bool decodesJpeg(const unsigned char* data, unsigned long size, std::vector<unsigned char>& row) {
  jpeg_decompress_struct info{};
  JpegFailure failure{};
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = failJpeg;
  failure.manager.emit_message = [](j_common_ptr, int) {};
  // Set before jpeg_create_decompress, because any libjpeg call from there on may fail and jump
  // here.
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  if (info.image_width > SitePictureCheck::kMaxSide || info.image_height > SitePictureCheck::kMaxSide) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  // One row buffer serves every scanline, each overwriting the last.
  row.resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
  JSAMPROW rows[] = {row.data()};
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
  // A stream that ran out early reads as padding with a warning: count it as broken.
  const bool whole = failure.manager.num_warnings == 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return whole;
}

bool decodesPng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  if (image.width > SitePictureCheck::kMaxSide || image.height > SitePictureCheck::kMaxSide) {
    png_image_free(&image);
    return false;
  }
  // PNG_IMAGE_SIZE depends on the format, so this comes first: RGBA takes 4 bytes a pixel, so 96
  // by 64 needs 24576 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

}  // namespace

bool SitePictureCheck::decodes(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // The size test comes first so that the two marker bytes exist before they are read.
  if (bytes.size() > 3 && data[0] == 0xFF && data[1] == 0xD8) {
    std::vector<unsigned char> row;
    return decodesJpeg(data, static_cast<unsigned long>(bytes.size()), row);
  }
  if (bytes.size() > 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return decodesPng(bytes);
  return false;
}

}  // namespace forumsite
