/*
 * Makes an ad slot from its row index and a fresh UUID, which serves as its tag.
 */
#include "topics/HVListADViewModel.h"

#include <QUuid>

namespace hv {

std::shared_ptr<HVListADViewModel> HVListADViewModel::make(int position) {
  auto slot = std::make_shared<HVListADViewModel>();
  slot->position = position;
  slot->identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
  return slot;
}

}  // namespace hv
