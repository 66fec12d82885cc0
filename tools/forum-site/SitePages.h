#pragma once
// The site's own web pages: what a member's link, row or setting address opens in a browser.
#include <string>
#include <string_view>
#include <vector>

#include "ForumSite.h"

namespace forumsite {

class SitePages {
 public:
  // Text shown as it stands in a page.
  static std::string htmlText(std::string_view text);
  // A phone-sized page under its title, with that title as its heading and one paragraph a line.
  static RawReply page(std::string_view title, const std::vector<std::string>& lines);
  // The same with a body of markup of its own under the heading, which may say more than the title.
  static RawReply pageWithBody(std::string_view title, std::string_view body, std::string_view heading = {});
};

}  // namespace forumsite
