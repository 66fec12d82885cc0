#pragma once
#include <memory>

#include "api/HVComponentModel.h"
#include "platform/View.h"

namespace hv {

// The component a view stands for (a top-bar button, a tapped tile), kept on the view itself so any tap
// handler can read what was tapped.
std::shared_ptr<HVComponentModel> myModel(const ui::View& view);
void setMyModel(ui::View& view, std::shared_ptr<HVComponentModel> model);

}  // namespace hv
