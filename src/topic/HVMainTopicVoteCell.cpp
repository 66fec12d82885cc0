/*
 * Lays out a poll as a title, one line per option and, while voting is open, a vote button. The
 * poll's status and visibility choose a line type in layoutFor, and setVoteCellWithItem rebuilds
 * the option lines from it at every filling. Each line reports ticks through a callback into
 * selectArr_, which holds one entry per option in poll order. doVoting hands that array to the
 * helper and keeps the returned request in voting_, whose running state blocks a second vote, also
 * across refills.
 */
#include "topic/HVMainTopicVoteCell.h"

#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topic/HVTopicCellSupport.h"
#include "topics/HVTopicDetailFunctionHelper.h"

namespace hv {

namespace {

// A missing number counts as 0.
std::int64_t numberOf(const std::optional<boost::json::value>& value) { return value ? integerOf(&*value) : 0; }

ui::Color contentColor() { return skinColor("fr_forum_text3_content_normal_color"); }

}  // namespace

std::int64_t pollVoteSum(const HVMainTopicVoteInfo& poll) {
  std::int64_t sum = 0;
  for (const auto& option : poll.pollItemList) sum += numberOf(option.totalNum);
  return sum;
}

voteLabelView::voteLabelView(const ui::Rect& frame) : ui::View(frame) {
  numberLab_ = getLabelWithRect(ui::Rect(30, 5, 15, 15), contentColor(), ui::Font::systemFont(12));
  addSubview(numberLab_);
  summaryLab_ = getLabelWithRect(ui::Rect(50, 0, frame.width() - 50, 25), contentColor(), ui::Font::systemFont(14));
  addSubview(summaryLab_);
  subImg_ = new ui::Label(ui::Rect(5, 30, 0, 12));
  subImg_->setBackgroundColor(skinColor("voteBar"));
  addSubview(subImg_);
  percentLab_ = getLabelWithRect(ui::Rect(0, 25, 90, 20), contentColor(), ui::Font::systemFont(13));
  addSubview(percentLab_);
  button_ = new ui::Button(ui::Rect(0, 0, 25, 25));
  button_->setImage(ui::Image::named("fr_forum_detail_select_n.png"));
  button_->setImage(ui::Image::named("fr_forum_detail_select_h.png"), ui::StateSelected);
  button_->setContentEdgeInsets({2, 4, 6, 4});
  button_->addAction([this](ui::Control&) { doSelectVote(); }, ui::TouchUpInside);
  button_->setHidden(true);
  addSubview(button_);
}

// The tag must be set before this call, as the shown number is tag + 1.
void voteLabelView::setVoteLabelViewWithMode(const HVPollItemListModel& option, std::int64_t total, int type) {
  pollNumber_ = option.pollItemId.value_or(boost::json::value());
  numberLab_->setText(std::to_string(tag() + 1));
  summaryLab_->setText(option.name.value_or(""));
  const auto votes = numberOf(option.totalNum);
  percentLab_->setText(HVFormatText("%@ (%@)", {std::to_string(votes), option.percent.value_or("")}));
  // The bar is the option's share of 200 points in whole-number division: 7 votes of 30 give 1400
  // / 30 = 46. A total of 0 is replaced by 1 to avoid dividing by zero. The cap of w() - 80 leaves
  // room for the counts after the bar, and the next line keeps a very narrow view from getting a
  // negative width.
  const double width = std::min<double>(static_cast<double>(votes * 200 / (total > 0 ? total : 1)), w() - 80);
  subImg_->setW(std::max(0.0, width));
  // The counts start where the bar ends: a bar of 46 puts them at 5 + 46 = 51.
  percentLab_->setX(subImg_->x() + subImg_->w());
  // An unknown type updates the texts but leaves visibility and positions alone.
  if (type < Voting || type > ResultsShown) return;
  button_->setHidden(type != Voting);
  subImg_->setHidden(type != ResultsShown);
  percentLab_->setHidden(type != ResultsShown);
  // While voting, number and text move right to clear the 25 point check button at the left edge.
  numberLab_->setX(type == Voting ? 30 : 5);
  summaryLab_->setX(type == Voting ? 45 : 20);
}

// The button's selected state is the sole record of the tick inside the line. Unticking sends an
// empty JSON string, the same value the cell uses for an option not chosen.
void voteLabelView::doSelectVote() {
  const bool ticked = !button_->isSelected();
  button_->setSelected(ticked);
  if (block_) block_(tag(), ticked ? pollNumber_ : boost::json::value(""));
}

// For four options: status 2 gives 25 * 4 + 60 = 160, which fits the title, the lines and the 30
// point button with 5 to spare. Otherwise visible results give 50 * 4 + 25 = 225, a second 25
// points per line for the bar, and hidden ones give 125.
HVMainTopicVoteCell::Layout HVMainTopicVoteCell::layoutFor(const HVMainTopicVoteInfo& poll) {
  const auto n = static_cast<double>(poll.pollItemList.size());
  const auto status = numberOf(poll.pollStatus);
  const bool results = status == 1 || status == 3 || status == 4;
  const bool visible = poll.isVisible && booleanOf(&*poll.isVisible);
  const double height = status == 2 ? 25 * n + 60 : (visible ? 50 * n + 25 : 25 * n + 25);
  const double lineHeight = results && visible ? 50 : 25;
  const int lineType =
      !results ? voteLabelView::Voting : (visible ? voteLabelView::ResultsShown : voteLabelView::ResultsHidden);
  // The title and button frames include x0, but the options' box starts at 0 because each line
  // adds the origin itself; adding it here too would shift the lines twice.
  const double x0 = poll.frameOrigin.x, w = topicScreenWidth();
  return {height, results, lineHeight, lineType, {x0, 0, w, 25}, {0, 25, w, n * lineHeight}, {x0, 25 * n + 25, 60, 30}};
}

HVMainTopicVoteCell::HVMainTopicVoteCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  makeWhiteRow(*this);
  titleLab_ = getLabelWithRect(ui::Rect(0, 0, topicScreenWidth(), 25), contentColor(), ui::Font::systemFont(14));
  addSubview(titleLab_);
  voteCellView_ = new ui::View(ui::Rect(0, 25, topicScreenWidth(), 0));
  addSubview(voteCellView_);
  // The image lies behind the vote button and is a separate view, so the two must be given the
  // same frame and visibility.
  buttonBG_ = new ui::ImageView(ui::Rect(0, 0, 60, 30));
  buttonBG_->setImage(ui::Image::named("fr_forum_personal_set_icon1_n.png"));
  buttonBG_->setHighlightedImage(ui::Image::named("fr_forum_personal_set_icon1_h.png"));
  addSubview(buttonBG_);
  ticketButton_ = new ui::Button(ui::Rect(0, 0, 60, 30));
  ticketButton_->setTitle(HVLocalizedString("HV_Topic_Cell_Vote"));
  ticketButton_->setTitleColor(skinColor("fr_forum_text1_normal_color"));
  ticketButton_->titleLabel()->setFont(ui::Font::systemFont(14));
  ticketButton_->addAction([this](ui::Control&) { doVoting(); }, ui::TouchUpInside);
  addSubview(ticketButton_);
}

