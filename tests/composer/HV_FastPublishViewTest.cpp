// The quick-reply panel on a bare host: its grid, heights, send check, photo strip, places and the asynchronous
// hand-over, with the picker and camera over the drawn library.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "composer/ComposerScreenTest.h"
#include "composer/HVAudioHelper.h"
#include "composer/HVRecordingPress.h"
#include "composer/emoticons/HVEmotionManagement.h"
#include "composer/photos/HVPhotoPreviewViewController.h"
#include "composer/quickreply/HV_FastPublishView.h"
#include "core/HVGlobal.h"
#include "core/HVLocationHelper.h"
#include "platform/AudioRecorder.h"
#include "platform/CameraPicker.h"
#include "platform/Keyboard.h"
#include "platform/Pasteboard.h"
#include "platform/PhotoLibrary.h"
#include "platform/Toast.h"
#include "platform/testing/Testing.h"
#include "screen-support/TestAudio.h"
#include "screen-support/routed/HoldToTalk.h"
#include "screen-support/routed/PhotoPicking.h"
#include "support/SiteMember.h"
#include "support/StretchedPicture.h"

namespace hvtest {
namespace {

using Method = hv::HV_FastPublishViewDelegate::Method;

// A host screen that implements the methods it is given and records what arrives.
class Host : public ui::ViewController, public hv::HV_FastPublishViewDelegate {
 public:
  explicit Host(std::set<Method> methods) : methods_(std::move(methods)) {}
  // The overrides below exist whatever the set holds; this answer is what tells the panel which of
  // them the host claims to implement. A test picks the panel's behaviour by the set it passes.
  bool respondsTo(Method method) const override { return methods_.count(method) > 0; }
  void HV_FastPublishViewDoSendWithText(const std::string& text) override { texts.push_back(text); }
  void HV_FastPublishViewDoSendWithText(const std::string& text, const hv::HVAssetArray& images,
                                        const std::shared_ptr<const hv::TSLLocationModel>& place) override {
    // A null image array is stored as an empty list, so tests can count images without a null
    // check. The place keeps its null, because "no place" is something a test asserts.
    replies.push_back({text, images ? *images : std::vector<ui::PhotoAsset>{}, place});
  }
  void HV_FastPublishViewDoImagePick(const ui::Image&) override { calls.push_back("image"); }
  void HV_FastPublishViewDoImagePick(const ui::Image&, const std::string& path) override {
    calls.push_back("image+file");
    shotPaths.push_back(path);
  }
  void HV_FastPublishViewDoImagesPick(const hv::HVAssetArray& assets) override {
    picks.push_back(assets ? *assets : std::vector<ui::PhotoAsset>{});
  }
  void HV_FastPublishViewChangeHightWith(double v) override { heights.push_back(v); }
  // The one-argument form leaves the seconds unset rather than empty, which lets a test tell which
  // of the two recording methods was called.
  void HV_FastPublishViewRecordingEndWithFileUrl(const std::string& mp3) override { clips.push_back({mp3, {}}); }
  void HV_FastPublishViewRecordingEndWithFileUrl(const std::string& mp3, const std::string& seconds) override {
    clips.push_back({mp3, seconds});
  }

  struct Reply {
    std::string text;
    std::vector<ui::PhotoAsset> images;
    std::shared_ptr<const hv::TSLLocationModel> place;
  };
  std::vector<std::string> texts, calls, shotPaths;
  std::vector<Reply> replies;
  std::vector<std::vector<ui::PhotoAsset>> picks;
  std::vector<double> heights;
  std::vector<std::pair<std::string, std::optional<std::string>>> clips;  // MP3, seconds when told

