#pragma once
#include "api/HVBaseModel.h"
#include "api/HVClassified.h"

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace hv {

// The field definitions of one classified-topic form (request code 41).
class HVClassificationModel : public HVBaseModel {
 public:
  std::optional<boost::json::object> dic;        // the whole reply
  std::optional<std::string> classifiedTopId;    // top-level "classificationTopId"
  boost::json::array classifiedList;             // "body"."classified", as received

  // The definition at an index; past the end, a record of empty texts and no rules.
  HVClassified objectAtIndex(std::int64_t index) const;
};

}  // namespace hv
