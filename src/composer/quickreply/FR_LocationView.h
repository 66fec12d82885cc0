#pragma once
#include <memory>
#include <optional>

#include "core/TSLLocationModel.h"
#include "platform/Label.h"

namespace hv {

// The location line of the more grid: a pin and the device's address once it is found.
class FR_LocationView : public ui::View {
  Q_OBJECT

 public:
  explicit FR_LocationView(const ui::Rect& frame);
  void addLabelWithModel(const std::shared_ptr<const TSLLocationModel>& model);
  ui::Label* locationLabel() const { return locationLabel_; }
  // Nothing until the first fix.
  const std::shared_ptr<const TSLLocationModel>& locationModel() const { return locationModel_; }

 private:
  ui::Label* locationLabel_;
  std::shared_ptr<const TSLLocationModel> locationModel_;
};

}  // namespace hv
