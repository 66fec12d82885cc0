#pragma once
#include <boost/json.hpp>

namespace hv {

// The composer's record of one classified-topic field definition. The values are kept as
// the server sent them (a number stays a number); a missing one is the empty text.
struct HVClassified {
  HVClassified(boost::json::value topID, boost::json::value Title, boost::json::value Name, boost::json::value Type,
               boost::json::object RuleDic, boost::json::value Required, boost::json::value Unchangeable);

  boost::json::value topID;
  boost::json::value Title;
  boost::json::value Name;
  boost::json::value Type;
  boost::json::value Required;
  boost::json::value Unchangeable;
  boost::json::object RuleDic;
};

}  // namespace hv