 private:
  std::set<Method> methods_;
};

class HV_FastPublishViewTest : public ComposerScreenTest {
 protected:
  // A topic-like panel (842, more, collected photos) or a chat-like one (833, asynchronous).
  hv::HV_FastPublishView* openPanel(std::set<Method> methods, bool chat = false,
                                    std::vector<std::string> codes = {"836", "837", "835"}) {
    // Each call makes a new host, so the recorded texts, replies, heights and clips start empty
    // for every panel, even inside a loop. Counts taken from host_ are therefore about the latest
    // panel alone.
    host_ = std::make_shared<Host>(std::move(methods));
    nav_->pushViewController(host_, false);
    ui::testing::pumpEvents();
    auto* panel = new hv::HV_FastPublishView(host_.get(), chat ? hv::kFastPublishEmoticons : hv::kFastPublishNoVoice,
                                             true, chat, false, codes);
    // The delegate is a plain pointer to the same host that host_ holds, so it has to be the
    // current host that receives the calls a test then inspects.
    panel->delegate = host_.get();
    host_->view()->addSubview(panel);
    ui::testing::pumpEvents();
    return panel;
  }
  void sendTapped(hv::HV_FastPublishView& panel) { ui::testing::tap(panel.toolView()->sendBtn()); }
  std::shared_ptr<Host> host_;
};

TEST_F(HV_FastPublishViewTest, GridItemsTakeTheirSlotsAndAnUnknownCodeLeavesItsSlotEmpty) {
  // Slots are 60 points apart from x 15. With "999" in the middle nothing is made for slot 1, yet
  // "835" still stands at 15 + 2 * 60 = 135 instead of closing up to 75.
  for (const auto& [codes, xs] : {std::pair{std::vector<std::string>{"836", "837", "835"}, std::vector<double>{15, 75, 135}},
                                  std::pair{std::vector<std::string>{"836", "999", "835"}, std::vector<double>{15, 135}}}) {
    auto* panel = openPanel({}, false, codes);
    std::vector<double> shown;
    for (auto* item : panel->bottomView()->items()) shown.push_back(item->x());
    EXPECT_EQ(shown, xs);
  }
}

TEST_F(HV_FastPublishViewTest, TheVisibleHeightFollowsTheGridTheKeyboardAndTheBackdrop) {
  auto* panel = openPanel({Method::ChangeHightWith});
  const double H = host_->view()->h();
  // The grid adds 168 points under the 40-point bar, so 208 points show and the panel's top moves
  // to H - 208. The wait lets the movement end before positions are read.
  ui::testing::tap(panel->toolView()->moreButton());
  ui::testing::advanceTime(0.4);
  EXPECT_EQ(host_->heights.back(), 40 + 168);
  EXPECT_EQ(panel->y(), H - 208);
  EXPECT_TRUE(ui::testing::isVisible(panel->bottomView()));
  EXPECT_TRUE(ui::testing::isVisible(panel->bgButton()));
  // The tap goes through the root view at a point well above the panel, so it has to be the
  // backdrop that receives it, as it would with a real finger.
  ui::testing::tapAt(host_->view()->rootView(), {10, 100});
  ui::testing::advanceTime(0.4);
  EXPECT_EQ(host_->heights.back(), 40) << "the backdrop collapses the panel";
  EXPECT_EQ(panel->y(), H - 40);
  EXPECT_FALSE(ui::testing::isVisible(panel->bgButton()));
  // The input shows its first line inside the 40-point bar; a visitor is sent to log in instead.
  const ui::Point input{panel->toolView()->textView()->x() + 20, panel->y() + 20};
  ui::testing::tapAt(host_->view()->rootView(), input);
  EXPECT_FALSE(panel->toolView()->textView()->isFirstResponder()) << "logged out, editing waits for the login";
  // The tap on the input has sent the visitor to log in, so the member is logged in and whatever
  // was pushed over the host is popped before the same point is tapped again.
  logInDemoMember(site(), 4);
  ui::testing::advanceTime(0.6);
  while (nav_->topViewController() != host_.get() && nav_->viewControllers().size() > 1) nav_->popViewControllerAnimated(false);
  ui::testing::tapAt(host_->view()->rootView(), input);
  ui::testing::advanceTime(0.4);
  ASSERT_TRUE(panel->toolView()->textView()->isFirstResponder());
  EXPECT_EQ(host_->heights.back(), 40 + ui::Keyboard::shared().height());
}

TEST_F(HV_FastPublishViewTest, TheFaceButtonOpensEmoticonPagesThatFillTheBottomWriteIntoTheBarAndGoWithIt) {
  logInDemoMember(site(), 4);
  // The first two tokens are needed: the first to check what is written, the second to fill
  // several lines.
  const auto tokens = hv::HVEmotionManagement::sharedInstance().allPictureName();
  ASSERT_GT(tokens.size(), 1u);
  // Both kinds of panel run the same steps, as the layout under the bar must not depend on whether
  // the host is asynchronous.
  for (const bool chat : {true, false}) {
    SCOPED_TRACE(chat ? "chat" : "topic");
    auto* panel = openPanel({Method::ChangeHightWith, Method::DoSendWithText}, chat);
    auto* bar = panel->toolView();
    const double H = host_->view()->h();
    ui::testing::tap(bar->emoijButton());
    ui::testing::advanceTime(0.4);
    auto* pages = panel->EmojiView();
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(ui::testing::isVisible(pages));
    EXPECT_TRUE(ui::testing::isVisible(bar->textKeyboardButton()));
    EXPECT_EQ(host_->heights.back(), 40 + 216);
    EXPECT_EQ(panel->y(), H - 256);
    // The pages start half a point above the bar's lower edge and are 217 high, so they end at
    // 256.5 in a panel whose top is at H - 256. That overlap leaves no gap at either edge.
    EXPECT_EQ(pages->frame(), (ui::Rect{0, 39.5, host_->view()->w(), 217}));
    EXPECT_GE(panel->y() + pages->bottom(), H) << "the pages reach the bottom edge";

    // Emoticons go in at the caret; enough of them grow the bar and the pages stay under it.
    auto emoticons = ui::testing::findViews<ui::Button>(pages->scrollView());
    ASSERT_GT(emoticons.size(), 1u);
    ui::testing::tap(emoticons[0]);
    EXPECT_EQ(panel->text(), tokens[0]);
    // Together with the first tap this makes 13 tokens. The delete button below must take a whole
    // token and not one character, which leaves 12 opening brackets.
    for (int i = 0; i < 12; ++i) ui::testing::tap(emoticons[1]);
    ui::testing::advanceTime(0.4);
    EXPECT_GT(bar->h(), 40) << "several lines of tokens";
    // The reported height follows the bar once it has grown: the 216 points for the pages stay the
    // same and the bar's own height replaces the 40.
    EXPECT_EQ(host_->heights.back(), bar->h() + 216);
    EXPECT_EQ(pages->y(), bar->bottom() - 0.5);
    EXPECT_EQ(panel->y() + bar->h() + 216, H);
    ui::testing::tap(pages->deleteButton());
    EXPECT_EQ(QString::fromStdString(panel->text()).count('['), 12) << "one whole token goes";

    // The keyboard button gives the input back: a keyboard that takes no room leaves the bar at the bottom.
    ui::testing::tap(bar->textKeyboardButton());
    ui::testing::advanceTime(0.4);
    EXPECT_TRUE(bar->textView()->isFirstResponder());
    EXPECT_FALSE(ui::testing::isVisible(pages));
    EXPECT_EQ(panel->y(), H - bar->h());
    // Typing between the two openings shows that the input really took the keyboard, and that its
    // text survives the switch back to the pages.
    ui::testing::typeText(bar->textView(), "好");
    ui::testing::tap(bar->emoijButton());
    ui::testing::advanceTime(0.4);
    EXPECT_TRUE(ui::testing::isVisible(pages)) << "the pages come back where they were";
    EXPECT_FALSE(bar->textView()->isFirstResponder());

    // Sending collapses the panel; its face button is back for the next time.
    const std::string typed = panel->text();
    ui::testing::tap(bar->sendBtn());
    ASSERT_EQ(host_->texts.size(), 1u);
    EXPECT_EQ(host_->texts[0], typed);
    // The test plays the host here: the panel learns from this call that the reply went out, and
    // then drops the text and returns to the 40-point bar.
    panel->fastPublishViewSendSucceed();
    ui::testing::advanceTime(0.4);
    EXPECT_EQ(panel->y(), H - 40);
    EXPECT_TRUE(ui::testing::isVisible(bar->emoijButton()));
    EXPECT_FALSE(ui::testing::isVisible(bar->textKeyboardButton()));
  }
}

TEST_F(HV_FastPublishViewTest, TheBarGrowsToShowEveryLineItsTextWrapsTo) {
  logInDemoMember(site(), 4);
  // Twenty characters of 16 points: wider than the input, narrower than two of its lines.
  const std::string line = "周末去公园拍了两张照片大家看看好不好看呀";
  // Typing and resetting the text reach the input by different routes, and the bar has to be
  // measured again after both.
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "restored");
    auto* panel = openPanel({Method::ChangeHightWith});
    auto* text = panel->toolView()->textView();
    if (typed) {
      ASSERT_TRUE(ui::testing::typeText(text, line));
    } else {
      panel->fastPublishViewResetText(line);
    }
    ui::testing::advanceTime(0.4);
    // Expected heights come from the font's own line height, so the test holds on any machine
    // whatever font is in use.
    const double oneLine = text->font().lineHeight();
    EXPECT_GE(panel->toolView()->h(), 2 * oneLine + 10) << "two lines show";
    EXPECT_LT(panel->toolView()->h(), 3 * oneLine + 19.1);
    // The panel is anchored at the bottom: when the bar grows, its top has to rise by the same
    // amount, or the added line would lie below the screen.
    EXPECT_EQ(panel->y(), host_->view()->h() - panel->visibleHeight());
    EXPECT_GE(panel->visibleHeight(), panel->toolView()->h() - 1);
  }
}

