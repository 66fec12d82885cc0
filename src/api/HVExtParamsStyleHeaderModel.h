#pragma once
#include <memory>
#include <optional>
#include <string>

namespace hv {

struct HVComponentModel;

// The heading above a block of a custom page.
struct HVExtParamsStyleHeaderModel {
  bool isShow = false;
  int position = 0;
  std::optional<std::string> title;
  bool isShowMore = false;
  std::shared_ptr<HVComponentModel> moreComponentModel;  // what the heading's "more" button opens
};

}  // namespace hv
