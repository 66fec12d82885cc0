#pragma once
#include <boost/json/array.hpp>
#include <memory>
#include <optional>
#include <string>

#include "api/HVComponentModel.h"

namespace hv {

// The one input a screen body receives. Every field is optional: a route fills only what its body reads.
struct HVComponentViewBaseModel {
  virtual ~HVComponentViewBaseModel() = default;

  std::shared_ptr<HVComponentModel> model;  // picks the body by its type and style
  bool huaSubBoard = false;
  int boardContent = 0;
  std::optional<std::string> uid;
  std::optional<std::string> albumId;
  std::optional<std::string> annoId;
  boost::json::array profielArr;
  boost::json::array creditArr;
  std::vector<std::string> platformArr;  // open id, access token, QQ flag; a missing value ends it
  bool loginMobileTest = false;
  bool QRScanEndNotLoadWeb = false;
};

// The element of the user's topic lists: which list and its title.
struct HVUserCentTopicListModel : HVComponentViewBaseModel {
  int type = 0;
  std::optional<std::string> topTitle;
};

}  // namespace hv
