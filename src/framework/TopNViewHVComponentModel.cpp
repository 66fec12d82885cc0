/*
 * Stores the component as a dynamic Qt property, so the view shares its ownership.
 */
#include "framework/TopNViewHVComponentModel.h"

#include <QVariant>

namespace hv {

namespace {

constexpr const char* kKey = "HVASSOCIATION_MUTABLE_MODEL";

}  // namespace

// A view without one yields a null pointer.
std::shared_ptr<HVComponentModel> myModel(const ui::View& view) {
  return view.property(kKey).value<std::shared_ptr<HVComponentModel>>();
}

void setMyModel(ui::View& view, std::shared_ptr<HVComponentModel> model) {
  view.setProperty(kKey, QVariant::fromValue(std::move(model)));
}

}  // namespace hv
