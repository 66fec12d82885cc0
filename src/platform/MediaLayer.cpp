/*
 * Loads the media module at the first call and keeps the answer: a failed load is not tried again.
 */
#include "platform/MediaLayer.h"

#include <QLibrary>

namespace ui {

const MediaLayer* mediaLayer() {
  static const MediaLayer* const layer = []() -> const MediaLayer* {
    static QLibrary library(QStringLiteral(HV_MEDIA_MODULE));
    // The table comes from the module, which therefore has to stay mapped.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto entry = reinterpret_cast<MediaLayerEntry>(library.resolve(kMediaLayerEntryName));
    if (!entry) {
      qWarning("no sound, microphone or camera: the media layer did not load (%s)", qPrintable(library.errorString()));
      return nullptr;
    }
    return entry();
  }();
  return layer;
}

}  // namespace ui
