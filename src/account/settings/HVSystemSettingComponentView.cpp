/*
 * Builds the settings as rows 60 points high in a scroll view, with one table of rows for a
 * logged-in member and a shorter one for a visitor. A row carries either a switch or a button
 * whose tag picks an action in doSelectButton. The notice and sound switches go straight into the
 * session record, while the position switch first needs the system's permission and is recorded
 * after the site agrees. Clearing the caches runs from a question, through the removal, to a
 * notice that closes by itself and says whether there was anything to remove.
 */
#include "account/settings/HVSystemSettingComponentView.h"

#include <filesystem>

#include "api/HVMsgDBHelper.h"
#include "api/HVSystemSettingService.h"
#include "composer/HVAudioHelper.h"
#include "composer/HVDraftDBHelper.h"
#include "core/HVCache.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVHttpTransport.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVPackageInfo.h"
#include "core/HVPaths.h"
#include "core/HVUserData.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "kit/TSLLocationManager.h"
#include "platform/AlertView.h"
#include "platform/Animation.h"
#include "platform/DelayedCall.h"
#include "platform/ImageCache.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "share/HVShareFerrunHelp.h"

namespace hv {

namespace {

// The guest tags run on from 1001, so GuestClear is 1002 and GuestAbout 1003. doSelectButton
// handles each one together with its member twin. Rows with a switch carry 0, which addRow does
// not read for them.
enum Tag { Password = 100, Share = 105, Clear = 106, About = 107, GuestShare = 1001, GuestClear, GuestAbout };

// A missing token becomes an empty string, and a token of one character counts as logged out too,
// so a stored "0" would give the visitor's rows.
bool loggedIn() { return HVUserData::sharedInstance().currentUserValue("token").value_or("").size() > 1; }

// Absent counts as on.
bool switchOn(const char* key) {
  // A stored value other than "1" reads as off, the empty string included.
  const auto value = HVUserData::sharedInstance().currentUserValue(key);
  return !value || *value == "1";
}

// Picks the session's setter by the row's key. The strings must match the switchKey values in the
// row tables: a key renamed only there would still flip on the screen but be stored nowhere.
void store(const std::string& key, bool on) {
  auto& session = HVUserData::sharedInstance();
  if (key == "messageRemind") session.setReplyNoticeStatus(on);
  if (key == "AtRemind") session.setReferMeStatus(on);
  if (key == "SoundAlert") session.setSoundAlertShow(on);
  if (key == "locationShow") session.setUserLocationShow(on);
}

// The folders the caches keep on disk, by absolute path: pictures, then whole replies.
std::vector<std::filesystem::path> cacheFolders() {
  // clearCaches only looks into these folders to learn whether there was anything; the emptying
  // goes through the cache classes. If a cache moves its folder, this list has to follow for the
  // closing notice to stay true.
  return {HVPaths::cachesDirectory() / "images", HVPaths::libraryDirectory() / "ListCaches"};
}

// Not yet asked passes: the member is asked when the position is first wanted.
bool locationAllowed() {
  using Authorization = TSLLocationProvider::Authorization;
  const auto status = kit::TSLLocationManager::authorizationStatus();
  return status != Authorization::Denied && status != Authorization::Restricted;
}

// The error_code overloads report trouble without throwing. For a missing folder is_directory
// gives false and is_empty is not asked. One entry of whatever kind is enough, even an empty
// subfolder.
bool holdsFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) && !std::filesystem::is_empty(folder, ec);
}

}  // namespace

// The table is chosen here once, so a login or logout while the view exists does not change its
// rows; that takes a new view.
HVSystemSettingComponentView::HVSystemSettingComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  static const std::vector<Row> member{{"system_set_change_code", nullptr, Password},
                                       {"system_set_reply_notice", "messageRemind", 0},
                                       {"system_set_notice", "AtRemind", 0},
                                       {"system_set_info_notice", "SoundAlert", 0},
                                       {"system_set_location", "locationShow", 0},
                                       {"system_set_share", nullptr, Share},
                                       {"system_set_clear_clash", nullptr, Clear},
                                       {"system_set_about", nullptr, About}};
  static const std::vector<Row> guest{{"system_set_info_notice", "SoundAlert", 0},
                                      {"system_set_share", nullptr, GuestShare},
                                      {"system_set_clear_clash", nullptr, GuestClear},
                                      {"system_set_about", nullptr, GuestAbout}};
  const auto& rows = loggedIn() ? member : guest;
  const double W = ui::Screen::main().bounds().width();
  _scrollView = new ui::ScrollView(ui::Rect{0, 0, W, frame.height()});
  _scrollView->setBackgroundColor(ui::Color::white());
  // Eight member rows give 8 * 60 + 50 = 530 points and four guest rows 290; the extra 50 leaves
  // room under the last row.
  _scrollView->setContentSize({W, static_cast<double>(rows.size()) * 60 + 50});
  addSubview(_scrollView);
  for (std::size_t i = 0; i < rows.size(); ++i) addRow(i, rows[i], W);
}

