#pragma once
// One portal article: its title block and body items, and what the share action shares.
#include "api/HVBaseModel.h"
#include "api/HVContentAudioInfo.h"
#include "api/HVContentImageInfo.h"
#include "api/HVContentTextInfo.h"
#include "api/HVContentUrlInfo.h"
#include "api/HVContentVideoInfo.h"
#include "api/HVInfoTitleViewItem.h"
#include "api/HVShareMode.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hv {

using HVInfoListItem =
    std::variant<std::shared_ptr<HVInfoTitleViewItem>, std::shared_ptr<HVContentTextInfo>,
                 std::shared_ptr<HVContentImageInfo>, std::shared_ptr<HVContentVideoInfo>,
                 std::shared_ptr<HVContentAudioInfo>, std::shared_ptr<HVContentUrlInfo>>;

struct HVInfoContentModel : HVBaseModel {
  std::shared_ptr<HVShareMode> shareMode;  // the service's own share item
  std::optional<std::string> summary;
  bool allowComment = false;
  std::optional<std::string> articleUrl;
  std::vector<HVInfoListItem> infoListArr;
};

}  // namespace hv
