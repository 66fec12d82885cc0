#pragma once
// Post texts that try the client's text views: remote emoticons this site serves (one animated), addresses
// no client may load, a bracketed word no emoticon table knows, angle brackets, escapes, markup, NUL and long
// texts.
#include <cstdint>
#include <string>
#include <vector>

#include "ForumSite.h"

namespace forumsite {

class SiteHostileTexts {
 public:
  static constexpr const char* kTopicTitle = "怪字帖：各种难缠的文字";
  static constexpr std::int64_t kBoard = 3;

  // In reply order; remote emoticons stored by path, which the topic page serves as full addresses.
  static std::vector<std::string> texts();
  // The topic with one reply per text, made once; answers its id.
  static std::int64_t seed(ForumSite& site);
};

}  // namespace forumsite
