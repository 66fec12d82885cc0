#pragma once
#include "api/HVBaseModel.h"

#include <boost/json/value.hpp>

#include <optional>
#include <string>

namespace hv {

// The update service's answer. The fields after isUpdateApp are present only when the reply
// offered an update; then each holds the reply's value, or its default when that is missing.
class HVUpdataModel : public HVBaseModel {
 public:
  bool isUpdateApp = false;
  std::optional<boost::json::value> updateId;
  std::optional<std::string> appName;
  std::optional<boost::json::value> type;
  std::optional<std::string> versionName;
  std::optional<std::string> link;  // address of the new build
  std::optional<std::string> appDescription;
  std::optional<std::string> logoUrl;
  std::optional<boost::json::value> showDetail;  // read as a flag; the default -1 counts as true
  std::optional<boost::json::value> time;
  std::optional<boost::json::value> size;

  void parseUpdateWithDic(const boost::json::value* reply);
};

}  // namespace hv