// However two lines come into the input, typed, pasted or put back, the bar grows to hold the second: the caret
// after it stays inside the input's frame, also once the "+" grid opens under the bar.
TEST_F(HV_FastPublishViewTest, EveryLineOfTheInputStaysInsideItsFrameWhenTheGridOpens) {
  logInDemoMember(site(), 4);
  const std::string line = "周末去公园拍了两张照片大家看看好不好看呀";
  enum class Way { Typed, Pasted, Restored };
  for (const Way way : {Way::Typed, Way::Pasted, Way::Restored}) {
    SCOPED_TRACE(static_cast<int>(way));
    auto* panel = openPanel({Method::ChangeHightWith});
    auto* bar = panel->toolView();
    auto* text = bar->textView();
    // Restored text arrives without focus, as it does when a draft is put back. The other two ways
    // need the input to be first responder, so they tap it first.
    if (way == Way::Restored) {
      panel->fastPublishViewResetText(line);
    } else {
      ui::testing::tapAt(host_->view()->rootView(), {text->x() + 20, panel->y() + 20});
      ASSERT_TRUE(text->isFirstResponder());
    }
    if (way == Way::Typed) {
      ASSERT_TRUE(ui::testing::typeText(text, line));
    } else if (way == Way::Pasted) {
      // The paste takes the path of the real shortcut: the text goes on the pasteboard and Ctrl+V
      // is sent straight to the inner editor, so the editor's own paste handling runs.
      ui::Pasteboard::general().setString(line);
      QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
      QCoreApplication::sendEvent(text->editor(), &paste);
    }
    ui::testing::pumpEvents();
    // Stops here if one of the ways lost or changed the text, since the caret position below would
    // then prove nothing.
    ASSERT_EQ(panel->text(), line);
    ui::testing::tap(bar->moreButton());
    ui::testing::advanceTime(0.4);
    ASSERT_TRUE(ui::testing::isVisible(panel->bottomView()));
    // Where the editor drew the end of the text, in the bar: the input's frame keeps 2 points inside the bar.
    QTextCursor end = text->editor()->textCursor();
    // textCursor() returns a copy, so moving it to the end does not disturb the input's own caret.
    end.movePosition(QTextCursor::End);
    const QRect caret = text->editor()->cursorRect(end);
    // cursorRect() is in the viewport's coordinates, so the point is mapped up into the bar before
    // it is compared with the frame. Going by the drawn caret catches an editor that scrolled its
    // first line away or cut off the second.
    const QPoint inBar = text->editor()->viewport()->mapTo(bar, caret.bottomLeft());
    EXPECT_GT(inBar.y(), text->y() + text->font().lineHeight()) << "the caret is on the second line";
    EXPECT_LE(inBar.y(), bar->h() - 2) << "the second line is inside the frame";
    EXPECT_EQ(panel->bottomView()->y(), bar->bottom()) << "the grid starts under the bar";
  }
}

