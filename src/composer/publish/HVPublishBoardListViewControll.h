#pragma once
// The board picker: the boards a quick post offers, or the site's whole list by category. A tapped board also
// settles the topic kind: the one non-poll entry of its new-topic panel, or the member's pick among several.
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVBoardListModel.h"
#include "api/HVExtParamsFastpostForumModel.h"
#include "core/HVOwner.h"
#include "framework/HVBaseViewController.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"

namespace hv {

struct SelectedModle {
  std::string title;
  std::optional<std::string> ID;  // the panel entry's "actionId"
  std::string type;
};

// One row of the kind popup.
class SelectedView : public ui::Button {
  Q_OBJECT

 public:
  explicit SelectedView(const ui::Rect& frame) : ui::Button(frame) {}
  void loadaWithItem(const SelectedModle& item);
  const SelectedModle& item() const { return item_; }

 private:
  SelectedModle item_;
};

// The kind popup: a dimmed backdrop (a tap removes the popup) under a panel of kinds.
class SelectedTopIdView : public ui::View {
  Q_OBJECT

 public:
  using Picked = std::function<void(const SelectedView&)>;
  SelectedTopIdView(const ui::Rect& frame, Picked picked);
  void loadSlectedViewArray(const std::vector<SelectedModle>& items);
  ui::ImageView* panel() const { return panel_; }
  const std::vector<SelectedView*>& rows() const { return rows_; }

 private:
  Picked picked_;
  ui::ImageView* panel_ = nullptr;
  std::vector<SelectedView*> rows_;
};

class HVPublishBoardListViewControllDelegate {
 public:
  virtual ~HVPublishBoardListViewControllDelegate() = default;
  virtual void didSelectorBoardId(const std::string& boardId, const std::string& titleName,
                                  const std::optional<std::string>& kindId) = 0;
};

class HVPublishBoardListViewControll : public HVBaseViewController, public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 40;
  static constexpr double kHeaderHeight = 30;

  HVPublishBoardListViewControll(HVPublishBoardListViewControllDelegate* delegate,
                                 std::optional<std::vector<HVExtParamsFastpostForumModel>> boardList);
  void viewDidLoad() override;
  void didSelectorWithBoardId(const std::string& boardId, const std::string& title);
  void backToCome();

  ui::TableView* tableView() const { return tableView_; }
  SelectedTopIdView* kindPopup() const { return popup_; }

  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return kHeaderHeight; }
  ui::View* viewForHeaderInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

 private:
  struct Section {
    std::string name;
    std::vector<HVBoardListTableItem> boards;
  };
  bool loadCache();
  void loadTableView();
  void report(const std::optional<std::string>& kindId);

  HVPublishBoardListViewControllDelegate* delegate_;
  std::optional<std::vector<HVExtParamsFastpostForumModel>> boardList_;
  std::vector<Section> sections_;
  std::string boardID_, boardName_;
  ui::TableView* tableView_ = nullptr;
  QPointer<SelectedTopIdView> popup_;
  HVOwner owner_;
};

}  // namespace hv
