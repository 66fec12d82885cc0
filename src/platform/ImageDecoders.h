#pragma once

namespace ui {

// Qt sets up its picture decoders lazily, and that set-up is not safe on a worker thread: called on the main
// thread before any worker decodes.
void prepareImageDecoders();

}  // namespace ui
