/*
 * Turns a tapped entry of a post's sheet into a screen, a notification or a browser address. The
 * constructor only lays out the buttons; the public fields are filled afterwards and read when a
 * button is tapped. With manageAction set, the button's position picks an entry of managePanel;
 * otherwise its localized title picks the branch.
 */
#include "topics/HVTopicDetailUserActionSheet.h"

#include <cstdlib>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Toast.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "topics/HVTopicLinkOpener.h"

namespace hv {

HVTopicDetailUserActionSheet::HVTopicDetailUserActionSheet(const std::vector<std::string>& entries)
    : ui::ActionSheet({}, nullptr, {}) {
  setDelegate(this);  // only now is the delegate part made
  for (const auto& entry : entries) addButtonWithTitle(entry);
  // Added last, so the entries keep their own positions as button indexes: three entries take 0 to
  // 2 and cancel takes 3.
  setCancelButtonIndex(addButtonWithTitle(HVLocalizedString("HV_AlertCancelButtonTitle")));
}

// The button index goes straight into the managePanel array, so the sheet's entries must follow
// that array one for one; leaving one out would shift each choice after it.
void HVTopicDetailUserActionSheet::openManageEntry(int index) const {
  if (!managePanel || !managePanel->is_array()) return;
  const auto& entries = managePanel->get_array();
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
  // Not a post link: a manage address names its thread as the one to act on, not one to read.
  if (const auto action = textIfPresent(hv_getObjectForKey(entries[static_cast<std::size_t>(index)], "action"))) {
    HVTopicLinkOpener::open(*action);
  }
}

// atoll also gives 0 for text that does not start with a number, so such an id ends in the toast
// like a missing one.
void HVTopicDetailUserActionSheet::openForAuthor(bool chat) const {
  // A guest has no id (0) and no screens.
  if (!uid || std::atoll(uid->c_str()) == 0) {
    ui::Toast::show(HVLocalizedString("HV_TopicList_Cell_noName"), 1.0);
    return;
  }
  if (chat) {
    HVNavigationHelper::HVNavigationHelperPushToChatRoomWithUid(*uid, name, true);
  } else {
    HVNavigationHelper::HVNavigationHelperPushToUserCentWithUid(uid);
  }
}

void HVTopicDetailUserActionSheet::actionSheetClickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
  if (buttonIndex == cancelButtonIndex()) return;
  // Comes before the title tests, because a manage title that happened to equal one of the texts
  // below would take that branch.
  if (manageAction) return openManageEntry(buttonIndex);
  const auto title = buttonTitleAtIndex(buttonIndex);
  const auto is = [&title](const char* key) { return title == HVLocalizedString(key); };
  if (is("HV_Topic_Details_showAll")) {
    HVNotificationCenter::postHVUserTopicDetailNotificationWithObject("showAll", {{"target", target}});
  } else if (is("HV_Topic_Details_showOne")) {
    HVNotificationCenter::postHVUserTopicDetailNotificationWithObject("showOne",
                                                                      {{"uid", uid.value_or("")}, {"target", target}});
  } else if (is("HV_Topic_Details_send_Mesg")) {
    openForAuthor(true);
  } else if (is("HV_Topic_Details_show_homePage")) {
    openForAuthor(false);
  } else if (is("HV_Topic_Details_show_manage")) {
    HVTopicDetailFunctionHelper::showManagePanel(managePanel, actionShowView);
  } else if (is("HV_Topic_Details_show_report_user")) {
    HVNavigationHelper::HVNavigationHelperPushToReportingUserWithId(uid, 0);
  } else if (is("HV_Topic_Details_show_report_topic")) {
    HVNavigationHelper::HVNavigationHelperPushToReportingUserWithId(topicId, 1);
  } else if (is("HV_Topic_Details_show_report_post")) {
    HVNavigationHelper::HVNavigationHelperPushToReportingUserWithId(replyPostsId, 2);
  }
}

}  // namespace hv
