#pragma once
// The kit's reading of reply fields: texts and numbers as sent, any other kind as empty.
#include <boost/json.hpp>
#include <string>
#include <string_view>

namespace hv {

std::string kitText(const boost::json::value* value);
std::string kitText(const boost::json::object& map, std::string_view key);
std::int64_t kitInteger(const boost::json::object& map, std::string_view key);
double kitDouble(const boost::json::object& map, std::string_view key);
// The reply as a JSON object, or null.
const boost::json::object* kitObject(const boost::json::value* value);

}  // namespace hv