TEST_F(HV_FastPublishViewTest, TheSendCheckRefusesOnlySpacesAndTheTextMethodDecidesFirst) {
  struct Case {
    std::set<Method> methods;
    std::string text;
    bool alert;
    std::size_t texts, replies;
  };
  // Spaces alone raise the alert, but line breaks count as text, and the text goes out untrimmed,
  // as " 好 " shows. With both methods present each is called once. With neither method nothing is
  // checked, so even spaces raise no alert.
  const std::vector<Case> cases = {
      {{Method::DoSendWithTextImagesLocation}, "   ", true, 0, 0},
      {{Method::DoSendWithTextImagesLocation}, "\n\n", false, 0, 1},
      {{Method::DoSendWithTextImagesLocation}, " 好 ", false, 0, 1},
      {{Method::DoSendWithText}, "  ", true, 0, 0},
      {{Method::DoSendWithText, Method::DoSendWithTextImagesLocation}, "hi", false, 1, 1},
      {{}, "  ", false, 0, 0},
  };
  for (const auto& c : cases) {
    auto* panel = openPanel(c.methods);
    // The list of alerts runs on through all the cases, so a new one shows as growth over this
    // count and not as a list that is not empty.
    const auto alerts = alerts_->alerts().size();
    panel->toolView()->resetText(c.text);
    sendTapped(*panel);
    EXPECT_EQ(alerts_->alerts().size() > alerts, c.alert) << c.text;
    if (c.alert) {
      EXPECT_EQ(alerts_->alerts().back().title, hv::HVLocalizedString("fast_repy_notnil"));
      EXPECT_EQ(alerts_->alerts().back().buttons, std::vector<std::string>{hv::HVLocalizedString("fast_repy_sure")});
      // Answering the single button closes the alert; the send button must be usable again
      // afterwards, or a refused reply could not be corrected and sent.
      alerts_->answer(0);
      EXPECT_TRUE(panel->toolView()->sendBtn()->isEnabled());
    }
    EXPECT_EQ(host_->texts.size(), c.texts) << c.text;
    EXPECT_EQ(host_->replies.size(), c.replies) << c.text;
    if (c.replies) {
      EXPECT_EQ(host_->replies.back().text, c.text);
    }
  }
}