void HVMainTopicVoteCell::setVoteCellWithItem(std::shared_ptr<HVMainTopicVoteInfo> poll) {
  voteItem_ = std::move(poll);
  if (!voteItem_) return;
  const auto& model = *voteItem_;
  const Layout layout = layoutFor(model);
  setH(layout.height);
  titleLab_->setFrame(layout.title);
  titleLab_->setText(HVLocalizedFormat("HV_Topic_Cell_Vote_More", {std::to_string(numberOf(model.type))}));
  // Old lines leave the view at once but are destroyed later by the event loop, so a filling
  // started from a line's own handler doesn't delete that line while it runs.
  for (auto* old : voteCellView_->subviews()) {
    old->removeFromSuperview();
    old->deleteLater();
  }
  voteCellView_->setFrame(layout.options);
  buttonBG_->setHidden(layout.results);
  ticketButton_->setHidden(layout.results);
  buttonBG_->setFrame(layout.voteButton);
  ticketButton_->setFrame(layout.voteButton);
  // A refill during a running vote must not make the button usable again.
  ticketButton_->setEnabled(!voting_ || !voting_->isRunning());
  // Ticks don't survive a refill while voting, as the new lines start unticked. When results are
  // shown the earlier selection is left in place.
  if (!layout.results) selectArr_.clear();
  const auto total = pollVoteSum(model);
  for (std::size_t i = 0; i < model.pollItemList.size(); ++i) {
    auto* line = new voteLabelView(
        ui::Rect(model.frameOrigin.x, static_cast<double>(i) * layout.lineHeight, model.maxW, layout.lineHeight));
    line->setTag(static_cast<int>(i));
    line->setVoteLabelViewWithMode(model.pollItemList[i], total, layout.lineType);
    voteCellView_->addSubview(line);
    if (layout.results) continue;
    // One entry is added per line, so index i in selectArr_ is the line with tag i. Skipping an
    // option here would send later ticks to the wrong entry.
    selectArr_.emplace_back("");
    line->setDidSelectVoteCellFinish([this](int index, boost::json::value id) {
      if (index >= 0 && static_cast<std::size_t>(index) < selectArr_.size())
        selectArr_[static_cast<std::size_t>(index)] = std::move(id);
    });
  }
}

// Unticked options are passed too, as empty strings, so positions still match the poll's options.
// A tap during a running vote is ignored.
void HVMainTopicVoteCell::doVoting() {
  if (!voteItem_ || (voting_ && voting_->isRunning())) return;
  voting_ = HVTopicDetailFunctionHelper::doVoteInfoWithBoardId(std::string(), voteItem_->topicId, selectArr_, voteItem_,
                                                               this, [this] { ticketButton_->setEnabled(true); });
  // Disabled just when a request came back; without one the button stays usable. The callback
  // given above enables it again.
  if (voting_) ticketButton_->setEnabled(false);
}

}  // namespace hv
