/*
 * Shows a sectioned list while keeping cells just for the rows in view. measure() turns the
 * source's counts and the delegate's heights into running offsets, placeTableViews() derives the
 * content size from them, and tile() searches them for the rows to show. Cells that leave go from
 * visible_ to pool_, where the source can dequeue them for the next row. Scrolling only tiles;
 * layout also measures again on a new width and puts existing cells back in place. While
 * updateDepth_ is above zero tile() does nothing, so a group of changes is laid out once, at its
 * end.
 */
#include "platform/TableView.h"

#include <algorithm>

#include "platform/Animation.h"

namespace ui {

namespace {
// Hiding takes effect at once, while deleteLater() waits for the event loop; without it the old
// views could still be drawn in between. Null entries stand for sections whose delegate gave no
// view.
template <class Map>
void deleteViews(Map& views) {
  for (auto& [key, view] : views) {
    if (view != nullptr) {
      view->setHidden(true);
      view->deleteLater();  // it may be the one handling the current touch
    }
  }
  views.clear();
}
}  // namespace

TableView::TableView(const Rect& frame, TableViewStyle) : ScrollView(frame) {
  setAlwaysBounceVertical(true);
  setBackgroundColor(Color::white());
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource) {
  dataSource_ = dataSource;
  // Stops tile() until the next layout pass, which then runs a full reloadData() against the new
  // source.
  loaded_ = false;
  setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
  delegate_ = delegate;
  ScrollView::setDelegate(delegate);
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
  separatorStyle_ = style;
  // Rows out of view need nothing here: buildRow() applies the current style when they are shown.
  for (const auto& [path, cell] : visible_) {
    applySeparator(*cell, path);
  }
}

void TableView::setSeparatorColor(const Color& color) {
  separatorColor_ = color;
  setSeparatorStyle(separatorStyle_);
}

void TableView::applySeparator(TableViewCell& cell, const IndexPath&) {
  cell.showSeparator(separatorStyle_ == TableViewCellSeparatorStyle::SingleLine, separatorColor_);
}

// ---- table header, footer and background

void TableView::setTableHeaderView(View* view) {
  // The table deletes the header it replaces. Passing the same view again keeps it but still lays
  // out the table, which is how a changed header height is taken up.
  if (tableHeader_ != view) {
    delete tableHeader_;
    tableHeader_ = view;
    if (view != nullptr) {
      addSubview(view);
    }
  }
  placeTableViews();
  tile();
}

void TableView::setTableFooterView(View* view) {
  if (tableFooter_ != view) {
    delete tableFooter_;
    tableFooter_ = view;
    if (view != nullptr) {
      addSubview(view);
    }
  }
  placeTableViews();
}

void TableView::setBackgroundView(View* view) {
  delete background_;
  background_ = view;
  if (view != nullptr) {
    insertSubview(view, 0);
  }
  placeTableViews();
}

double TableView::headerHeight() const { return tableHeader_ != nullptr ? tableHeader_->h() : 0; }

void TableView::placeTableViews() {
  // Section tops count from the end of the table header, so the last section's top and height give
  // the total. With a header of 50, sections of 400 and a footer of 30, the footer lies at 450 and
  // the content is 480 high.
  const double sections = sections_.empty() ? 0 : sections_.back().top + sections_.back().height();
  if (tableHeader_ != nullptr) {
    tableHeader_->setFrame({0, 0, w(), tableHeader_->h()});
  }
  const double footer = tableFooter_ != nullptr ? tableFooter_->h() : 0;
  if (tableFooter_ != nullptr) {
    tableFooter_->setFrame({0, headerHeight() + sections, w(), footer});
  }
  if (background_ != nullptr) {
    background_->setFrame(bounds());  // stays put while the rows scroll
    sendSubviewToBack(background_);
  }
  setContentSize({w(), headerHeight() + sections + footer});
}

// ---- measuring

void TableView::measure() {
  sections_.clear();
  // Remembered so that layoutSubviews() can tell when the heights were asked for at another width.
  measuredWidth_ = w();
  if (dataSource_ == nullptr) {
    return;
  }
  const int count = std::max(0, dataSource_->numberOfSectionsInTableView(*this));
  double top = 0;
  for (int s = 0; s < count; ++s) {
    Section section;
    section.top = top;
    section.headerHeight =
        delegate_ != nullptr ? delegate_->heightForHeaderInSection(*this, s).value_or(sectionHeaderHeight_)
                             : sectionHeaderHeight_;
    const int rows = std::max(0, dataSource_->numberOfRowsInSection(*this, s));
    // rowTops holds one entry more than there are rows: heights 44 and 60 give 0, 44, 104. Row r
    // spans entries r to r + 1, and the last entry is the height of all rows, so an empty section
    // still has its single 0.
    section.rowTops.assign(1, 0.0);
    section.rowTops.reserve(static_cast<std::size_t>(rows) + 1);
    // Left empty when no estimate is in use; measureRowsInView() skips such sections and
    // reloadRowsAtIndexPaths() takes their heights as real.
    if (estimatedRowHeight_ > 0) section.estimated.assign(static_cast<std::size_t>(rows), true);
    for (int r = 0; r < rows; ++r) {
      // With an estimate the delegate is not asked about any row here, which keeps loading a long
      // list cheap; the real heights are asked for as rows come into view.
      const double height = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : askedHeight({s, r});
      section.rowTops.push_back(section.rowTops.back() + height);
    }
    section.footerHeight =
        delegate_ != nullptr ? delegate_->heightForFooterInSection(*this, s).value_or(sectionFooterHeight_)
                             : sectionFooterHeight_;
    top += section.height();
    sections_.push_back(std::move(section));
  }
}

double TableView::askedHeight(const IndexPath& path) {
  const double height =
      delegate_ != nullptr ? delegate_->heightForRowAtIndexPath(*this, path).value_or(rowHeight_) : rowHeight_;
  // A negative height would make rowTops descend, and the binary searches over it need ascending
  // values.
  return std::max(0.0, height);
}

// Changes one row and shifts what follows instead of measuring everything again. With tops 0, 44,
// 88, 132, giving row 1 a height of 60 is a change of 16: the tops become 0, 44, 104, 148 and each
// later section moves down by 16. The path must name an existing row.
void TableView::setHeight(const IndexPath& path, double height) {
  auto& section = sections_[static_cast<std::size_t>(path.section)];
  auto& tops = section.rowTops;
  const auto r = static_cast<std::size_t>(path.row);
  const double change = height - (tops[r + 1] - tops[r]);
  // Cleared even when the real height equals the estimate, or the row would be asked about again
  // on every pass.
  if (r < section.estimated.size()) section.estimated[r] = false;
  if (change == 0) return;
  for (auto i = r + 1; i < tops.size(); ++i) tops[i] += change;
  for (auto i = static_cast<std::size_t>(path.section) + 1; i < sections_.size(); ++i) sections_[i].top += change;
}

// Replaces estimates by real heights for the rows that meet the view, and returns whether any row
// was asked about, so that tile() knows to place things again.
bool TableView::measureRowsInView() {
  bool changed = false;
  const double top = contentOffset().y;
  const double bottom = top + h();
  // Top down: a row measured moves only the rows after it, so the walk sees each row where it now lies.
  for (int s = 0; s < numberOfSections(); ++s) {
    auto& section = sections_[static_cast<std::size_t>(s)];
    if (section.estimated.empty()) continue;
    const double start = rowsStart(s);
    if (start >= bottom) break;
    const auto& tops = section.rowTops;
    // Finds the row under the view's top edge: with tops 0, 44, 88 and the edge 50 into the rows,
    // upper_bound gives 2 and the row is 1. The maximum covers a section that starts below the
    // edge. For a section wholly above, the result is the row count and the loop does not run.
    auto r = static_cast<std::size_t>(std::max<std::ptrdiff_t>(
        0, std::upper_bound(tops.begin(), tops.end(), top - start) - tops.begin() - 1));
    // The tops are read again after each setHeight(), so rows shorter than their estimate let
    // further rows into view, and those are measured in the same pass.
    for (; r + 1 < tops.size() && start + tops[r] < bottom; ++r) {
      if (!section.estimated[r]) continue;
      setHeight({s, static_cast<int>(r)}, askedHeight({s, static_cast<int>(r)}));
      changed = true;
    }
  }
  return changed;
}

int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) {
    return 0;
  }
  // One less than the entries, because the last one marks the end of the rows.
  return static_cast<int>(sections_[static_cast<std::size_t>(section)].rowTops.size()) - 1;
}