TEST_F(HV_FastPublishViewTest, PickedPhotosGoToTheStripWhichHidesWhileCollapsedAndEmptiesOnReset) {
  auto* panel = openPanel({Method::DoSendWithTextImagesLocation});
  hv::HV_FastPublishView& p = *panel;
  p.HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
  // Three photos are picked so that the strip has a middle one, which the preview can then show as
  // the second of three.
  ASSERT_TRUE(pickNewestPhotos(*nav_, {2, 1, 0}));
  ui::testing::advanceTime(0.4);
  auto* strip = p.photoContentView();
  ASSERT_TRUE(strip);
  // Each thumbnail takes 55 points after a first margin of 5: three give 5 + 3 * 55 = 170 with
  // items at 5, 60 and 115, and two give 115 further down.
  EXPECT_EQ(strip->w(), 170);
  std::vector<double> xs;
  for (auto* item : strip->items()) xs.push_back(item->x());
  EXPECT_EQ(xs, (std::vector<double>{5, 60, 115}));
  EXPECT_FALSE(ui::testing::isVisible(strip)) << "collapsed, a topic panel hides its strip";
  ui::testing::tap(p.toolView()->moreButton());
  ui::testing::advanceTime(0.4);
  EXPECT_TRUE(ui::testing::isVisible(strip));
  // The strip stands on the panel's top edge and is measured in the same coordinates as the panel,
  // so it has to move along when the panel does.
  EXPECT_EQ(strip->bottom(), p.y());
  EXPECT_EQ(strip->centerX(), p.w() / 2);

  // The second thumbnail opens the preview at 2/3; unchecking it leaves two.
  ui::testing::tap(strip->items()[1]->delButton());
  ui::testing::advanceTime(0.6);
  auto* preview = dynamic_cast<hv::HVPhotoPreviewViewController*>(nav_->topViewController());
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->numberLabel()->text(), "2/3");
  // The photo leaves the strip in two steps: the check button clears its mark, and the done button
  // hands the remaining choice back to the panel.
  preview->onclick(hv::HVPhotoPreviewViewController::CheckButton);
  preview->onclick(hv::HVPhotoPreviewViewController::DoneButton);
  ui::testing::advanceTime(0.6);
  EXPECT_EQ(strip->w(), 115);

  sendTapped(p);
  ASSERT_EQ(host_->replies.size(), 1u);
  EXPECT_EQ(host_->replies[0].text, "") << "photos alone go";
  EXPECT_EQ(host_->replies[0].images.size(), 2u);
  p.fastPublishViewSendSucceed();
  // After a successful send the strip has no array at all, not an empty one, and is hidden as
  // well. The picker keeps its own selection, which is checked separately below.
  EXPECT_FALSE(strip->contentArray());
  EXPECT_FALSE(ui::testing::isVisible(strip));
  p.HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
  auto* grid = photoGrid(*nav_);
  ASSERT_TRUE(grid);
  EXPECT_TRUE(p.imagePickView()->photoAlbumManage().tempSelectedAssets()->empty()) << "the next pick starts empty";
}

