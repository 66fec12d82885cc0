#pragma once
// Opens every address the topic page, its rows and a post's manage sheet open. Web addresses go to the browser route
// (marked when they are the site's own), an address without a scheme is taken as "http://", any other scheme or a blank
// opens nothing and says so. A post's link to a thread of the site opens that thread on a topic page instead.
#include <optional>
#include <string>

namespace hv {

class HVTopicLinkOpener {
 public:
  static void open(const std::string& address);
  // A link inside a post; style is the page's list style, handed to a topic page it opens.
  static void openPostLink(const std::string& address, const std::optional<std::string>& style);

  // The thread of the site an address names (query "tid" with page 1, or a "thread-<tid>-1-" page), if any.
  static std::optional<std::string> siteThreadOf(const std::string& address);
  // Whether an address has the site's scheme, host and port.
  static bool isSiteAddress(const std::string& address);
  // The address the browser gets: "http://" before one without a scheme; nothing for another scheme or a blank.
  static std::optional<std::string> browsableAddress(const std::string& address);
};

}  // namespace hv