double TableView::rowsStart(int section) const {
  const Section& s = sections_[static_cast<std::size_t>(section)];
  return headerHeight() + s.top + s.headerHeight;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& path) const {
  if (path.row < 0 || path.row >= numberOfRowsInSection(path.section)) {
    return {};
  }
  const auto& tops = sections_[static_cast<std::size_t>(path.section)].rowTops;
  const auto r = static_cast<std::size_t>(path.row);
  return {0, rowsStart(path.section) + tops[r], w(), tops[r + 1] - tops[r]};
}

Rect TableView::rectForHeaderInSection(int section) const {
  if (section < 0 || section >= numberOfSections()) {
    return {};
  }
  const Section& s = sections_[static_cast<std::size_t>(section)];
  return {0, headerHeight() + s.top, w(), s.headerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
  const double y = point.y - headerHeight();
  // Finds the last section starting at or above the point, by stepping back from the first one
  // that starts below it. A point in the table header, or a table without sections, ends at
  // begin().
  auto section = std::upper_bound(sections_.begin(), sections_.end(), y,
                                  [](double value, const Section& s) { return value < s.top; });
  if (section == sections_.begin()) {
    return std::nullopt;
  }
  --section;
  // Negative inside the section's header; at or past the last top it lies in the footer or below
  // the content. Neither is a row.
  const double inRows = y - section->top - section->headerHeight;
  const auto& tops = section->rowTops;
  if (inRows < 0 || inRows >= tops.back()) {
    return std::nullopt;
  }
  // A row of no height cannot be hit: with tops 0, 44, 44, 88 a point at 44 gives row 2, not the
  // empty row 1.
  const auto row = std::upper_bound(tops.begin(), tops.end(), inRows) - tops.begin() - 1;
  return IndexPath{static_cast<int>(section - sections_.begin()), static_cast<int>(row)};
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
  for (const auto& [path, visible] : visible_) {
    if (visible == cell) {
      return path;
    }
  }
  return std::nullopt;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& path) const {
  const auto it = visible_.find(path);
  return it != visible_.end() ? it->second : nullptr;
}

std::vector<TableViewCell*> TableView::visibleCells() const {
  std::vector<TableViewCell*> cells;
  for (const auto& [path, cell] : visible_) {
    cells.push_back(cell);
  }
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> paths;
  for (const auto& [path, cell] : visible_) {
    paths.push_back(path);
  }
  return paths;
}

// ---- loading and tiling

void TableView::setEstimatedRowHeight(double height) {
  // Zero turns estimates off, and a negative value counts as zero. Either way the heights are
  // built afresh at the next layout.
  estimatedRowHeight_ = std::max(0.0, height);
  loaded_ = false;
  setNeedsLayout();
}

void TableView::reloadData() {
  // Set first, since tile() returns early without it. Recycling comes before tiling so that the
  // cells just taken down are in the pool when the source asks for one.
  loaded_ = true;
  recycleAll();
  deleteViews(headers_);
  deleteViews(footers_);
  selected_.reset();
  touched_.reset();
  measure();
  placeTableViews();
  tile();
  setNeedsLayout();  // subclasses place what follows the content
}

void TableView::layoutSubviews() {
  if (!loaded_) {
    reloadData();
    return;
  }
  // Measuring again also returns rows to their estimates where one is set; tile() below then asks
  // for those in view.
  if (w() != measuredWidth_) {
    measure();  // heights may depend on the width
  }
  placeTableViews();
  // tile() gives frames only to the rows it newly shows, so cells already visible are moved here.
  placeVisibleCells();
  tile();
}

void TableView::contentOffsetDidChange() {
  if (background_ != nullptr) {
    background_->setFrame(bounds());
  }
  tile();
}

void TableView::tile() {
  if (!loaded_ || updateDepth_ > 0) {
    return;
  }
  // Real heights move the rows below them, so the content size and the cells already shown are
  // brought up to date before the search for wanted rows.
  if (estimatedRowHeight_ > 0 && measureRowsInView()) {
    ++updateDepth_;  // the new content size must not tile again from inside
    placeTableViews();
    --updateDepth_;
    placeVisibleCells();
  }
  const double top = contentOffset().y;
  const double bottom = top + h();
  std::vector<IndexPath> wanted;
  const double base = headerHeight();
  // The first section whose end lies below the view's top edge; the ones before it are passed over
  // without a look at their rows.
  auto first = std::upper_bound(sections_.begin(), sections_.end(), top - base,
                                [](double value, const Section& s) { return value < s.top + s.height(); });
  for (auto section = first; section != sections_.end() && base + section->top < bottom; ++section) {
    const int s = static_cast<int>(section - sections_.begin());
    const double start = rowsStart(s);
    const auto& tops = section->rowTops;
    const auto rows = tops.size() - 1;
    // lower_bound keeps rows of no height that lie right on the edge. With tops 0, 44, 44, 88 and
    // the edge at 44 the walk starts at row 0, which the test below drops, and then takes the
    // empty row 1 and row 2. Starting from upper_bound would miss row 1.
    auto r = static_cast<std::size_t>(std::max<std::ptrdiff_t>(
        0, std::lower_bound(tops.begin(), tops.end(), top - start) - tops.begin() - 1));
    for (; r < rows && start + tops[r] < bottom; ++r) {
      const bool empty = tops[r + 1] == tops[r];
      if (start + tops[r + 1] > top || (empty && start + tops[r] >= top)) {
        wanted.push_back({s, static_cast<int>(r)});
      }
    }
  }
  // Gathered first because recycle() erases from visible_, which would break a loop over it. The
  // binary search works because wanted was filled in section and row order.
  std::vector<std::pair<IndexPath, TableViewCell*>> gone;
  for (const auto& entry : visible_) {
    if (!std::binary_search(wanted.begin(), wanted.end(), entry.first)) {
      gone.push_back(entry);
    }
  }
  // Recycled before new rows are shown, so a scroll can reuse the cells it pushed out.
  for (const auto& [path, cell] : gone) {
    recycle(path, cell);
  }
  for (const auto& path : wanted) {
    if (!visible_.contains(path)) {
      showRow(path);
    }
  }
  tileSectionViews(top, bottom);
}

// Rows lie where the list puts them, whatever animation block is open around the scroll or resize that tiles
// them: a reused cell placed inside one slid in from the row it last showed, leaving its own row blank meanwhile.
void TableView::placeVisibleCells() {
  Animation::performWithoutAnimation([this] {
    for (const auto& [path, cell] : visible_) {
      cell->setFrame(rectForRowAtIndexPath(path));
    }
  });
}

// Filled by its source and placed at once, for the same reason.
void TableView::showRow(const IndexPath& path) {
  Animation::performWithoutAnimation([&] { buildRow(path); });
}

void TableView::buildRow(const IndexPath& path) {
  TableViewCell* cell = dataSource_->cellForRowAtIndexPath(*this, path);
  if (cell == nullptr) {
    cell = new TableViewCell();  // a blank row keeps the list usable when a source has nothing to show
  }
  // A cell from the pool is still a subview, merely hidden, so just cells new to this table are
  // added.
  if (cell->superview() != this) {
    addSubview(cell);
  }
  cell->setFrame(rectForRowAtIndexPath(path));
  cell->setHidden(false);
  // The selection is kept by path and not in the cell, so a reused cell takes on the state of its
  // new row, and a selected row scrolled away and back is marked again.
  cell->setSelected(selected_ == path, false);
  applySeparator(*cell, path);
  applyEditing(*cell, path);
  // Entered before the delegate is told, so the delegate can already find the cell by its path.
  visible_[path] = cell;
  if (delegate_ != nullptr) {
    delegate_->willDisplayCell(*this, *cell, path);
  }
}

// The path must not refer to a key inside visible_: that entry is erased first and the path is
// used after it. Callers therefore walk copies.
void TableView::recycle(const IndexPath& path, TableViewCell* cell) {
  visible_.erase(path);
  if (delegate_ != nullptr) {
    delegate_->didEndDisplayingCell(*this, *cell, path);
  }
  cell->setHidden(true);
  cell->setHighlighted(false, false);
  // Without an identifier the cell could never be dequeued, so it is deleted, though only once the
  // event loop runs. The others stay as hidden subviews in the pool.
  if (cell->reuseIdentifier().empty()) {
    cell->deleteLater();
  } else {
    pool_[cell->reuseIdentifier()].push_back(cell);
  }
}

void TableView::recycleAll() {
  const auto all = visible_;
  for (const auto& [path, cell] : all) {
    recycle(path, cell);
  }
}

// Hands out the cell recycled last and takes it off the pool, so it cannot be given to two rows.
// With none waiting it returns null.
TableViewCell* TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto it = pool_.find(identifier);
  if (it == pool_.end() || it->second.empty()) {
    return nullptr;
  }
  TableViewCell* cell = it->second.back();
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

void TableView::tileSectionViews(double top, double bottom) {
  const double pinnedTop = top + contentInset().top;
  // False also for a section number that no longer exists, so views left over after the list
  // shrank are removed below.
  auto inView = [&](int section) {
    if (section >= numberOfSections()) {
      return false;
    }
    const Section& s = sections_[static_cast<std::size_t>(section)];
    const double start = headerHeight() + s.top;
    return start < bottom && start + s.height() > top;
  };
  for (auto* views : {&headers_, &footers_}) {
    for (auto it = views->begin(); it != views->end();) {
      if (inView(it->first)) {
        ++it;
        continue;
      }
      if (View* view = it->second) {
        view->setHidden(true);
        view->deleteLater();
      }
      it = views->erase(it);
    }
  }
  const double base = headerHeight();
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    const double start = base + s.top;
    const double end = start + s.height();
    if (start >= bottom || end <= top) {
      continue;
    }
    const int section = static_cast<int>(i);
    // For a section from 100 to 400 with a header of 28, a pinned top of 50 puts the header at
    // 100, 250 leaves it at 250, and 390 gives 372, where the header ends with its section.
    if (s.headerHeight > 0) {
      // Plain tables pin a section's header at the top until the section's end pushes it away.
      const double y = std::clamp(pinnedTop, start, std::max(start, end - s.headerHeight));
      placeSectionView(headers_, section, true, y, s.headerHeight);
    }
    if (s.footerHeight > 0) {
      placeSectionView(footers_, section, false, end - s.footerHeight, s.footerHeight);
    }
  }
}

