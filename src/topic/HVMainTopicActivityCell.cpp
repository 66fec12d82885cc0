/*
 * Shows an event with a sign-up button and turns a tap into the matching action. The site's action
 * object gives the button its kind and title; the kind is stored as the button's tag, and doApply
 * reads it back from there. Apply and cancel build an address carrying the member's session, and
 * open it only if its base belongs to the site. layoutFor does all the measuring, for the table's
 * height and for the filled row alike.
 */
#include "topic/HVMainTopicActivityCell.h"

#include <map>

#include "core/HVClock.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TextLayout.h"
#include "topic/HVContentTextCell.h"
#include "topic/HVTopicCellSupport.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "topics/HVTopicLinkOpener.h"

namespace hv {

namespace {

// The code under which signUpAddress asks for the page's base address.
constexpr int kApplyActivityCode = 23;

// Absent text is measured as empty, and no block is taken to be higher than 999 points.
ui::Size measured(const std::optional<std::string>& text, const ui::Font& font, double maxW) {
  return ui::TextLayout::sizeOfText(text.value_or(""), font, {maxW, 999});
}

ui::Label* blockLabel() {
  auto* label = new ui::Label;
  label->setBackgroundColor(ui::Color::clear());
  label->setNumberOfLines(0);
  return label;
}

// Gives nothing when the action is absent or its type is not one of these five words; the match is
// exact, so case counts.
std::optional<int> kindOf(const std::optional<boost::json::value>& action) {
  static const std::map<std::string, int> kinds{{"apply", HVMainTopicActivityCell::Apply},
                                                {"cancel", HVMainTopicActivityCell::Cancel},
                                                {"none", HVMainTopicActivityCell::None},
                                                {"login", HVMainTopicActivityCell::Login},
                                                {"tips", HVMainTopicActivityCell::Tips}};
  const auto type = textOf(hv_getObjectForKey(action ? &*action : nullptr, "type"));
  const auto found = kinds.find(type);
  return found == kinds.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

HVMainTopicActivityCell::Layout HVMainTopicActivityCell::layoutFor(const HVMainTopicActivityInfo& activity) {
  const auto font = topicFont(activity.font.pointSize);
  const double x0 = activity.frameOrigin.x, y0 = activity.frameOrigin.y, maxW = activity.maxW;
  const auto s = measured(activity.summary, font, maxW);
  const double t = measured(activity.subTitle, font, maxW).height;
  const double u = measured(activity.subSummary, font, maxW).height;
  // The 50 is the button's 30 with a gap of 10 above and below. With y0 10 and blocks of 40, 20
  // and 30, the button starts at 60, the title at 100 and the last block at 130; that ends at 160,
  // and the third margin makes the row 170.
  return {s.height + t + u + 50 + 3 * y0,
          {x0, y0, s.width, s.height},
          {x0, y0 + s.height + 10, 120, 30},
          {x0, y0 + s.height + 50, maxW, t},
          {x0, y0 + s.height + 50 + t + y0, maxW, u}};
}

std::optional<std::string> HVMainTopicActivityCell::signUpAddress(const std::string& topicId, const std::string& act) {
  const auto base = VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(kApplyActivityCode);
  // The session goes to the site itself only.
  if (!base || !HVTopicLinkOpener::isSiteAddress(*base)) return std::nullopt;
  const auto& user = HVUserData::sharedInstance();
  const auto value = [](const std::optional<std::string>& text) {
    return stringByURLEncodingStringParameter(text.value_or(""));
  };
  // Each part starts with an ampersand, so the base must already contain a query. The values are
  // encoded, but act is added as it is and has to be a plain word. The stamp is taken from the
  // clock, so the address is built at the tap and not kept.
  return *base + "&accessToken=" + value(user.currentUserValue("token")) +
         "&accessSecret=" + value(user.currentUserValue("secret")) + "&sdkVersion=" + std::string(HVAPISDKVersion) +
         "&apphash=" + value(HVHTTPDictionary::requestStampAt(HVClock::now())) + "&tid=" + value(topicId) +
         "&act=" + act;
}

HVMainTopicActivityCell::HVMainTopicActivityCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  setBackgroundColor(ui::Color::white());
  auto* selected = new ui::View;
  // White like the row itself, so selecting the row does not change its colour.
  selected->setBackgroundColor(ui::Color::white());
  setSelectedBackgroundView(selected);
  summaryLab_ = blockLabel();
  addSubview(summaryLab_);
  button_ = new ui::Button(ui::Rect(0, 0, 120, 30));
  const auto background = ui::Image::named("fr_forum_personal_set_icon1_n.png").withScale(2);
  // Caps of half the width and height leave the corners unstretched when the picture is drawn at
  // 120 by 30.
  button_->setBackgroundImage(background.stretchable(background.size().width / 2, background.size().height / 2));
  button_->addAction([this](ui::Control&) { doApply(); }, ui::TouchUpInside);
  addSubview(button_);
  subTitle_ = blockLabel();
  addSubview(subTitle_);
  subSummary_ = blockLabel();
  addSubview(subSummary_);
}

void HVMainTopicActivityCell::setActivityCellWithItem(std::shared_ptr<HVMainTopicActivityInfo> activity) {
  actInfo_ = std::move(activity);
  if (!actInfo_) return;
  // Has to be the font layoutFor measured with, or the text would not fit its frames.
  const auto font = topicFont(actInfo_->font.pointSize);
  const Layout layout = layoutFor(*actInfo_);
  const auto place = [&font](ui::Label* label, const ui::Rect& frame, const std::optional<std::string>& text) {
    label->setFont(font);
    label->setFrame(frame);
    label->setText(text.value_or(""));
  };
  place(summaryLab_, layout.summary, actInfo_->summary);
  place(subTitle_, layout.subTitle, actInfo_->subTitle);
  place(subSummary_, layout.subSummary, actInfo_->subSummary);
  button_->setFrame(layout.button);
  setH(layout.height);
  if (const auto kind = kindOf(actInfo_->action)) button_->setTag(*kind);
  const auto title = textOf(hv_getObjectForKey(actInfo_->action ? &*actInfo_->action : nullptr, "title"));
  button_->setTitle(title);
  // Set for both states, since a button of kind None is held in the highlighted one and must show
  // the same words.
  button_->setTitle(title, ui::StateHighlighted);
  button_->setHighlighted(button_->tag() == None);
}

void HVMainTopicActivityCell::doApply() {
  if (!actInfo_) return;
  switch (button_->tag()) {
    case Apply:
    case Cancel:
      // No address means the base is absent or not the site's own; the tap then does nothing.
      if (const auto address = signUpAddress(actInfo_->topicId, button_->tag() == Apply ? "apply" : "cancel")) {
        HVTopicLinkOpener::open(*address);
      }
      break;
    case Login:
      HVTopicDetailFunctionHelper::cheakNeedLogin();
      break;
    // None and Tips come here: their button shows its title and a tap has no effect.
    default:
      break;
  }
}

}  // namespace hv
