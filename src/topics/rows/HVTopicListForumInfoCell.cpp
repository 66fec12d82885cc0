/*
 * Shows a board's header row and opens a pinned topic when its line is tapped. The constructor
 * creates the fixed views once, and setItems then keeps the two models, asks layoutBoardHeader for
 * the frames and rebuilds the pinned lines as buttons inside viewBox_. A tap passes the button's
 * position to itemBtnClick, which looks the topic up again in the kept model, so setItems must
 * have stored a board before a tap can lead anywhere.
 */
#include "topics/rows/HVTopicListForumInfoCell.h"

#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/Screen.h"
#include "topics/rows/HVRowViews.h"
#include "topics/rows/HVTopicRowLayouts.h"

namespace hv {

namespace {
double forumInfoScreenWidth() { return ui::Screen::main().bounds().width(); }
}  // namespace

HVTopicListForumInfoCell::HVTopicListForumInfoCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  setBackgroundColor({});
  setW(forumInfoScreenWidth());
  backImageView_ = new ui::ImageView(ui::Image::named("fr_forum_bg3"));
  iconBtn_ = new ui::ImageView();
  iconBtn_->setClipsToBounds(true);
  iconBtn_->setCornerRadius(4);
  titleLab_ = makeRowLabel(16, "fr_forum_text4_normal_color");
  titleLab_->setFont(ui::Font::boldSystemFont(16));
  contentLab_ = makeRowLabel(14, "fr_forum_text4_desc_normal_color");
  line_ = makeContentsView("fr_forum_wire");
  viewBox_ = new ui::View();
  for (ui::View* v :
       std::initializer_list<ui::View*>{backImageView_, iconBtn_, titleLab_, contentLab_, line_, viewBox_})
    contentView()->addSubview(v);
}

double HVTopicListForumInfoCell::getTopicListCellHightWithItems(const HVTopTopicListForumInfo& info, bool hasGap) {
  // Runs the same layout as setItems, so the height given to the list matches the cell as long as
  // both get the same info and hasGap.
  return layoutBoardHeader(forumInfoScreenWidth(), info, hasGap).height;
}

void HVTopicListForumInfoCell::setItems(std::shared_ptr<HVTopTopicListForumInfo> info,
                                        std::shared_ptr<HVComponentModel> componentModel, bool hasGap) {
  topicListInfoModel_ = std::move(info);
  componentModel_ = std::move(componentModel);
  // With no board the views keep their last contents and frames, but itemBtnClick also tests the
  // model, so a tap on an old line does nothing.
  if (!topicListInfoModel_) return;
  const auto row = layoutBoardHeader(forumInfoScreenWidth(), *topicListInfoModel_, hasGap);
  setH(row.height);
  backImageView_->setFrame(row.background);
  viewBox_->setFrame(row.box);
  // The pinned buttons are built anew for each board. deleteLater puts off the deletion until
  // control is back in the event loop, so a button is not destroyed inside its own tap handler.
  for (ui::View* old : viewBox_->subviews()) {
    old->removeFromSuperview();
    old->deleteLater();
  }
  iconBtn_->setFrame(row.icon);
  iconBtn_->setBackgroundColor(ui::Color::fromHexString("#e0e0e0"));
  loadRowPicture(*iconBtn_, topicListInfoModel_->icon.value_or(""), ui::Image::named("fr_forum_add_new_img.png"));
  applyRowText(*titleLab_, row.title);
  applyRowText(*contentLab_, row.description);
  line_->setFrame(row.line);
  const double t = hairline(forumInfoScreenWidth());
  for (std::size_t i = 0; i < row.pinned.size(); ++i) {
    const auto& pinned = row.pinned[i];
    auto* button = new ui::Button(pinned.frame);
    button->setTag(static_cast<int>(i));
    // The captured i is the topic's position in topTopicList as well, because the layout takes its
    // pinned lines from the front of that list in order.
    button->addTarget(
        this,
        [this, i](ui::Control& sender) {
          if (!sender.isSelected()) itemBtnClick(static_cast<int>(i));
        },
        ui::TouchUpInside);
    auto* hair = makeContentsView("fr_forum_wire");
    // Each pinned line is 40 pt high in the layout, so 40 - t puts the hairline on its bottom
    // edge.
    hair->setFrame({0, 40 - t, pinned.frame.width(), t});
    auto* pin = new ui::ImageView(ui::Rect{10, 11, 28, 18});
    pin->setImage(ui::Image::named("fr_forum_ico67_n.png"));
    auto* title = makeRowLabel(14, "fr_forum_text4_desc_normal_color");
    applyRowText(*title, pinned.title);
    for (ui::View* v : std::initializer_list<ui::View*>{hair, pin, title}) button->addSubview(v);
    viewBox_->addSubview(button);
  }
}

void HVTopicListForumInfoCell::itemBtnClick(int index) {
  if (!topicListInfoModel_ || index < 0 || index >= static_cast<int>(topicListInfoModel_->topTopicList.size())) return;
  const auto& pinned = topicListInfoModel_->topTopicList[static_cast<std::size_t>(index)];
  HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
      topicListInfoModel_->Id, pinned.tid, topicListInfoModel_->title, false, nullptr, componentModel_);
}

}  // namespace hv
