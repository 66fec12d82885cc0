/*
 * Moves the constructor's by-value arguments into the record's members.
 */
#include "api/HVClassified.h"

namespace hv {

// RuleDic is the fifth argument but the last member, so its initializer stands last to follow the
// order of declaration.
HVClassified::HVClassified(boost::json::value topID, boost::json::value Title, boost::json::value Name,
                           boost::json::value Type, boost::json::object RuleDic, boost::json::value Required,
                           boost::json::value Unchangeable)
    : topID(std::move(topID)),
      Title(std::move(Title)),
      Name(std::move(Name)),
      Type(std::move(Type)),
      Required(std::move(Required)),
      Unchangeable(std::move(Unchangeable)),
      RuleDic(std::move(RuleDic)) {}

}  // namespace hv
