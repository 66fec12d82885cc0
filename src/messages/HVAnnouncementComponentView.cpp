/*
 * Lays out an empty page first and fills it when the announcement arrives. Setting the element
 * starts the request, and a good reply goes to show(), which fills the labels and adds either the
 * text or a link. The announcement's body is kept in shareInfor_, which both the share button and
 * the link read, so neither has anything to work with before the reply.
 */
#include "messages/HVAnnouncementComponentView.h"

#include "api/HVAnnouncementService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "framework/TopNViewHVComponentModel.h"
#include "messages/HVMessageViewHelpers.h"
#include "platform/Button.h"
#include "platform/Screen.h"
#include "share/HVShareFerrunHelp.h"
#include "topics/HVTopicLinkOpener.h"

namespace hv {

HVAnnouncementComponentView::HVAnnouncementComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  // Taken from the screen, because the frame may be the empty default when the view is made.
  const double width = ui::Screen::main().bounds().width();
  scrollView_ = new ui::ScrollView(bounds());
  // Lets the scroll view grow with this view once it gets its real size.
  scrollView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  addSubview(scrollView_);
  iconImageV_ = new ui::ImageView({8, 13, 40, 40});
  iconImageV_->setCornerRadius(5);
  iconImageV_->setClipsToBounds(true);
  scrollView_->addSubview(iconImageV_);
  name_ = getLabelWithRect({8, 60, 150, 12}, ui::Color::skin("fr_forum_text4_normal_color"), ui::Font::systemFont(12));
  title_ = getLabelWithRect({65, 15, width - 85, 45}, ui::Color::skin("obviousText"), ui::Font::systemFont(18));
  title_->setNumberOfLines(2);
  time_ = getLabelWithRect({width - 160, 60, 150, 12}, ui::Color::skin("noObviousText"), ui::Font::systemFont(12));
  time_->setTextAlignment(ui::TextAlignment::Right);
  // Placed by the label above it: the name ends at 72, the line sits at 75, and the content begins
  // at 80.5.
  auto* wire = new ui::ImageView({8, name_->frame().maxY() + 3, width - 16, 0.5});
  wire->setImage(ui::Image::named("fr_forum_wire.png"));
  scrollView_->addSubview(wire);
  content_ = new HVUILabel({8, wire->frame().maxY() + 5, width - 16, 20});
  content_->setTextColor(ui::Color::skin("obviousText"));
  scrollView_->addSubview(content_);
}

// Adds the label to scrollView_, which therefore has to exist before the first call.
ui::Label* HVAnnouncementComponentView::getLabelWithRect(const ui::Rect& rect, const ui::Color& color,
                                                         const ui::Font& font) {
  auto* label = new ui::Label(rect);
  label->setTextColor(color);
  label->setFont(font);
  scrollView_->addSubview(label);
  return label;
}

void HVAnnouncementComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  // The base class has to store the element first, since getAnnouncement() reads the id from it.
  HVBaseComponentView::setComponetElement(std::move(element));
  getAnnouncement();
}

void HVAnnouncementComponentView::getAnnouncement() {
  auto* queue = HVAppGlobals::shared().globalQueue();
  // Without a queue nothing is requested and the page stays empty.
  if (!queue) return;
  const std::string annoId = element() ? element()->annoId.value_or("") : "";
  queue->addOperation(HVInvocationOperation::create(
      owner_, [annoId] { return HVAnnouncementService(annoId).getAnnouncement(); },
      [this](std::shared_ptr<HVAnnouncementModel> model) {
        // A failed reply changes nothing on the page.
        if (model && model->rs) show(*model);
      }));
}

void HVAnnouncementComponentView::show(const HVAnnouncementModel& model) {
  loadStillImage(*iconImageV_, shownText(model.icon), ui::Image::named("fr_forum_head.png"));
  name_->setText(shownText(model.author));
  title_->setText(shownText(model.title));
  time_->setText(shownText(model.endtime));
  // Set before the type is looked at, so an announcement of an unknown type shows no body but can
  // still be shared.
  shareInfor_ = shownText(model.infor);
  const std::string type = shownText(model.type);
  if (type == "text") {
    // Grows the label to fit its text; the scroll height below is worked out from the new frame.
    content_->setAutoresizeHeightText(shareInfor_);
  } else if (type == "url") {
    // A link takes the place of the content label, which stays empty and keeps its height of 20.
    link_ = new HVUnderLineLabel(content_->frame());
    link_->shouldShowLine = true;
    link_->setUnderLineLabelText(shareInfor_, 14);
    scrollView_->addSubview(link_);
    // Lies over the link with the same frame and takes its taps.
    auto* button = new ui::Button(content_->frame());
    button->addAction([this](ui::Control&) { openLink(); }, ui::TouchUpInside);
    scrollView_->addSubview(button);
  }
  // Has to come after the text is set. A link gives 80.5 + 20 + 50 = 150.5 points; a long text
  // gives as much as it needs. The width of 0 leaves nothing to scroll sideways.
  scrollView_->setContentSize({0, content_->frame().maxY() + 50});
}

// Describes one button for the right of the top bar. Its type is what topNavBarButtonClick() later
// recognises it by.
std::shared_ptr<HVModuleModel> HVAnnouncementComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  auto share = std::make_shared<HVComponentModel>();
  share->title = HVLocalizedString("system_set_share");
  share->type = kShareButton;
  module->rightTopbarList.push_back(share);
  return module;
}

void HVAnnouncementComponentView::topNavBarButtonClick(ui::View* button) {
  const auto model = button ? myModel(*button) : nullptr;
  // A missing button, a button of another type and an announcement not yet loaded all end here, so
  // an empty text is never shared.
  if (!model || model->type != kShareButton || shareInfor_.empty()) return;
  // The result of sharing is not used.
  HVShareFerrunHelp::sharedInstance().shareWithText(shareInfor_, [](int, bool) {});
}

// Only a web address opens, by the topic page's rule for outside links.
void HVAnnouncementComponentView::openLink() { HVTopicLinkOpener::open(shareInfor_); }

}  // namespace hv
