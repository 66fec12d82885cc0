#pragma once
#include <string>

namespace ui::testing {
class TourContext;
}

namespace hv {

class HVBaseComponentView;

// The demo tour's stops for the topic lists and board lists.
void addTopicsTourStops();
// The stops of the member's lists, albums and the split board list.
void addMemberListsTourStops();

// Pushes a public container for a component of that type and style, as the router does; its body.
HVBaseComponentView* openTourList(ui::testing::TourContext& t, const std::string& type, const std::string& style,
                                  const std::string& boardId, const std::string& title);

}  // namespace hv
