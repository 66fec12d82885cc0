/*
 * Exercises the table view against a scripted source that is both its data source and its
 * delegate. A test sets the source's row counts and heights, drives the table by reload, scroll,
 * edit or touch, then compares the frames, the cells in view and the log of questions asked. The
 * log matters as much as the geometry, since it shows which rows were measured or built and which
 * were left alone. Because the table does not see the source's fields change, each test has to
 * change them first and then tell the table.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/AnimationClock.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "support/PlatformTest.h"

namespace {

using ui::IndexPath;
using ui::Rect;
using ui::TableView;
using ui::TableViewCell;
using ui::View;
namespace kit = ui::testing;

// A table source that logs what the table asks, in order.
struct Source : ui::TableViewDataSource, ui::TableViewDelegate {
  // One entry per section, holding its number of rows; the default is a single section of 100.
  std::vector<int> rows{100};
  std::vector<double> heights{50};  // by row, round and round
  double headerHeight = 0;
  std::vector<std::string> asked;
  std::vector<IndexPath> selections;
  // Counts header views built, which shows whether headers out of view were asked for too early.
  int headersMade = 0;

  int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(rows.size()); }
  int numberOfRowsInSection(TableView&, int section) override { return rows[static_cast<std::size_t>(section)]; }
  std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& p) override {
    asked.push_back("height " + std::to_string(p.section) + "." + std::to_string(p.row));
    return heights[static_cast<std::size_t>(p.row) % heights.size()];
  }
  std::optional<double> heightForHeaderInSection(TableView&, int) override { return headerHeight; }
  View* viewForHeaderInSection(TableView&, int section) override {
    ++headersMade;
    auto* label = new ui::Label();
    label->setText("section " + std::to_string(section));
    return label;
  }
  TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& p) override {
    asked.push_back("cell " + std::to_string(p.section) + "." + std::to_string(p.row));
    TableViewCell* cell = table.dequeueReusableCellWithIdentifier("Cell");
    // Nothing to reuse, so a new cell is made under the same identifier, which lets it be found by
    // this dequeue once its row has scrolled out.
    if (cell == nullptr) {
      cell = new TableViewCell("Cell");
    }
    // Set on new and reused cells alike, since a reused one still carries the text of its former
    // row.
    cell->textLabel()->setText("row " + std::to_string(p.row));
    return cell;
  }
  void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override { selections.push_back(p); }
  void commitEditingStyle(TableView& table, ui::TableViewCellEditingStyle, const IndexPath& p) override {
    // The count drops before the table is told, so that the source already describes the table as
    // it will be after the deletion.
    --rows[static_cast<std::size_t>(p.section)];
    table.deleteRowsAtIndexPaths({p}, ui::TableViewRowAnimation::Bottom);
  }

  // Counts log entries that start with the prefix. "height" takes in every height question, while
  // "cell 0.2" would also match "cell 0.20", so a single row is better checked by its whole entry.
  long count(const std::string& prefix) const {
    return std::count_if(asked.begin(), asked.end(), [&](const std::string& a) { return a.rfind(prefix, 0) == 0; });
  }
};

class TableViewTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    table->setDataSource(&source);
    table->setDelegate(&source);
  }
  std::vector<int> visibleRows() const {
    std::vector<int> rows;
    for (const auto& p : table->indexPathsForVisibleRows()) {
      rows.push_back(p.row);
    }
    return rows;
  }

  // Declared before the table so that it is destroyed after it: the table is given this object's
  // address twice and must not outlive it.
  Source source;
  std::unique_ptr<TableView> table = std::make_unique<TableView>(Rect{0, 0, 320, 480});
};

TEST_F(TableViewTest, AsksEveryHeightBeforeAnyCellAndBuildsOnlyTheRowsInView) {
  table->reloadData();
  // One section of 100 rows puts the height questions at 0 to 99 of the log, and the first cell
  // question at 100. The 480-point view holds 9.6 rows of 50 points, so ten rows are built.
  ASSERT_EQ(source.count("height"), 100);
  EXPECT_EQ(source.asked[99], "height 0.99");
  EXPECT_EQ(source.asked[100], "cell 0.0");
  EXPECT_EQ(table->contentSize().height, 5000);
  EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame(), (Rect{0, 150, 320, 50}));
}

TEST_F(TableViewTest, ReusesCellsWhileScrolling) {
  table->reloadData();
  std::set<TableViewCell*> cells;
  // Steps of 37 are shorter than a 50-point row, so no row is skipped. The largest offset is 5000
  // - 480 = 4520; the last one reached is 122 * 37 = 4514, which lies inside row 90.
  for (double y = 0; y <= 4520; y += 37) {
    table->setContentOffset({0, y});
    for (auto* cell : table->visibleCells()) {
      cells.insert(cell);
    }
  }
  // One question per row over the whole way down: a row that stays in view between two steps keeps
  // its cell and is not asked again.
  EXPECT_EQ(source.count("cell"), 100);
  // A 480-point window can touch 11 rows at once, for example rows 0 to 10 at offset 37, so the
  // limit leaves room for one spare cell.
  EXPECT_LE(cells.size(), 12u) << "rows scrolled out hand their cells to the rows scrolled in";
  EXPECT_EQ(visibleRows().front(), 90);
  EXPECT_EQ(static_cast<ui::Label*>(table->cellForRowAtIndexPath({0, 95})->textLabel())->text(), "row 95");
}

TEST_F(TableViewTest, SectionHeadersAreAskedWhenInViewAndStayPinnedWhileTheirSectionPasses) {
  source.rows = {10, 10, 10};
  source.headerHeight = 30;
  auto* banner = new View(Rect{0, 0, 100, 120});
  table->setTableHeaderView(banner);
  table->reloadData();
  EXPECT_EQ(banner->frame(), (Rect{0, 0, 320, 120}));
  // Each section is 30 + 10 * 50 = 530 points high and the banner takes 120. Section 1 therefore
  // starts at 650 and its first row, below the header, at 680.
  EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), (Rect{0, 120 + 530 + 30, 320, 50}));
  // The view ends at 480, short of section 1 at 650, so only the first header has been built.
  EXPECT_EQ(source.headersMade, 1);

  table->setContentOffset({0, 300});
  auto* header = kit::findViewWithText(table.get(), "section 0");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->y(), 300) << "pinned at the top";
  // At offset 640 only 10 points of section 0 are left. Its 30-point header must end where the
  // section ends, at 650, so it sits at 620 with its upper 20 points out of view.
  table->setContentOffset({0, 120 + 530 - 10});
  EXPECT_EQ(header->y(), 120 + 530 - 30) << "pushed up by the section's end";
  EXPECT_NE(kit::findViewWithText(table.get(), "section 1"), nullptr);
  // The point lies 75 points below the start of section 1's rows, in the second of its 50-point
  // rows.
  EXPECT_EQ(*table->indexPathForRowAtPoint({10, 120 + 530 + 30 + 75}), (IndexPath{1, 1}));
}

TEST_F(TableViewTest, APinnedHeaderReturnsToTheTopWhenThePullInsetGoes) {
  source.rows = {10, 10};
  source.headerHeight = 30;
  table->reloadData();
  table->setContentInset({60, 0, 0, 0});
  table->layoutIfNeeded();
  auto* header = kit::findViewWithText(table.get(), "section 0");
  ASSERT_NE(header, nullptr);
  // The header is held at the top of the area the inset leaves free, not at the top of the view,
  // so 60 points of inset move it from 0 to 60.
  EXPECT_EQ(header->y(), 60);
  table->setContentInset({});
  table->layoutIfNeeded();
  EXPECT_EQ(header->y(), 0) << "the header stays over its first row, not below it";
}

// A picture arriving in one row re-measures that row, not the whole page.
TEST_F(TableViewTest, ReloadingSomeRowsAsksOnlyForTheirHeightsAndCellsAndMovesTheRowsAfter) {
  table->reloadData();
  source.asked.clear();
  // The source now answers 80 for every row, so a row measured without need would show up as a
  // wrong frame or total.
  source.heights = {80};
  table->reloadRowsAtIndexPaths({{0, 2}, {0, 50}}, ui::TableViewRowAnimation::Automatic);
  EXPECT_EQ(source.count("height"), 2);
  // Row 50 is out of view: its height is asked again but no cell is built for it.
  EXPECT_EQ(source.count("cell"), 1);
  EXPECT_EQ(source.asked.back(), "cell 0.2");
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->frame(), (Rect{0, 100, 320, 80}));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame(), (Rect{0, 180, 320, 50}));
  // Two rows grew by 30 points each, so 5000 becomes 5060.
  EXPECT_EQ(table->contentSize().height, 5060);
}

// A long topic opens without measuring the replies nobody scrolled to.
TEST_F(TableViewTest, WithAnEstimatedHeightOnlyRowsComingIntoViewAreMeasured) {
  source.rows = {1000};
  source.heights = {60};
  table->setEstimatedRowHeight(40);
  table->reloadData();
  EXPECT_EQ(source.count("height"), 8) << "480 points of 60-point rows";
  EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 7})->frame(), (Rect{0, 420, 320, 60}));
  // Eight measured rows give 480 points and the other 992 count at the estimate of 40, which makes
  // 40160.
  EXPECT_EQ(table->contentSize().height, 8 * 60 + 992 * 40);

  // Offset 20000 falls exactly on row 496: 480 points measured plus 488 rows at 40. Eight more
  // rows are measured from there, and the 480 rows and more that were jumped over keep their
  // estimate.
  table->setContentOffset({0, 20000});
  EXPECT_EQ(source.count("height"), 16);
  for (const auto& path : table->indexPathsForVisibleRows()) {
    EXPECT_EQ(table->rectForRowAtIndexPath(path).height(), 60) << path.row;
  }
  EXPECT_EQ(table->contentSize().height, 16 * 60 + 984 * 40);
  source.asked.clear();
  table->reloadRowsAtIndexPaths({{0, 3}}, ui::TableViewRowAnimation::None);
  // Row 3 is far out of view by now, yet a row named in a reload is measured again, and it alone.
  EXPECT_EQ(source.count("height"), 1);
}

TEST_F(TableViewTest, InsertAndDeleteShiftTheRowsInView) {
  source.rows = {5};
  table->reloadData();
  TableViewCell* first = table->cellForRowAtIndexPath({0, 0});
  // The new count is in place before the insertion is announced: 5 rows plus the 2 inserted.
  source.rows = {7};
  table->insertRowsAtIndexPaths({{0, 0}, {0, 1}}, ui::TableViewRowAnimation::None);
  // Two 50-point rows went in above, so the old row 0 is now row 2 at y 100, still on the same
  // cell object.
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), first) << "the old first row moved down with its cell";
  EXPECT_EQ(first->y(), 100);
  EXPECT_EQ(table->contentSize().height, 350);

  source.rows = {6};
  table->deleteRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Bottom);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), first);
  EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TableViewTest, ScrollsToRowsAtEachPosition) {
  table->reloadData();
  struct Case {
    ui::TableViewScrollPosition position;
    int row;
    double offset;
  };
  // Row 20 covers 1000 to 1050 with its middle at 1025, and the view is 480 high. Row 99 starts at
  // 4950 but cannot reach the top, because the offset stops at 5000 - 480 = 4520.
  for (const Case& c : std::vector<Case>{{ui::TableViewScrollPosition::Top, 20, 1000},
                                         {ui::TableViewScrollPosition::Bottom, 20, 1050 - 480},
                                         {ui::TableViewScrollPosition::Middle, 20, 1025 - 240},
                                         {ui::TableViewScrollPosition::Top, 99, 5000 - 480}}) {
    table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
    EXPECT_EQ(table->contentOffset().y, c.offset) << c.row;
  }
  table->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, true);
  EXPECT_TRUE(ui::AnimationClock::shared().finishAnimations(2));
  EXPECT_EQ(table->contentOffset().y, 0);
}

// A panel sliding shut carries the list back to its top inside its animation block: the rows coming into view
// take cells scrolled out of rows of another height. Each cell sits at its row, laid out to it, on every frame:
// one slid in from its last row, or a content view resized with it and then left the difference, left a row blank.
TEST_F(TableViewTest, RowsComingIntoViewInsideAnAnimationBlockTakeTheirPlacesAtOnce) {
  source.heights = {50, 150};
  table->reloadData();
  // Heights alternate, so each pair of rows takes 200 points. The top shows rows 0 to 5; offset
  // 460 shows rows 5 to 9. Going back needs one cell more than is in view, along with cells
  // changing between 50 and 150 points.
  table->setContentOffset({0, 460});  // one row fewer in view than at the top
  ui::Animation::animateWithDuration(0.3, [&] { table->setContentOffset({0, 0}); });
  // Runs to 0.4 seconds, past the 0.3 of the animation, so the frames after its end are checked as
  // well.
  for (double t = 0; t < 0.4; t += ui::AnimationClock::kFrameInterval) {
    for (const auto& path : table->indexPathsForVisibleRows()) {
      const TableViewCell* cell = table->cellForRowAtIndexPath(path);
      ASSERT_EQ(cell->frame(), table->rectForRowAtIndexPath(path)) << "row " << path.row << " at " << t;
      ASSERT_EQ(cell->contentView()->frame(), cell->bounds()) << "row " << path.row << " at " << t;
    }
    kit::advanceTime(ui::AnimationClock::kFrameInterval);
  }
  EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TableViewTest, TapSelectsTheRowButADragDoesNot) {
  table->reloadData();
  kit::pumpEvents();
  // With the offset at 0, y 125 lies in the row covering 100 to 150, which is row 2.
  kit::tapAt(table.get(), {100, 125});
  ASSERT_EQ(source.selections, std::vector<IndexPath>{(IndexPath{0, 2})});
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));

  kit::drag(table.get(), {100, 300}, {100, 200}, 10, 0.5);
  // Still the one selection made by the tap: the finger moved 100 points, and the list scrolled by
  // as much instead.
  EXPECT_EQ(source.selections.size(), 1u);
  EXPECT_EQ(table->contentOffset().y, 100);
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 4})->isHighlighted());
}

TEST_F(TableViewTest, EditingModeDeletesARowThroughTheDataSource) {
  source.rows = {3};
  table->reloadData();
  // Kept to show that the row below the deleted one moves up with its own cell and is not rebuilt.
  TableViewCell* last = table->cellForRowAtIndexPath({0, 2});
  table->setEditing(true, true);
  EXPECT_TRUE(last->isEditing());
  kit::pumpEvents();
  kit::tapAt(table.get(), {300, 75});  // the delete button of the second row
  // The tap leads to commitEditingStyle, which lowers the count and has the table delete the row,
  // so rows 0 and 1 remain.
  EXPECT_EQ(visibleRows(), (std::vector<int>{0, 1}));
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), last);
  // In editing mode a tap on the delete button must not also count as selecting the row.
  EXPECT_TRUE(source.selections.empty());
  table->setEditing(false, false);
  EXPECT_FALSE(last->isEditing());
}

// A row's content view is made when first asked for, still between the backgrounds and what the row added itself.
TEST_F(TableViewTest, AContentViewAskedForLateSitsAboveTheBackgroundsAndUnderTheRowsViews) {
  TableViewCell cell("Cell");
  cell.setFrame({0, 0, 320, 60});
  auto* background = new View;
  cell.setBackgroundView(background);
  auto* own = new View(Rect{10, 10, 20, 20});
  cell.addSubview(own);
  // Counted before the first contentView() call, because that call itself adds a subview.
  const std::size_t before = cell.subviews().size();
  View* content = cell.contentView();
  EXPECT_EQ(cell.subviews().size(), before + 1);
  EXPECT_EQ(cell.contentView(), content);
  EXPECT_EQ(cell.subviews()[0], background);
  EXPECT_EQ(cell.subviews()[1], content);
  EXPECT_EQ(content->frame(), (Rect{0, 0, 320, 60}));
  // Once made, the content view follows the cell's size without being asked for again.
  cell.setH(80);
  EXPECT_EQ(content->h(), 80);
}

TEST_F(TableViewTest, APressedPlainRowTintsItsContentViewAndClearsItAfter) {
  TableViewCell cell("Cell");
  cell.setFrame({0, 0, 320, 60});
  // Taken while the cell has no content view yet; highlighting makes one to carry the tint, hence
  // one subview more.
  const std::size_t plain = cell.subviews().size();
  cell.setHighlighted(true, false);
  ASSERT_EQ(cell.subviews().size(), plain + 1);
  EXPECT_EQ(cell.contentView()->backgroundColor(), ui::Color::fromWhite(0.85));
  cell.setHighlighted(false, false);
  EXPECT_TRUE(cell.contentView()->backgroundColor().isClear());
}

}  // namespace
