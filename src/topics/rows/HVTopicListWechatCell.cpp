/*
 * Shows a topic as a feed row with its text and a grid of pictures. The constructor builds the
 * lasting views, and resetWithItem measures the topic, lays it out and then fills or replaces the
 * views, with parts_ taking the avatar, gender, board link and counts. The text label and grid
 * belong to one topic at a time, while the other views are reused. The post-bar row shares
 * isListOfOneBoard.
 */
#include "topics/rows/HVTopicListWechatCell.h"

#include <cstdlib>

#include "platform/Screen.h"
#include "topics/rows/HVRowViews.h"
#include "topics/rows/HVSudokuView.h"
#include "widgets/ZLAttributedLabel.h"

namespace hv {

// A null model, absent parameters and a missing forumId all give false. atoll returns 0 for empty
// or non-numeric text, so "" and "abc" also mean no single board, while "12" gives true.
bool isListOfOneBoard(const HVComponentModel* componentModel) {
  const auto* params = componentModel ? componentModel->extParams.get() : nullptr;
  return params && std::atoll(params->forumId.value_or("0").c_str()) != 0;
}

HVTopicListWechatCell::HVTopicListWechatCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double W = ui::Screen::main().bounds().width();
  setW(W);
  setBackgroundColor(ui::Color::white());
  viewBG_ = new ui::ImageView(bounds());
  viewBG_->setBackgroundColor(ui::Color::clear());
  viewBG_->setUserInteractionEnabled(false);
  contentView()->addSubview(viewBG_);
  userName_ = makeRowLabel(16, "fr_forum_text4_normal_color");
  timeLabel_ = makeRowLabel(12, "fr_forum_text4_flat_other_normal_color");
  locationLabel_ = makeRowLabel(12, "fr_forum_text4_flat_other_normal_color");
  line_ = makeContentsView("fr_forum_wire.png");
  for (ui::View* v : std::initializer_list<ui::View*>{userName_, timeLabel_, locationLabel_, line_})
    contentView()->addSubview(v);
  parts_ = std::make_unique<HVFeedRowParts>(*contentView(), 5, "fr_forum_text4_flat_other_normal_color");
}

double HVTopicListWechatCell::getWeChatCellHightWithItem(HVTopicModel& topic, const HVComponentModel* componentModel) {
  const auto settings = HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
  topic.cellHight = feedRowHeight(ui::Screen::main().bounds().width(), topic, settings);
  return topic.cellHight;
}

void HVTopicListWechatCell::resetWithItem(HVTopicModel& topic, const HVComponentModel* componentModel,
                                          bool isTopicList) {
  const double W = ui::Screen::main().bounds().width();
  const auto settings = HVRowSettings::from(componentModel ? componentModel->extParams.get() : nullptr);
  // Called for its side effect of storing cellHight on the topic before the layout is made. The
  // cell itself takes row.height, so feedRowHeight and layoutFeedRow have to agree.
  getWeChatCellHightWithItem(topic, componentModel);
  const auto row = layoutFeedRow(W, topic, settings, isTopicList, isListOfOneBoard(componentModel));
  setH(row.height);
  viewBG_->setFrame({0, 0, W, row.height});
  applyRowText(*userName_, row.name);
  applyRowText(*timeLabel_, row.time);
  applyRowText(*locationLabel_, row.location);
  line_->setFrame(row.line);

  // Every topic gets a new text label and grid, so nothing of a reused row's last topic stays.
  replaceRichLabel(textLabel_, *contentView(), row.text, 16, "fr_forum_text4_normal_color", W - 84,
                   row.textFrame.origin);
  if (sudokuView_) sudokuView_->deleteLater();
  // Cleared at once because deleteLater leaves the old grid alive for a while; sudokuView() then
  // returns null for a row without a grid instead of a view about to go.
  sudokuView_ = nullptr;
  if (row.showsGrid) {
    sudokuView_ = new HVSudokuView(row.grid, topic.imageList);
    contentView()->addSubview(sudokuView_);
  }
  parts_->show(topic, row.counts, row.board, row.avatar, row.gender);
}

void HVTopicListWechatCell::setHighlighted(bool highlighted, bool) {
  // At rest the view is clear and the cell's white background shows through, so only the pressed
  // state paints a colour.
  viewBG_->setBackgroundColor(highlighted ? ui::Color::skin("fr_forum_card_bg_press_color") : ui::Color::clear());
}

}  // namespace hv
