#pragma once
// Which topic page a view belongs to, so that a command from a row reaches its own page only: the page marks
// its view with a key, and a view finds the key of the nearest marked view above it.
#include <string>

namespace ui {
class View;
}

namespace hv {

void setTopicPageTarget(ui::View* pageView, const std::string& key);
// Empty when no topic page holds the view.
std::string topicPageTargetOf(const ui::View* view);

}  // namespace hv