// Row 2 starts at 60 * 2 = 120. The title and separator come first, then either an entry button
// laid over the title, so that it gets the taps, or a switch at the right.
void HVSystemSettingComponentView::addRow(std::size_t index, const Row& row, double W) {
  const double y = 60.0 * static_cast<double>(index);
  auto* title = new ui::Label(ui::Rect{15, y + 5, W - 30, 50});
  title->setFont(ui::Font::systemFont(14));
  title->setTextColor(ui::Color::fromHexString("333333"));
  title->setText(HVLocalizedString(row.titleKey));
  _scrollView->addSubview(title);
  // The conversion to std::string makes this compare the characters; two const char pointers would
  // be compared by address. The note starts 45 points into the row and is 15 high, so it ends at
  // the row's lower edge.
  if (std::string(row.titleKey) == "system_set_location") {
    auto* note = new ui::Label(ui::Rect{15, y + 45, W - 30, 15});
    note->setFont(ui::Font::systemFont(12));
    note->setTextColor(ui::Color::fromHexString("333333"));
    note->setText(HVLocalizedString("system_set_neaner_notice"));
    _scrollView->addSubview(note);
  }
  const double line = ui::Screen::main().hairline();
  auto* separator = new ui::View(ui::Rect{0, y + 60 - line, W, line});
  separator->setBackgroundColor(ui::Color::patternImage(ui::Image::named("fr_forum_wire.png")));
  _scrollView->addSubview(separator);
  // Without a switchKey the row is an entry and ends here. The code below builds strings from
  // switchKey and relies on this return to keep nullptr away.
  if (!row.switchKey) {
    auto* entry = new ui::Button(title->frame());
    entry->setTag(row.tag);
    entry->addAction([this, tag = row.tag](ui::Control&) { doSelectButton(tag); }, ui::TouchUpInside);
    _scrollView->addSubview(entry);
    return;
  }
  // On a screen 375 points wide the switch starts at 375 - 15 - 52 = 308 and ends 15 points before
  // the right edge.
  auto* toggle = new ui::Button(ui::Rect{W - 15 - 52, y + 18, 52, 25});
  toggle->setBackgroundImage(ui::Image::named("fr_forum_select3_1.png"));
  toggle->setBackgroundImage(ui::Image::named("fr_forum_select3_2.png"), ui::StateSelected);
  toggle->setSelected(switchOn(row.switchKey));
  // The handler keeps its own copy of the key, so it does not depend on row once addRow has
  // returned.
  toggle->addAction(
      [this, key = std::string(row.switchKey)](ui::Control& sender) {
        auto& button = static_cast<ui::Button&>(sender);
        if (key == "locationShow") {
          doSelectButtonSwitch(button);
        } else {
          flipSwitch(button, key);
        }
      },
      ui::TouchUpInside);
  _scrollView->addSubview(toggle);
}

// Offers the default title only when there is no element, no model or no title in the model;
// otherwise it returns nullptr.
std::shared_ptr<HVModuleModel> HVSystemSettingComponentView::getTopBarButtonModel() {
  if (element() && element()->model && element()->model->title) return nullptr;
  auto module = std::make_shared<HVModuleModel>();
  module->title = HVLocalizedString("system_set_title");
  return module;
}

// The two notice switches fade to their new face, the sound switch changes at once. The fade has
// to begin before setSelected, since it copies the face the button shows at that moment.
void HVSystemSettingComponentView::flipSwitch(ui::Button& button, const std::string& key) {
  const bool notice = key == "messageRemind" || key == "AtRemind";
  if (notice) fadeOutFromShown(button, kNoticeFlipDuration);
  button.setSelected(!button.isSelected());
  store(key, button.isSelected());
}

// The switch's old face lies over the new one and fades away.
void HVSystemSettingComponentView::fadeOutFromShown(ui::Button& button, double duration) {
  auto* old = new ui::ImageView(button.bounds());
  old->setImage(button.currentBackgroundImage());
  // Without this the fading picture would lie over the button and catch a quick second tap.
  old->setUserInteractionEnabled(false);
  button.addSubview(old);
  QPointer<ui::ImageView> face(old);
  ui::Animation::animateWithDuration(duration, 0, {.curve = ui::AnimationCurve::EaseInOut},
                                     [face] { face->setAlpha(0); },
                                     [face](bool) {
                                       // If the picture was destroyed before the fade ended, the
                                       // QPointer is null and there is nothing left to remove.
                                       if (!face) return;
                                       face->removeFromSuperview();
                                       face->deleteLater();
                                     });
}