void TableView::placeSectionView(std::map<int, View*>& views, int section, bool header, double top, double height) {
  auto it = views.find(section);
  if (it == views.end()) {
    View* view = nullptr;
    if (delegate_ != nullptr) {
      view = header ? delegate_->viewForHeaderInSection(*this, section)
                    : delegate_->viewForFooterInSection(*this, section);
    }
    if (view != nullptr) {
      addSubview(view);
    }
    // A null answer is stored as well, so the delegate is asked once while the section stays in
    // view and not at every scroll step.
    it = views.emplace(section, view).first;
  }
  if (View* view = it->second) {
    view->setFrame({0, top, w(), height});
    // Repeated on each pass because cells added since then would otherwise lie over a pinned
    // header.
    bringSubviewToFront(view);
  }
}

// ---- updates

void TableView::beginUpdates() { ++updateDepth_; }

// Calls may nest, and only the outermost end lays out. An end without a begin is ignored.
void TableView::endUpdates() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) {
    placeTableViews();
    placeVisibleCells();
    tile();
  }
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  beginUpdates();
  for (const auto& path : paths) {
    if (path.row < 0 || path.row >= numberOfRowsInSection(path.section)) continue;
    const auto& estimated = sections_[static_cast<std::size_t>(path.section)].estimated;
    const auto r = static_cast<std::size_t>(path.row);
    // A row still on its estimate is left alone; it is measured when it comes into view. All
    // heights are settled before any cell is rebuilt, so showRow() takes its frame from the new
    // values.
    if (r >= estimated.size() || !estimated[r]) setHeight(path, askedHeight(path));
  }
  for (const auto& path : paths) {
    if (TableViewCell* cell = cellForRowAtIndexPath(path)) {
      recycle(path, cell);
      showRow(path);
    }
  }
  endUpdates();
}

