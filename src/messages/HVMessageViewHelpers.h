#pragma once
// What the message screens show the same way: avatars that stand still and capped unread badges.
#include <boost/json/value.hpp>
#include <optional>
#include <string>

#include "platform/ImageView.h"

namespace hv {

// The text a row shows for a field as the site sent it: empty when missing or null.
std::string shownText(const std::optional<boost::json::value>& value);
// Loads the address through the image cache; an animated picture shows its first frame only.
void loadStillImage(ui::ImageView& view, const std::string& url, const ui::Image& placeholder);
// A badge's title for an unread count: none for "0", empty or not a number; "99" above 99.
std::optional<std::string> unreadBadgeTitle(const std::string& count);

}  // namespace hv
