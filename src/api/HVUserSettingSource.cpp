#include "api/HVUserSettingSource.h"

#include "api/HVUserSettingService.h"
#include "core/HVUserData.h"

namespace hv {

void HVUserSettingSource::install() {
  HVUserData::setUserSettingFetcher([]() -> std::optional<boost::json::object> {
    const auto model = HVUserSettingService().getUserSettingWithforumIds({"0"});
    // A yes without settings changes nothing, like a no.
    if (!model || !model->rs || !model->body) return std::nullopt;
    return model->body;
  });
}

}  // namespace hv