// Flips the switch first and takes it back if the system refuses the position. Only switching on
// needs the permission, so switching off goes straight to the request. Without the site's yes the
// session record keeps its old value.
void HVSystemSettingComponentView::doSelectButtonSwitch(ui::Button& button) {
  button.setSelected(!button.isSelected());
  if (button.isSelected() && !locationAllowed()) {
    (new ui::AlertView(HVLocalizedString("system_set_location_fail"),
                       HVLocalizedFormat("system_set_location_notice", {HVPackageInfo::displayName().value_or("")}),
                       nullptr, HVLocalizedString("system_set_know")))
        ->show();
    button.setSelected(false);
    return;
  }
  // The switch is stored as it stands when the site agrees, not as it stood when asked.
  QPointer<ui::Button> guarded(&button);
  // The site is told the opposite of the switch: on sends hidden = false. The value is worked out
  // here, when the closure is made, so the request itself does not touch the button.
  auto op = HVInvocationOperation::create(
      owner_, [hidden = !button.isSelected()] { return HVSystemSettingService().systemSetLocationWithHidden(hidden); },
      [guarded](std::shared_ptr<HVBaseModel> model) {
        if (model && model->rs && guarded) HVUserData::sharedInstance().setUserLocationShow(guarded->isSelected());
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// Every case returns, so none runs into the next, and an unknown tag does nothing.
void HVSystemSettingComponentView::doSelectButton(int tag) {
  switch (tag) {
    case Password:
      return HVNavigationHelper::HVNavigationHelperPushToChangeUserPassWordWithConmentModel(nullptr, nullptr);
    case Share:
    case GuestShare:
      return HVShareFerrunHelp::sharedInstance().shareAppBlock(nullptr);
    case Clear:
    case GuestClear:
      return ClearCacheClick();
    case About:
    case GuestAbout: {
      // An about address from the user settings goes before the built-in page, which opens when
      // the address is empty.
      const auto about = HVUserData::sharedInstance().userSettings().aboutUrl();
      if (about.empty()) return HVNavigationHelper::HVNavigationHelperPushToAbout(nullptr);
      return openUrlWithUrl(about);
    }
    default:
      return;
  }
}

void HVSystemSettingComponentView::ClearCacheClick() {
  auto* alert = new ui::AlertView(HVLocalizedString("system_set_clear_clash"),
                                  HVLocalizedString("system_set_clear_clash_notice"), nullptr,
                                  HVLocalizedString("HV_AlertCancelButtonTitle"),
                                  {HVLocalizedString("HV_AlertSureButtonTitle")});
  // Index 0 is the cancel button and 1 the first of the further buttons, here the one that agrees.
  // The callback uses this, so it is guarded by owner_, a member of the view.
  alert->showWithCompletion(owner_.guard([this](ui::AlertPanel&, int index) {
    if (index == 1) showCleared(clearCaches());
  }));
}

bool HVSystemSettingComponentView::clearCaches() {
  bool held = false;
  // The folders are looked at before anything is emptied, as afterwards the answer would no longer
  // tell what had been there.
  for (const auto& folder : cacheFolders()) held = holdsFiles(folder) || held;
  HVHttpTransport::closeIdleConnections();
  ui::ImageCache::shared().clearDisk();
  ui::ImageCache::shared().clearMemory();
  HVCache::clearCache();
  // Clips go too, recorded or fetched, but those a draft or an unsent message still needs.
  auto keep = HVDraftDBHelper::getDraftMp3Files();
  for (auto& file : HVMsgDBHelper::sharedInstance().getUnsentAudioFiles()) keep.push_back(std::move(file));
  // The call stands to the left of || so that it runs even when held is already true. The other
  // way round, a filled picture folder would leave the clips in place.
  held = HVAudioHelper::sharedInstance().clearKeptClips(keep) || held;
  return held;
}

// The alert has no button text and is closed by the timer after a second. The QPointer covers an
// alert that has gone before then, and -1 is the index of no button.
void HVSystemSettingComponentView::showCleared(bool removed) {
  auto* alert = new ui::AlertView(HVLocalizedString(removed ? "system_set_clear_seccuss" : "system_set_cleared"), "",
                                  nullptr, "");
  alert->show();
  QPointer<ui::AlertView> guarded(alert);
  ui::DelayedCall::performAfterDelay(1.0, [guarded] {
    if (guarded) guarded->dismissWithClickedButtonIndex(-1, true);
  });
}

}  // namespace hv
