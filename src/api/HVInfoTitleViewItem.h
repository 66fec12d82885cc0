#pragma once
// An article's title block.

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct HVInfoTitleViewItem {
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> from;  // the source of the article
  std::optional<std::string> dateline;
  std::string viewNum;
  std::string commentNum;
};

}  // namespace hv
