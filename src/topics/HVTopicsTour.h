#pragma once
#include <functional>
#include <string>

namespace ui {
class View;
namespace testing {
class TourContext;
}
}  // namespace ui

namespace hv {

class HVBaseComponentView;

// The demo tour's stops for the topic lists and board lists.
void addTopicsTourStops();
// The stops of the member's lists, albums and the split board list.
void addMemberListsTourStops();
// The picture walls, big photos and portal looks as the site's layout reaches them: a module's tabs.
void addLayoutListsTourStops();

// Pushes a public container for a component of that type and style, as the router does; its body.
HVBaseComponentView* openTourList(ui::testing::TourContext& t, const std::string& type, const std::string& style,
                                  const std::string& boardId, const std::string& title);

// Pushes the site's 45-item portal module as a component of that type and style; its body.
HVBaseComponentView* openTourPortal(ui::testing::TourContext& t, const std::string& type, const std::string& style);

// Pumps until the loads have settled and the pictures the shown rows asked for are set, within a bound: a
// picture the site never sends leaves its placeholder rather than holding the tour.
void waitForPictures(ui::testing::TourContext& t, double seconds = 10);

// Taps the top-bar button of that type within a screen's view as a member would; false when there is none.
bool tapTopBarButton(ui::View* screen, const std::string& type);

// Shows and snapshots a screen as a logged-in demo member, then logs out again when the tour was a visitor,
// so later stops see the client as the tour found it.
void snapshotAsMember(ui::testing::TourContext& t, const std::string& name, const std::function<void()>& show);

}  // namespace hv
