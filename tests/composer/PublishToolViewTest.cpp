// The composer's toolbar: it rides on the keyboard while the content is edited, swaps the keyboard for the
// emoticon pages and back, puts a tapped emoticon's token into the content, and the @ button opens the friends.
#include <gtest/gtest.h>

#include "SiteSwitches.h"
#include "composer/ComposerScreenTest.h"
#include "composer/emoticons/HVEmotionManagement.h"
#include "composer/publish/NewPublishViewController.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/Keyboard.h"
#include "platform/ScrollView.h"
#include "platform/TextView.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;
using hv::NewPublishViewController;

// Opens the publish screen the way the app does, through the navigation helper, so the tests drive
// a real screen on the navigation stack.
class PublishToolViewTest : public ComposerMemberTest {
 protected:
  // Returns null when the top controller after the push is not the publish screen, so callers
  // assert the pointer before using it.
  NewPublishViewController* openTopic() {
    hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, 373);
    settle();
    return dynamic_cast<NewPublishViewController*>(nav_->topViewController());
  }
};

TEST_F(PublishToolViewTest, TheBarRidesOnTheKeyboardAndTheEmoticonPagesTakeItsPlace) {
  auto* screen = openTopic();
  ASSERT_NE(screen, nullptr);
  auto* body = screen->contentView();
  auto* tool = body->toolView();
  ASSERT_NE(tool, nullptr);
  // The bar hangs on the screen's own view, not on the content, so its y can be compared with H
  // directly.
  EXPECT_EQ(tool->superview(), screen->view());
  EXPECT_TRUE(tool->isHidden());
  const double H = screen->view()->h();

  kit::tap(body->contentButton());
  kit::advanceTime(0.3);
  ASSERT_TRUE(body->contentText()->isFirstResponder());
  EXPECT_FALSE(tool->isHidden());
  // The bar's top sits 42 above the keyboard's top: with a screen height of 667 and a keyboard of
  // 216, y would be 667 - 216 - 42 = 409.
  EXPECT_EQ(tool->y(), H - ui::Keyboard::shared().height() - 42) << "only the bar shows above the keyboard";

  kit::tap(tool->imageButton());
  kit::advanceTime(0.4);
  EXPECT_TRUE(tool->imageButton()->isSelected());
  EXPECT_FALSE(body->contentText()->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  // With the pages up the position no longer depends on the keyboard: the top is 258 above the
  // bottom edge, 42 for the bar and 216 below it for the pages.
  EXPECT_EQ(tool->y(), H - 258);
  EXPECT_TRUE(kit::isVisible(tool->EmojiView()));

  body->contentText()->setText("ab");
  // The first button found is compared with the first picture name, so the pages must lay out
  // their buttons in the order of allPictureName().
  const auto buttons = kit::findViews<ui::Button>(tool->EmojiView()->scrollView());
  ASSERT_FALSE(buttons.empty());
  kit::tap(buttons.front());
  const auto token = hv::HVEmotionManagement::sharedInstance().allPictureName().front();
  EXPECT_EQ(body->contentText()->text(), "ab" + token) << "at the caret, which a set text leaves at its end";

  // The same button toggles back: it loses its selected state, the text becomes first responder
  // again and the bar returns to its keyboard position.
  kit::tap(tool->imageButton());
  kit::advanceTime(0.4);
  EXPECT_FALSE(tool->imageButton()->isSelected());
  EXPECT_TRUE(body->contentText()->isFirstResponder()) << "the keyboard comes back";
  EXPECT_EQ(tool->y(), H - ui::Keyboard::shared().height() - 42);

  // With the pages up, a tap straight on the text keeps the pages and brings no keyboard.
  kit::tap(tool->imageButton());
  kit::advanceTime(0.4);
  ASSERT_TRUE(tool->imageButton()->isSelected());
  kit::tap(body->contentText());
  kit::advanceTime(0.4);
  EXPECT_FALSE(body->contentText()->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  EXPECT_TRUE(kit::isVisible(tool->EmojiView()));
  EXPECT_EQ(tool->y(), H - 258);
  EXPECT_FALSE(body->contentButton()->isHidden()) << "the next tap on the content starts editing";

  // The title, scrolled back into sight, takes the keyboard and puts the bar away.
  screen->scrollView()->setContentOffset({0, 0});
  kit::tap(body->titleButton());
  kit::advanceTime(0.4);
  EXPECT_TRUE(body->titleField()->isFirstResponder());
  EXPECT_TRUE(ui::Keyboard::shared().isVisible());
  EXPECT_TRUE(tool->isHidden()) << "editing the title puts the bar away";

  // Editing the title has hidden the bar, so the content must be edited again before the @ button
  // can be tapped.
  kit::tap(body->contentButton());
  kit::advanceTime(0.3);
  kit::tap(tool->friendButton());
  settle();
  EXPECT_NE(nav_->topViewController(), screen) << "the @ button opens the member's friends";
  EXPECT_TRUE(tool->isHidden());
}

TEST_F(PublishToolViewTest, AChosenFriendIsMentionedInTheTextAndTheAtButtonHidesWhenTheSiteAllowsNoMentions) {
  auto* screen = openTopic();
  ASSERT_NE(screen, nullptr);
  auto* body = screen->contentView();
  EXPECT_FALSE(body->toolView()->friendButton()->isHidden());
  body->contentText()->setText("你好");
  // The mention arrives as a notification rather than a direct call, and the events are pumped
  // before the text is read. The name gets "@" in front and a space on either side.
  hv::HVNotificationCenter::postHVAtFriendNotificationWithUserInfo({{"name", "小红"}});
  kit::pumpEvents();
  EXPECT_EQ(body->contentText()->text(), "你好 @小红 ");
  hv::HVNotificationCenter::postHVAtFriendNotificationWithUserInfo({{"name", 7}});
  kit::pumpEvents();
  EXPECT_EQ(body->contentText()->text(), "你好 @小红 ") << "a name that is not text mentions nobody";
  // The open screen is popped first, so that the switch is checked on a newly opened one.
  nav_->popViewControllerAnimated(false);
  settle();

  forumsite::setSiteSwitch(site().db(), "user", "allowAt", 0);
  hv::HVUserData::sharedInstance().loadData();
  // The changed switch reaches the user settings only after loadData() has its answer. Opening the
  // screen before that could still show the button.
  ASSERT_TRUE(pumpUntil([] { return !hv::HVUserData::sharedInstance().userSettings().allowAt(); }));
  screen = openTopic();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->contentView()->toolView()->friendButton()->isHidden());
}

}  // namespace
}  // namespace hvtest