TEST_F(HV_FastPublishViewTest, AnAsynchronousHostGetsPicksAtOnceAndEachPickStartsEmpty) {
  installCamera();
  // The host claims both camera methods as well as the method for picks, so the test can see which
  // are called and in what order.
  auto* panel = openPanel({Method::DoSendWithText, Method::DoImagesPick, Method::DoImagePick,
                           Method::DoImagePickAndPhotoPath},
                          true, {"831", "836", "837"});
  panel->HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0, 1}));
  // The picks arrive with no send tapped, so the panel has nothing left to keep. That is why a
  // later send with an empty input finds no photos.
  ASSERT_EQ(host_->picks.size(), 1u);
  EXPECT_EQ(host_->picks[0].size(), 2u);
  EXPECT_FALSE(panel->photoContentView()) << "no strip for an asynchronous host";
  // The picker is opened a second time to look at its selection: the two photos handed over before
  // must not be marked again, or they would be sent twice. It is then left without a choice.
  panel->HV_FastPublishViewButtonAction(hv::kFastPublishAlbum);
  ASSERT_TRUE(photoGrid(*nav_));
  EXPECT_TRUE(panel->imagePickView()->photoAlbumManage().tempSelectedAssets()->empty());
  nav_->popViewControllerAnimated(false);

  panel->HV_FastPublishViewButtonAction(hv::kFastPublishCamera);
  auto* camera = dynamic_cast<ui::CameraPicker*>(nav_->presentedViewController());
  ASSERT_TRUE(camera);
  // Both waits are needed: the camera has to be fully presented before the shot, and the shot has
  // to be delivered before the calls are read.
  settle();
  camera->takePicture();
  settle();
  // A shot is reported through both methods, first the picture alone and then the picture with its
  // file. The file must still exist when the host gets its path.
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"image", "image+file"}));
  EXPECT_TRUE(std::filesystem::exists(host_->shotPaths.at(0)));

  panel->HV_FastPublishViewButtonAction(hv::kFastPublishSend);
  EXPECT_FALSE(alerts_->alerts().empty()) << "an empty input with photos gone still alerts";
}

TEST_F(HV_FastPublishViewTest, ThePlaceGoesWhileItsLineShowsAndAFixWithoutAddressSaysSo) {
  auto* panel = openPanel({Method::DoSendWithTextImagesLocation});
  // The member's settings may have made the line with the panel; otherwise the item makes it.
  if (!panel->locationView()) panel->HV_FastPublishViewButtonAction(hv::kFastPublishLocation);
  auto* line = panel->locationView();
  ASSERT_TRUE(line);
  // Until a fix arrives the line shows the locating text, so the address seen later can only come
  // from the fix delivered below.
  EXPECT_EQ(line->locationLabel()->text(), hv::HVLocalizedString("sendTopic_on_locating"));
  auto fix = std::make_shared<hv::TSLLocationModel>();
  fix->lng = 120.15;
  fix->lat = 30.28;
  fix->formattedAddress = "杭州市西湖区";
  // The fix is handed to the shared location helper as if the device had found it, and the panel
  // hears of it as an observer. Events are pumped before the label is read.
  hv::HVLocationHelper::sharedInstance().observeLocationInfo(fix);
  ui::testing::pumpEvents();
  EXPECT_EQ(line->locationLabel()->text(), "杭州市西湖区");
  panel->toolView()->resetText("在这里");
  sendTapped(*panel);
  ASSERT_EQ(host_->replies.size(), 1u);
  ASSERT_TRUE(host_->replies[0].place);
  EXPECT_EQ(host_->replies[0].place->lat, 30.28);

  // The first send is ended with this call and not with fastPublishViewSendSucceed, so the panel
  // is ready for another send of the same text.
  panel->fastPublishViewCanSend();
  // The item works as a switch: the line is showing, so this press hides it. The fix is still
  // known at that point, which makes the hidden line the reason for the missing place.
  panel->HV_FastPublishViewButtonAction(hv::kFastPublishLocation);
  sendTapped(*panel);
  ASSERT_EQ(host_->replies.size(), 2u);
  EXPECT_FALSE(host_->replies[1].place) << "a hidden line sends no place";

  // A model with no address stands for a fix that could not be named. The line is hidden by now,
  // but its label still follows the news.
  auto blank = std::make_shared<hv::TSLLocationModel>();
  hv::HVLocationHelper::sharedInstance().observeLocationInfo(blank);
  ui::testing::pumpEvents();
  EXPECT_EQ(line->locationLabel()->text(), hv::HVLocalizedString("sendTopic_on_locationFail"));
}