// Carries visible cells and the selection over to new paths without asking the source for them
// again; a path mapped to nothing is recycled, or deselected. The result is built in a separate
// map because old and new paths overlap: row 3 moving to 4 would overwrite the cell still waiting
// there.
void TableView::remapVisible(const std::function<std::optional<IndexPath>(const IndexPath&)>& map) {
  std::map<IndexPath, TableViewCell*> moved;
  const auto all = visible_;
  for (const auto& [path, cell] : all) {
    if (auto to = map(path)) {
      moved[*to] = cell;
    } else {
      recycle(path, cell);
    }
  }
  visible_ = std::move(moved);
  if (selected_) {
    selected_ = map(*selected_);
  }
}

// The paths are positions after the insertion. Inserting at 1 and 3 moves old row 1 to 2 and old
// row 2 to 4, which needs the sorted order. The source must already hold the new rows, as
// measure() asks it for its counts here.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  auto inserted = paths;
  std::sort(inserted.begin(), inserted.end());
  beginUpdates();
  remapVisible([&](const IndexPath& path) -> std::optional<IndexPath> {
    IndexPath to = path;
    for (const auto& added : inserted) {  // ascending: each earlier insertion pushes the row down by one
      if (added.section == to.section && added.row <= to.row) {
        ++to.row;
      }
    }
    return to;
  });
  measure();
  endUpdates();
}

