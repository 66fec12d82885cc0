#pragma once
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "api/HVMainTopicVoteInfo.h"
#include "platform/TableViewCell.h"
#include "platform/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace hv {

class HVTopicDetailFunctionHelper;

// One option line of a poll: number, text, and while voting a check button, else the bar and counts.
class voteLabelView : public ui::View {
  Q_OBJECT

 public:
  enum Type { Voting = 0, ResultsHidden = 1, ResultsShown = 2 };
  explicit voteLabelView(const ui::Rect& frame);
  // total: what bars are measured against.
  void setVoteLabelViewWithMode(const HVPollItemListModel& option, std::int64_t total, int type);
  // Told (line index, option id) when ticked and (line index, empty) when unticked.
  void setDidSelectVoteCellFinish(std::function<void(int, boost::json::value)> block) { block_ = std::move(block); }

  ui::Button* checkButton() const { return button_; }
  ui::Label* percentLabel() const { return percentLab_; }
  ui::Label* bar() const { return subImg_; }

 private:
  void doSelectVote();

  ui::Label* numberLab_;
  ui::Label* summaryLab_;
  ui::Label* subImg_;
  ui::Label* percentLab_;
  ui::Button* button_;
  boost::json::value pollNumber_;
  std::function<void(int, boost::json::value)> block_;
};

// The poll of a topic: while the member may vote, options with check buttons and a vote button; after, the
// results (with bars when the poll shows them).
class HVMainTopicVoteCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  struct Layout {
    double height;
    bool results;
    double lineHeight;
    int lineType;
    ui::Rect title, options, voteButton;
  };
  static Layout layoutFor(const HVMainTopicVoteInfo& poll);
  static double getVoteCellHightWithItem(const HVMainTopicVoteInfo& poll) { return layoutFor(poll).height; }

  explicit HVMainTopicVoteCell(const std::string& reuseIdentifier);
  void setVoteCellWithItem(std::shared_ptr<HVMainTopicVoteInfo> poll);
  ui::Button* voteButton() const { return ticketButton_; }
  const std::vector<boost::json::value>& selection() const { return selectArr_; }

 private:
  void doVoting();

  ui::ImageView* buttonBG_;
  ui::Button* ticketButton_;
  ui::Label* titleLab_;
  ui::View* voteCellView_;
  std::vector<boost::json::value> selectArr_;
  std::shared_ptr<HVMainTopicVoteInfo> voteItem_;
  std::shared_ptr<HVTopicDetailFunctionHelper> voting_;
};

// The votes the bars of a poll count against: the sum of its options' votes.
std::int64_t pollVoteSum(const HVMainTopicVoteInfo& poll);

}  // namespace hv
