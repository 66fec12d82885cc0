#pragma once
// The envelope every live reply carries.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The live access token has expired: callers bind again instead of showing the text.
inline constexpr std::string_view ZVExpiredTokenCode = "02000101";

class ZVBaseModel {
 public:
  virtual ~ZVBaseModel() = default;

  bool rs = false;
  std::optional<boost::json::object> result;  // only when rs; absent when the reply has no map there
  std::string errorCode;                      // only when !rs; a number as its decimal text
  std::string errorInfo;                      // only when !rs
  bool alert = false;                         // whether errorInfo is meant to be shown

  // Anything but a map leaves every field at its default.
  void parseBaseDateWithDic(const boost::json::value& reply);

  bool hasExpiredToken() const { return errorCode == ZVExpiredTokenCode; }
  // The result map, or an empty one.
  const boost::json::object& resultMap() const;
};

}  // namespace hv
