#pragma once
#include <QSize>
#include <filesystem>

#include "platform/Image.h"

namespace ui {

// Qt sets up its picture decoders lazily, and that set-up is not safe on a worker thread: called on the main
// thread before any worker decodes.
void prepareImageDecoders();

// The picture in a file as Image::firstFrameFittingFromData decodes it, read as it decodes: a large file is never
// held whole. Null when the file is missing or holds no picture.
Image firstFrameFittingFromFile(const std::filesystem::path& path, QSize maxPixels);

}  // namespace ui