// Hold-to-talk with the recorder on a tone: what a press hands over, and when nothing.
class HV_FastPublishViewVoiceTest : public HV_FastPublishViewTest {
 protected:
  void SetUp() override {
    HV_FastPublishViewTest::SetUp();
    logInDemoMember(site(), 4);
    // Built here and not with the fixture, because its file lies under the test's temporary
    // folder. TearDown drops it before the base class cleans up.
    source_.emplace(tempRoot() / "voice.wav", 30);
    // Both a finished MP3 and an error count as the end of a press, so a wait does not hang on a
    // press that makes no clip.
    hv::HVAudioHelper::sharedInstance().addObserver(this, [this](const hv::HVAudioStateModel& model) {
      if (model.state == hv::HVAudioHelper::Mp3Ready || model.state == hv::HVAudioHelper::RecordError) ++ended_;
    });
  }
  void TearDown() override {
    // The observer captures this fixture, so it has to go before the fixture does, or the shared
    // helper would call into a dead object.
    hv::HVAudioHelper::sharedInstance().removeObserver(this);
    source_.reset();
    HV_FastPublishViewTest::TearDown();
  }
  // Holds, then pumps until that press's conversion has ended, whatever it made.
  bool holdUntilConverted(hv::HV_FastPublishView& panel, double seconds, bool aboveCancelLine = false,
                          const std::function<void()>& whileHeld = {}) {
    // The count is read before the press because the conversion may end while the hold is still
    // being pumped. A number and not a flag lets one test wait for several presses in turn.
    const int before = ended_;
    holdToTalk(panel, seconds, aboveCancelLine, whileHeld);
    return pumpUntil([&] { return ended_ > before; }, std::chrono::seconds(10));
  }
  std::optional<TestVoiceSource> source_;
  int ended_ = 0;
};

// The hold-to-talk button is far wider and taller than its picture: the picture's rounded ends keep their own
// pixels in both states.
TEST_F(HV_FastPublishViewVoiceTest, TheHoldToTalkButtonKeepsItsPicturesEnds) {
  auto* panel = openPanel({}, true, {"831"});
  panel->HV_FastPublishViewButtonAction(hv::kFastPublishVoice);
  ui::Button* button = panel->toolView()->VoiceBtn();
  ASSERT_NE(button, nullptr);
  for (const bool selected : {false, true}) {
    button->setSelected(selected);
    const auto picture = ui::Image::named(selected ? "fr_forum_new_chat_input_bar_button1_h.png"
                                                   : "fr_forum_new_chat_input_bar_button1_n.png");
    // Guards the check below: the picture's ends are only put to the test if the button really
    // stretches it, here to more than twice its width.
    ASSERT_GT(button->width(), 2 * picture.size().width);
    EXPECT_LE(cornerDifference(*button, picture), 8) << selected;
  }
}

TEST_F(HV_FastPublishViewVoiceTest, AHeldPressHandsItsClipToTheFirstRecordingMethodOnceItsMp3IsReady) {
  struct Case {
    std::set<Method> methods;
    std::optional<std::string> seconds;  // what the second method is told
  };
  // With both methods present the clip goes to the one without seconds, so none are recorded. The
  // second case leaves the other method alone, and it is told "5" for a press of five seconds.
  for (const auto& c : {Case{{Method::RecordingEndWithFileUrl, Method::RecordingEndWithFileUrlAndRecordTime}, {}},
                        Case{{Method::RecordingEndWithFileUrlAndRecordTime}, "5"}}) {
    auto* panel = openPanel(c.methods, true, {"831", "836", "837"});
    std::string shown;
    bool hostTouchable = true;
    // What shows during the press is copied inside the callback, since the release resets the
    // label and gives the screen back its touches before holdToTalk returns.
    holdToTalk(*panel, 5, false, [&] {
      shown = panel->voiceView()->currentTimeLab()->text();
      hostTouchable = host_->view()->isUserInteractionEnabled();
    });
    EXPECT_EQ(shown, "5''");
    EXPECT_FALSE(hostTouchable) << "the screen waits for the release";
    EXPECT_TRUE(host_->view()->isUserInteractionEnabled());
    // The label is already back at zero while recordTime still holds "5": the length has to
    // outlive the release, because the clip is handed over later, when the MP3 is ready.
    EXPECT_EQ(panel->voiceView()->currentTimeLab()->text(), "0''") << "waiting for the MP3";
    EXPECT_EQ(panel->voiceView()->recordTime(), "5");
    ASSERT_TRUE(pumpUntil([&] { return !host_->clips.empty(); }, std::chrono::seconds(10)));
    ASSERT_EQ(host_->clips.size(), 1u);
    EXPECT_EQ(host_->clips[0].second, c.seconds);
    // The MP3 is decoded and its length measured, with half a second allowed either way, so an
    // empty or cut clip fails even if a path arrived.
    EXPECT_NEAR(decodedSeconds(host_->clips[0].first), 5, 0.5);
    ui::testing::advanceTime(0.5);
    EXPECT_FALSE(ui::testing::isVisible(panel->voiceView())) << "the square fades out";
  }
}

