/*
 * Turns raw site values into what message rows show: a field's text, an avatar that stands still
 * and a capped unread title.
 */
#include "messages/HVMessageViewHelpers.h"

#include <boost/json.hpp>

#include "api/HVServiceSupport.h"
#include "core/HVJson.h"

namespace hv {

std::string shownText(const std::optional<boost::json::value>& value) {
  return HVServiceSupport::text(value).value_or("");
}

void loadStillImage(ui::ImageView& view, const std::string& url, const ui::Image& placeholder) {
  ui::ImageView* target = &view;
  // The view may first get the whole animated picture; the completion then puts its first frame in
  // place.
  view.setImageWithURL(url, placeholder, [target](const ui::Image& image) {
    if (image.isAnimated()) target->setImage(image.frameImage(0));
  });
}

std::optional<std::string> unreadBadgeTitle(const std::string& count) {
  const boost::json::value text(count);
  const auto value = integerOf(&text);
  // A negative count gives no badge either.
  if (value <= 0) return std::nullopt;
  return value > 99 ? "99" : count;
}

}  // namespace hv
