#pragma once
#include <boost/json/fwd.hpp>
#include <optional>
#include <string>

namespace hv {

// A push as the client reads it. Any value may be missing or of another kind: the type then reads as none of
// the known ones, the title as empty, ids as "(null)" (how "%@" writes a missing value), and the article and
// address as absent.
struct HVPushPayload {
  enum class Type { Video, Forecast, Topic, Article, Url, Other };

  Type type = Type::Other;
  std::string alert;                     // "aps" → "alert"
  std::string topicId;                   // "topicId", as "%@" writes it
  std::optional<std::string> articleId;  // "articleId", a text or number as read
  std::optional<std::string> url;        // "url", a text
  std::string videoId;                   // "videoId", as "%@" writes it

  static HVPushPayload read(const boost::json::value& payload);
};

}  // namespace hv
