/*
 * Keeps one loaded model and one chosen index, from which both tables are filled through the data
 * source and delegate callbacks. The component is the delegate of its tab cells, board cells,
 * followed pane and indicator, so their taps and retries end in its methods. Anything that changes
 * the model or the index has to reload the tables afterwards, since they hold no board data of
 * their own.
 */
#pragma once
// The site's board categories as a column of tabs on the left, headed by the member's followed boards; the
// chosen tab's boards, each with a follow button, on the right.
#include <memory>
#include <string>
#include <vector>

#include "api/HVBoardListModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/TableView.h"
#include "topics/boards/HVAttentionTableView.h"
#include "widgets/HVIndicatorView.h"

namespace hv {

class HVBoardListSplitService;

// Receives the row number of a tapped tab, which is an index into the list made by categories().
class HVBoardListSplitLeftCellDelegate {
 public:
  virtual ~HVBoardListSplitLeftCellDelegate() = default;
  virtual void buttonClickTopicListCategoryWithIndex(int index) = 0;
};

// One category tab. It must be filled with setValuesWithCellItemTitle before its tap means
// anything, since that call stores the row to report.
class HVBoardListSplitLeftCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVBoardListSplitLeftCell(const std::string& reuseIdentifier);
  static double getBoardListOneCellHight() { return 54; }
  void setValuesWithCellItemTitle(const std::string& title, int index, int currentIndex);
  void setDelegate(HVBoardListSplitLeftCellDelegate* delegate) { delegate_ = delegate; }
  void buttonClickUp();
  // Left empty so that a touch does not change the look, which depends only on the chosen index.
  void setHighlighted(bool, bool) override {}
  ui::Label* titleLabel() const { return titleLabel_; }
  // Reads the white background's visibility, which the fill sets for the chosen tab alone.
  bool joinsRightArea() const { return !bgView_->isHidden(); }

 private:
  ui::Label* titleLabel_;
  ui::View* wireY_;
  ui::View* bgView_;
  int rowIndex_ = 0;
  HVBoardListSplitLeftCellDelegate* delegate_ = nullptr;
};

class HVBoardListSplitComponentView : public HVBaseComponentView,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public HVBoardListTableViewCellDelegate,
                                      public HVBoardListSplitLeftCellDelegate,
                                      public HVAttentionTableViewDelegate,
                                      public HVIndicatorViewDelegate {
  Q_OBJECT

 public:
  // Stands in sectionIndex_ for the followed entry, which is the table's header and not a row. It
  // shares the number range of the category tabs, so it must stay above the highest real index.
  static constexpr int kFollowedTab = 220;

  explicit HVBoardListSplitComponentView(const ui::Rect& frame = {});
  ~HVBoardListSplitComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  // One load of the categories, and a restart of the pane.
  void loadDete();
  // The header's tap takes the same path as a category tab, with the reserved index.
  void buttonClickUp() { buttonClickTopicListCategoryWithIndex(kFollowedTab); }

  int sectionIndex() const { return sectionIndex_; }
  // The reference is good only until the next answer replaces the model.
  const HVBoardListModel& dataModel() const { return *dataModel_; }
  ui::TableView* leftTableView() const { return leftTableView_; }
  ui::TableView* rightTableView() const { return rightTableView_; }
  HVAttentionTableView* attentionTableView() const { return attentionTableView_; }
  HVIndicatorView* indicatorView() const { return indicatorView_; }
  ui::Label* headerLabel() const { return headerLabel_; }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  void buttonClickTopicListCategoryWithIndex(int index) override;
  void buttonClickGotoTopicListWithBoardListTableItem(const HVBoardListTableItem& item) override;
  void buttonClickChangeAttentionWithBoardListItem(const HVBoardListTableItem& item) override;
  void attentionTableViewClickWithBid(const std::string& boardId, bool attentionState) override;
  // Goes through the full load again, including the pane.
  void indicatorViewLoadFail() override { loadDete(); }

 private:
  std::vector<HVBoardListCategoryModel*> categories() const;
  HVBoardListCategoryModel* chosenCategory() const;
  void showFollowedEntry(bool chosen);
  void queueLoad();
  void finishLoad(std::shared_ptr<HVBoardListModel> model);

  ui::TableView* leftTableView_;
  ui::TableView* rightTableView_;
  HVAttentionTableView* attentionTableView_;
  ui::View* headerView_;
  ui::Label* headerLabel_;
  ui::View* wireY_;
  HVIndicatorView* indicatorView_;
  // Starts as an empty model, so the tables can ask for rows before the first answer.
  std::shared_ptr<HVBoardListModel> dataModel_ = std::make_shared<HVBoardListModel>();
  int sectionIndex_ = kFollowedTab;
  // Unset when the element names no board; handed to the service when that is created and to the
  // pane on each load.
  std::optional<std::string> boardId_;
  std::shared_ptr<HVBoardListSplitService> service_;  // made on the first load, touched by one load at a time
  bool loading_ = false;
  // Set when a load is asked for during a running one; finishLoad then drops the arriving answer
  // and loads again.
  bool loadPending_ = false;
  // Declared last, so it is destroyed first, before the members that the completions tied to it
  // would use.
  HVOwner owner_;
};

}  // namespace hv
