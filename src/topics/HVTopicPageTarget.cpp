/*
 * Keeps the key as a dynamic property on the page's view and finds it again by climbing the
 * superviews, starting with the view itself.
 */
#include "topics/HVTopicPageTarget.h"

#include "platform/View.h"

namespace hv {

namespace {

constexpr const char* kProperty = "hvTopicPageTarget";

}  // namespace

void setTopicPageTarget(ui::View* pageView, const std::string& key) {
  pageView->setProperty(kProperty, QString::fromStdString(key));
}

std::string topicPageTargetOf(const ui::View* view) {
  for (auto* v = view; v; v = v->superview()) {
    const auto key = v->property(kProperty);
    // The climb ends at the first view that has the property, so an inner page hides the mark of
    // an outer one.
    if (key.isValid()) return key.toString().toStdString();
  }
  return {};
}

}  // namespace hv
