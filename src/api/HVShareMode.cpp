/*
 * Empties all four texts, which marks the item as not shared.
 */
#include "api/HVShareMode.h"

namespace hv {

void HVShareMode::clear() {
  shareTitle.clear();
  shareContent.clear();
  shareUrl.clear();
  shareIcon.clear();
}

}  // namespace hv