// The paths are positions before the deletion, unlike those for inserting: deleting 1 and 3 moves
// old row 4 to 2. The source must have dropped the rows already, since measure() reads the new
// counts.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
  beginUpdates();
  remapVisible([&](const IndexPath& path) -> std::optional<IndexPath> {
    if (std::find(paths.begin(), paths.end(), path) != paths.end()) {
      return std::nullopt;
    }
    const auto before = std::count_if(paths.begin(), paths.end(), [&](const IndexPath& gone) {
      return gone.section == path.section && gone.row < path.row;
    });
    return IndexPath{path.section, path.row - static_cast<int>(before)};
  });
  measure();
  endUpdates();
}

// ---- scrolling and selection

void TableView::scrollToRowAtIndexPath(const IndexPath& path, TableViewScrollPosition position, bool animated) {
  const Rect row = rectForRowAtIndexPath(path);
  const EdgeInsets inset = contentInset();
  // The height left between the insets. With a height of 480, a top inset of 64 and a row from
  // 1000 to 1044 it is 416, and the offset becomes 936 for Top, 750 for Middle and 564 for Bottom.
  // Rows not yet measured count with their estimates.
  const double visible = h() - inset.top - inset.bottom;
  const double y = contentOffset().y;
  double target = y;
  switch (position) {
    case TableViewScrollPosition::Top: target = row.y() - inset.top; break;
    case TableViewScrollPosition::Middle: target = row.midY() - inset.top - visible / 2; break;
    case TableViewScrollPosition::Bottom: target = row.maxY() - inset.top - visible; break;
    // Moves the shortest way that brings the row in, and not at all when it already lies between
    // the insets.
    case TableViewScrollPosition::None:
      if (row.y() < y + inset.top) {
        target = row.y() - inset.top;
      } else if (row.maxY() > y + inset.top + visible) {
        target = row.maxY() - inset.top - visible;
      }
      break;
  }
  target = std::clamp(target, minimumContentOffset().y, maximumContentOffset().y);
  setContentOffset({contentOffset().x, target}, animated);
}

