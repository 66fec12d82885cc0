#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/IndexPath.h"
#include "platform/ScrollView.h"
#include "platform/TableViewCell.h"

namespace ui {

class TableView;

enum class TableViewStyle { Plain };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { None, Automatic, Fade, Top, Bottom, Left, Right };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// Answers what the table shows. A cell returned from cellForRowAtIndexPath belongs to the table.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView&, int section) = 0;
  virtual TableViewCell* cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
  virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
  virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

// Sizes, section decorations and selection; also the table's scroll view delegate. nullopt heights fall back to
// the table's rowHeight, sectionHeaderHeight and sectionFooterHeight. Header and footer views returned belong to
// the table, which asks again each time the section comes into view.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath&) { return std::nullopt; }
  virtual std::optional<double> heightForHeaderInSection(TableView&, int) { return std::nullopt; }
  virtual std::optional<double> heightForFooterInSection(TableView&, int) { return std::nullopt; }
  virtual View* viewForHeaderInSection(TableView&, int) { return nullptr; }
  virtual View* viewForFooterInSection(TableView&, int) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
  virtual void didHighlightRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual void didUnhighlightRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
  virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
    return TableViewCellEditingStyle::Delete;
  }
};

// A plain list of sections of rows on a scroll view. Every row height is asked (on reload) before any cell is
// built, unless the table has an estimated row height: then a row counts as the estimate until it first comes into
// view, and rows never shown are never measured. Only the rows in view have cells, which go back to a pool by reuse identifier when they scroll out, so
// the cost of a frame does not depend on the number of rows. Section headers stay pinned at the top while their
// section passes.
class TableView : public ScrollView {
  Q_OBJECT

 public:
  explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
  ~TableView() override;

  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* dataSource);  // not owned
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* delegate);  // not owned

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height) { rowHeight_ = height; }
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double height);  // 0: every row is measured on reload
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle style);
  const Color& separatorColor() const { return separatorColor_; }
  void setSeparatorColor(const Color& color);

  // Owned; the header and footer views keep their height and take the table's width.
  View* tableHeaderView() const { return tableHeader_; }
  void setTableHeaderView(View* view);
  View* tableFooterView() const { return tableFooter_; }
  void setTableFooterView(View* view);
  View* backgroundView() const { return background_; }
  void setBackgroundView(View* view);  // owned; fills the visible area behind the rows

  void reloadData();
  // Asks again the heights and cells of those rows only.
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
  // Changes between these two are laid out once, at the end.
  void beginUpdates();
  void endUpdates();

  TableViewCell* dequeueReusableCellWithIdentifier(const std::string& identifier);

  int numberOfSections() const { return static_cast<int>(sections_.size()); }
  int numberOfRowsInSection(int section) const;
  Rect rectForRowAtIndexPath(const IndexPath& path) const;
  Rect rectForHeaderInSection(int section) const;
  std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
  TableViewCell* cellForRowAtIndexPath(const IndexPath& path) const;  // only rows in view have one
  std::vector<TableViewCell*> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  void scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated);

  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  void selectRowAtIndexPath(const IndexPath& path, bool animated, TableViewScrollPosition position);
  void deselectRowAtIndexPath(const IndexPath& path, bool animated);

  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated);

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;

 protected:
  void contentOffsetDidChange() override;
  void layoutSubviews() override;

 private:
  struct Section {
    double top = 0;  // from the end of the table header view
    double headerHeight = 0;
    double footerHeight = 0;
    std::vector<double> rowTops;  // from the top of the section's first row; one more entry than rows
    std::vector<bool> estimated;  // per row, while it counts as the estimate; empty when all are measured
    double height() const { return headerHeight + rowTops.back() + footerHeight; }
  };

  void measure();
  double askedHeight(const IndexPath& path);
  // Sets one row's height, moving the rows and sections after it.
  void setHeight(const IndexPath& path, double height);
  // Measures the estimated rows in view; answers whether any was.
  bool measureRowsInView();
  double headerHeight() const;
  double rowsStart(int section) const;
  void tile();
  void placeVisibleCells();
  void showRow(const IndexPath& path);
  void buildRow(const IndexPath& path);
  void recycle(const IndexPath& path, TableViewCell* cell);
  void recycleAll();
  void tileSectionViews(double top, double bottom);
  void placeSectionView(std::map<int, View*>& views, int section, bool header, double top, double bottom);
  void placeTableViews();
  void remapVisible(const std::function<std::optional<IndexPath>(const IndexPath&)>& map);
  void applySeparator(TableViewCell& cell, const IndexPath& path);
  void applyEditing(TableViewCell& cell, const IndexPath& path);
  void finishTouch(bool select);

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  double rowHeight_ = TableViewCell::kDefaultHeight;
  double estimatedRowHeight_ = 0;
  double sectionHeaderHeight_ = 0;
  double sectionFooterHeight_ = 0;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  Color separatorColor_ = Color::fromWhite(0.78);
  View* tableHeader_ = nullptr;
  View* tableFooter_ = nullptr;
  View* background_ = nullptr;

  std::vector<Section> sections_;
  std::map<IndexPath, TableViewCell*> visible_;
  std::map<std::string, std::vector<TableViewCell*>> pool_;
  std::map<int, View*> headers_;
  std::map<int, View*> footers_;
  bool loaded_ = false;
  int updateDepth_ = 0;
  double measuredWidth_ = -1;

  bool allowsSelection_ = true;
  std::optional<IndexPath> selected_;
  std::optional<IndexPath> touched_;
  bool editing_ = false;
};

}  // namespace ui
