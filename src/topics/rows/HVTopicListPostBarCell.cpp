/*
 * Shows a topic as a post-bar row and opens its pictures in a preview. The constructor makes the
 * lasting views, and resetWithItem lays the topic out, writes the height back to it, and replaces
 * the text label and the picture strip. The strip's tap handlers work from imageList_, the cell's
 * own copy of the picture addresses, so they do not need the topic after the row is filled.
 * Avatar, gender, board link and counts are handed to parts_.
 */
#include "topics/rows/HVTopicListPostBarCell.h"

#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "topics/rows/HVRowViews.h"
#include "topics/rows/HVTopicListWechatCell.h"
#include "widgets/ZLAttributedLabel.h"

namespace hv {

HVTopicListPostBarCell::HVTopicListPostBarCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  const double W = ui::Screen::main().bounds().width();
  setW(W);
  setBackgroundColor(ui::Color::clear());
  viewBG_ = new ui::ImageView(bounds());
  viewBG_->setImage(stretchableImage("fr_forum_bg3"));
  viewBG_->setUserInteractionEnabled(false);
  contentView()->addSubview(viewBG_);
  iconName_ = makeRowLabel(14, "fr_forum_text4_normal_color");
  timeLab_ = makeRowLabel(12, "fr_forum_text4_other_normal_color");
  line_ = makeContentsView("fr_forum_wire");
  for (ui::View* v : std::initializer_list<ui::View*>{iconName_, timeLab_, line_}) contentView()->addSubview(v);
  parts_ = std::make_unique<HVFeedRowParts>(*contentView(), 3, "fr_forum_text4_other_normal_color");
}

double HVTopicListPostBarCell::getPostBarCellHightWithItem(HVTopicModel& topic,
                                                           const HVComponentModel* componentModel) {
  const auto settings = HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
  // The topic is changed here: its cellHight is overwritten on each call, and resetWithItem later
  // overwrites it with the height of the full layout.
  topic.cellHight = postBarRowHeight(ui::Screen::main().bounds().width(), topic, settings);
  return topic.cellHight;
}

void HVTopicListPostBarCell::resetWithItem(HVTopicModel& topic, const HVComponentModel* componentModel,
                                           bool isTopicList) {
  const double W = ui::Screen::main().bounds().width();
  const auto settings = HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
  const auto row = layoutPostBarRow(W, topic, settings, isTopicList, isListOfOneBoard(componentModel));
  topic.cellHight = row.height;
  setH(row.height);
  viewBG_->setFrame(row.background);
  applyRowText(*iconName_, row.name);
  applyRowText(*timeLab_, row.time);
  line_->setFrame(row.line);
  // W - 20 leaves 10 pt on both sides when the text starts at 10, and it has to agree with the
  // width the layout measured the text with, or the lines would break differently from the
  // reserved height.
  replaceRichLabel(titleLab_, *contentView(), row.text, 16, "fr_forum_text4_normal_color", W - 20,
                   row.textFrame.origin);
  loadPicImageWithModel(row, topic);
  parts_->show(topic, row.counts, row.board, row.avatar, row.gender);
}

void HVTopicListPostBarCell::loadPicImageWithModel(const HVPostBarRowLayout& row, const HVTopicModel& topic) {
  // The copy comes before the loop, which indexes imageList_ by picture frame. The layout must
  // therefore give no more frames than the topic has pictures.
  imageList_ = topic.imageList;
  // Deletion is deferred, so a tap handler still running on one of the old pictures can finish
  // first.
  if (picImageBox_) picImageBox_->deleteLater();
  picImageBox_ = new ui::View(row.strip);
  contentView()->addSubview(picImageBox_);
  for (std::size_t i = 0; i < row.pictures.size(); ++i) {
    auto* picture = new ui::ImageView(row.pictures[i]);
    picture->setBackgroundColor(ui::Color::fromHexString("#e0e0e0"));
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->setUserInteractionEnabled(true);
    picture->setTag(static_cast<int>(i));
    // Only the strip uses the rewritten address; imageList_ keeps the topic's own addresses, and
    // those go to the preview.
    picture->setImageWithURL(HVxgsizeReplacingBySmall(imageList_[i]));
    const int index = static_cast<int>(i);
    // The handler holds just the position and reads imageList_ when the tap comes, so the strip
    // and the list have to be replaced together, as they are here.
    new ui::TapGestureRecognizer(picture, [this, index](ui::GestureRecognizer&) { onclickItem(index); });
    picImageBox_->addSubview(picture);
  }
}

void HVTopicListPostBarCell::onclickItem(int index) const {
  HVNavigationHelper::HVNavigationHelperPushToImagePreviewWithUrlArray(imageList_, index);
}

void HVTopicListPostBarCell::setHighlighted(bool highlighted, bool) {
  viewBG_->setBackgroundColor(highlighted ? ui::Color::skin("fr_forum_card_bg_press_color") : ui::Color::clear());
}

}  // namespace hv