void TableView::selectRowAtIndexPath(const IndexPath& path, bool animated, TableViewScrollPosition position) {
  if (selected_ && *selected_ != path) {
    deselectRowAtIndexPath(*selected_, animated);
  }
  // Kept even when the row has no cell; buildRow() marks it when it comes into view. The delegate
  // is not told of a selection made here, only of one made by touch.
  selected_ = path;
  if (TableViewCell* cell = cellForRowAtIndexPath(path)) {
    cell->setSelected(true, animated);
  }
  if (position != TableViewScrollPosition::None) {
    scrollToRowAtIndexPath(path, position, animated);
  }
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
  if (selected_ != path) {
    return;
  }
  selected_.reset();
  if (TableViewCell* cell = cellForRowAtIndexPath(path)) {
    cell->setSelected(false, animated);
  }
}

void TableView::setEditing(bool editing, bool) {
  editing_ = editing;
  for (const auto& [path, cell] : visible_) {
    applyEditing(*cell, path);
  }
}

void TableView::applyEditing(TableViewCell& cell, const IndexPath& path) {
  const bool deletable = editing_ && dataSource_->canEditRowAtIndexPath(*this, path) &&
                         (delegate_ == nullptr || delegate_->editingStyleForRowAtIndexPath(*this, path) ==
                                                      TableViewCellEditingStyle::Delete);
  // The handler looks up the row when it runs, because inserted or deleted rows may have moved the
  // cell to another path by then. A deleted or recycled cell yields no path and nothing is
  // committed.
  QPointer<TableViewCell> row(&cell);
  cell.setEditing(deletable, [this, row] {
    if (const auto at = row ? indexPathForCell(row) : std::nullopt) {
      dataSource_->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *at);
    }
  });
}

