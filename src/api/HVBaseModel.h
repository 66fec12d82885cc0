#pragma once
// The reply envelope every reply model carries, and the expired-token reaction.
#include <boost/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::string_view HVAPIParseTokenError = "00100001";

// Where a reply comes from. A stored copy (the whole-reply cache, a kept list, the layout
// resource) is data, not a verdict: the session rules of its envelope stay silent.
enum class HVReplySource { live, stored };

class HVBaseModel {
 public:
  virtual ~HVBaseModel() = default;

  bool rs = false;
  bool alert = false;
  bool hasNext = false;
  // Texts of the head as sent; a number arrives as its decimal text, and null, a list or
  // a map as nothing.
  std::optional<std::string> errorCode;
  std::optional<std::string> errorInfo;
  std::optional<std::string> version;

  // Fills the envelope from a reply; anything but a map changes nothing. In a live reply the
  // expired-token code queues `login` on the main thread; a stored one never logs anybody
  // out and never asks for its text to be shown (`alert` stays false).
  void parseBaseDateWithDic(const boost::json::value* reply, HVReplySource source = HVReplySource::live);

  // The envelope carries the expired-token code: such a reply is never stored.
  bool hasExpiredToken() const { return errorCode == HVAPIParseTokenError; }

  // The expired-token reaction (main thread): when a user is logged in, a quiet logout and
  // the login page; otherwise nothing.
  static void login();

  // The router's push-to-login; the app installs it, tests record with it.
  static void setLoginPageOpener(std::function<void()> opener);
};

}  // namespace hv