TEST_F(HV_FastPublishViewVoiceTest, AShortPressACancelledOneOrAFailedConversionHandNothingAndTheBarWorksOn) {
  auto* panel = openPanel({Method::RecordingEndWithFileUrlAndRecordTime}, true, {"831"});
  int picture = 0;
  // One second is under the shortest clip accepted. The press still runs to its end, so the wait
  // returns and the square shows the word for it.
  ASSERT_TRUE(holdUntilConverted(*panel, 1));
  EXPECT_EQ(panel->voiceView()->currentTimeLab()->text(), hv::HVLocalizedString("fast_publish_voice_shortTime"));
  EXPECT_EQ(panel->voiceView()->shownPicture(), hv::FR_FastPublishVoiceView::kCancelPicture);

  // The picture is read while the finger is above the line, because the release clears the delete
  // state that the next check looks at.
  ASSERT_TRUE(holdUntilConverted(*panel, 3, true, [&] { picture = panel->voiceView()->shownPicture(); }));
  EXPECT_EQ(picture, hv::FR_FastPublishVoiceView::kCancelPicture) << "above the cancel line";
  EXPECT_FALSE(panel->voiceView()->isDeleteState()) << "the release puts the finger back";
  const auto folder = std::filesystem::path(hv::HVAudioHelper::mp3FileDirectory());
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "neither the short nor the cancelled clip is kept";

  // No folder for the MP3: the conversion fails.
  std::filesystem::remove_all(folder);
  // A plain file with the folder's name keeps the folder from being created, so the MP3 has
  // nowhere to go.
  std::ofstream(folder) << "a file where the folder goes";
  ASSERT_TRUE(holdUntilConverted(*panel, 3));
  ui::testing::pumpEvents();
  // No clip has arrived after three presses, each stopped for a different reason: too short,
  // cancelled, failed.
  EXPECT_TRUE(host_->clips.empty());

  // Once the file is gone the folder can be made again, and the same panel has to deliver a clip:
  // the failed press must not leave it stuck.
  std::filesystem::remove(folder);
  holdToTalk(*panel, 3);
  ASSERT_TRUE(pumpUntil([&] { return !host_->clips.empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(host_->clips.size(), 1u);
  EXPECT_EQ(host_->clips[0].second, "3");
}

// Held past the word's time, the release says it again: the square never fades on silence.
TEST_F(HV_FastPublishViewVoiceTest, WithoutAMicrophoneThePressAndItsReleaseSaySo) {
  auto* panel = openPanel({Method::RecordingEndWithFileUrlAndRecordTime}, true, {"831"});
  // Points the recorder at a file that does not exist, in place of the tone set up by the fixture,
  // so the recording cannot start.
  ui::AudioRecorder::setSourceFileForTesting((tempRoot() / "missing.wav").string());
  const auto word = hv::HVLocalizedString("audioHelper_no_microphone");
  // Looks for toasts that are in the window at this moment, whereas alerts_->toasts() below keeps
  // those already gone. The test needs both views to tell the two messages apart.
  const auto saying = [&] {
    const auto toasts = ui::testing::findViews<ui::Toast>(window_.get());
    return std::any_of(toasts.begin(), toasts.end(), [&](ui::Toast* toast) { return toast->text() == word; });
  };
  bool saidWhileHeld = false;
  // Holding one second longer than the word lasts lets the first toast vanish, so one seen after
  // the release must be new.
  holdToTalk(*panel, hv::HVRecordingPress::kWordSeconds + 1, false, [&] { saidWhileHeld = saying(); });
  EXPECT_FALSE(saidWhileHeld) << "the word of the press has gone by now";
  EXPECT_TRUE(saying()) << "the release says it again";
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().front().first, word) << "the press said it first";
  EXPECT_TRUE(host_->clips.empty());
}

TEST(FR_FastPublishVoiceViewTest, TheLevelPictureIsTheLevelPlusOneWithinOneToTen) {
  // Level 4 gives picture 5. Level 10 would give 11 and -16 would give -15, so these are held at
  // 10 and 1; the rows on either side of both limits check where the clamping begins.
  const std::pair<int, int> levels[] = {{-16, 1}, {-1, 1}, {0, 1}, {4, 5}, {9, 10}, {10, 10}, {11, 10}};
  for (const auto& [decibels, picture] : levels) {
    EXPECT_EQ(hv::FR_FastPublishVoiceView::levelPicture(decibels), picture) << decibels;
  }
}

}  // namespace
}  // namespace hvtest