void TableView::touchesBegan(const Touch& touch) {
  touched_.reset();
  if (!allowsSelection_ || editing_) {
    return;
  }
  const auto path = indexPathForRowAtPoint(touch.locationInView(this));
  TableViewCell* cell = path ? cellForRowAtIndexPath(*path) : nullptr;
  if (cell == nullptr) {
    return;
  }
  touched_ = path;
  cell->setHighlighted(true, false);
  if (delegate_ != nullptr) {
    delegate_->didHighlightRowAtIndexPath(*this, *path);
  }
}

void TableView::touchesMoved(const Touch&) {}

void TableView::touchesEnded(const Touch&) { finishTouch(true); }

void TableView::touchesCancelled(const Touch&) { finishTouch(false); }

void TableView::finishTouch(bool select) {
  if (!touched_) {
    return;
  }
  // Cleared before the delegate is called, so a touch is finished once even if a callback leads
  // back here.
  const IndexPath path = *std::exchange(touched_, std::nullopt);
  TableViewCell* cell = cellForRowAtIndexPath(path);
  if (cell != nullptr) {
    cell->setHighlighted(false, false);
  }
  if (delegate_ != nullptr) {
    delegate_->didUnhighlightRowAtIndexPath(*this, path);
  }
  // A row that has no cell by the end of the touch is not selected, though the delegate has still
  // been told that its highlight ended.
  if (!select || cell == nullptr) {
    return;
  }
  if (selected_ && *selected_ != path) {
    // A copy, because deselecting resets selected_ and the path is needed for the delegate
    // afterwards. A tap on the row already selected skips this part but still reports a selection.
    const IndexPath old = *selected_;
    deselectRowAtIndexPath(old, false);
    if (delegate_ != nullptr) {
      delegate_->didDeselectRowAtIndexPath(*this, old);
    }
  }
  selected_ = path;
  cell->setSelected(true, false);
  if (delegate_ != nullptr) {
    delegate_->didSelectRowAtIndexPath(*this, path);
  }
}

}  // namespace ui
