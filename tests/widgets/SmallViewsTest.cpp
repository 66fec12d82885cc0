/*
 * Checks the small shared views, from the choice menu to the tab strip, by the frames, images and
 * callbacks they produce. The fixture fixes the screen at 320x568 and gives each test a root view
 * of the same size, so expected frames are plain numbers. A test usually attaches a view to the
 * root, drives it through a setter or a simulated tap, moves time on by 0.4 seconds where an
 * animation has to end, and then reads the result. Attached views made with new are not deleted by
 * the tests, while menus that were never attached are.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HVGlobal.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TextLayout.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"
#include "widgets/HVIndicatorView.h"
#include "widgets/HVRichTextView.h"
#include "widgets/HVScrollSegmentView.h"
#include "widgets/HVSelectChoiceListView.h"
#include "widgets/HVSexBtnView.h"
#include "widgets/HVSmallIconLabel.h"
#include "widgets/HVSmallLabels.h"

namespace {

namespace kit = ui::testing;
using hv::HVLocalizedString;
using hv::HVSelectChoiceListView;

class SmallViewsTest : public hvtest::PlatformTest {
 protected:
  // The screen bounds are overridden after the base set-up, and TearDown undoes the two in reverse
  // order. A menu sizes itself from these bounds, so the frames expected below hold only for a
  // 320x568 screen.
  void SetUp() override {
    PlatformTest::SetUp();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  }
  void TearDown() override {
    ui::Screen::main().resetForTesting();
    PlatformTest::TearDown();
  }
  // Labels count from 1 while rows count from 0, so the row at index 1 reads 选项2.
  static std::vector<std::string> titles(int n) {
    std::vector<std::string> all;
    for (int i = 0; i < n; ++i) all.push_back("选项" + std::to_string(i + 1));
    return all;
  }
  // Rows carry the tag 100 plus their index. The search starts at root, so it finds a row only
  // once the menu is attached, and it gives null when no view has the tag or the view is not a
  // button.
  ui::Button* row(int index) const { return dynamic_cast<ui::Button*>(root->viewWithTag(100 + index)); }

  std::unique_ptr<ui::View> root = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 568});
};

// A row is 40 points high and the bubble stops growing at maxNum rows: 7 titles with a limit of 6
// give a box of 240 around a content of 280.
TEST_F(SmallViewsTest, TheMenuScrollsFromMaxNumRowsOn) {
  struct Case {
    int titles, maxNum;
    double boxHeight;
    bool scrolls;
  };
  for (const Case c : {Case{6, 6, 240, false}, Case{7, 6, 240, true}, Case{3, 6, 120, false}}) {
    auto* menu = new HVSelectChoiceListView(ui::Rect{200, 64, 100, c.titles * 40.0}, titles(c.titles), 0, c.maxNum);
    // The menu itself covers the full screen width from the given y down to the bottom, 568 - 64 =
    // 504, so that it can catch taps beside the bubble. Only the bubble image keeps the x and
    // width passed in, and its y is relative to the menu.
    EXPECT_EQ(menu->frame(), (ui::Rect{0, 64, 320, 504})) << c.titles;
    EXPECT_EQ(menu->imageView()->frame(), (ui::Rect{200, 0, 100, c.boxHeight})) << c.titles;
    // The scroll view already exists when the titles just reach the limit, but the rows move into
    // it only when they exceed it. With 6 of 6 it is there and the last row still sits outside it.
    EXPECT_EQ(menu->scrollView() != nullptr, c.titles >= c.maxNum) << c.titles;
    // The lookup goes through the menu rather than row(), because this menu is never added to
    // root.
    auto* last = dynamic_cast<ui::Button*>(menu->viewWithTag(100 + c.titles - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->superview() == menu->scrollView(), c.scrolls) << c.titles;
    if (c.scrolls) {
      EXPECT_EQ(menu->scrollView()->contentSize().height, 280);
    }
    delete menu;
  }
}

TEST_F(SmallViewsTest, ARowTapTellsItsTitleOnceAndAnOutsideTapOnlyHides) {
  auto* menu = new HVSelectChoiceListView(ui::Rect{200, 64, 100, 120}, titles(3), 1, 6);
  root->addSubview(menu);
  std::vector<std::string> told;
  menu->setDidSelectChoiceListViewFinish([&told](const std::string& title) { told.push_back(title); });

  // The bubble spans x 200 to 300 and y 64 to 184 in the root, so this point is inside the menu
  // but outside the bubble. Hiding is animated, hence the time step before the check.
  kit::tapAt(root.get(), {100, 400});
  kit::advanceTime(0.4);
  EXPECT_TRUE(menu->isHidden());
  EXPECT_TRUE(told.empty());

  // The same call that toggles the menu brings it back after the outside tap hid it.
  menu->ChoiceViewShowChange();
  kit::advanceTime(0.4);
  ASSERT_FALSE(menu->isHidden());
  // No time passes between this tap and the checks: a row tap has to tell its title and hide the
  // menu at once.
  kit::tap(row(1));
  EXPECT_EQ(told, std::vector<std::string>{"选项2"});
  EXPECT_TRUE(menu->isHidden());

  // An empty callback replaces the recording one, so the row must test for it before calling;
  // calling an empty std::function would throw.
  menu->setDidSelectChoiceListViewFinish({});
  menu->ChoiceViewShowChange();
  kit::tap(row(2));
  EXPECT_TRUE(menu->isHidden()) << "without a callback a row only hides the menu";
}

TEST_F(SmallViewsTest, TheCurrentChoiceIsColouredAndUnknownTypesHaveNoBubble) {
  // The three numbers are the current row, the bubble type and the row limit. The shorter
  // constructor used elsewhere leaves out the current row. Type 9 has no bubble picture, whereas
  // type 0 below has one.
  auto* menu = new HVSelectChoiceListView(ui::Rect{200, 64, 100, 120}, titles(3), 1, 9, 6);
  root->addSubview(menu);
  EXPECT_TRUE(menu->imageView()->image().isNull());
  EXPECT_EQ(row(1)->titleColorForState(ui::StateNormal), ui::Color::skin("fr_forum_bubble_press_color"));
  EXPECT_EQ(row(0)->titleColorForState(ui::StateNormal), ui::Color::skin("fr_forum_bubble_normal_color"));
  EXPECT_EQ(row(0)->titleLabel()->font().pointSize(), 15);
  // With an empty icon list the count still comes from the titles, so it is 2 and not 0.
  auto* iconless = new HVSelectChoiceListView(ui::Rect{200, 64, 100, 80}, {}, titles(2), 2, 6);
  EXPECT_EQ(iconless->arrayCount(), 2);
  delete iconless;
  auto* bubbled = new HVSelectChoiceListView(ui::Rect{200, 64, 100, 120}, titles(3), 0, 6);
  EXPECT_EQ(bubbled->imageView()->image().name(), "fr_forum_personal_publish_bg");
  delete bubbled;
}

TEST_F(SmallViewsTest, TheFavouriteRowsIconFollowsItsTitleEvenInTheScrollingList) {
  const std::string add = HVLocalizedString("HV_Topic_Details_addSave");
  const std::string remove = HVLocalizedString("HV_Topic_Details_delSave");
  // Each entry holds the normal and the highlighted image name. The first row's normal name is
  // deliberately not the one expected below, since a title equal to the add or remove text
  // overrides it.
  HVSelectChoiceListView::Icons icons{{"fr_forum_ico36_n", "fr_forum_ico36_h"}, {"fr_forum_ico35_n"}};
  auto names = titles(8);
  names[0] = add;
  auto* menu = new HVSelectChoiceListView(ui::Rect{200, 64, 100, 320}, icons, names, 2, 6);
  root->addSubview(menu);
  // Only the normal image follows the title; the highlighted one stays as given in the icon list.
  EXPECT_EQ(row(0)->imageForState(ui::StateNormal).name(), "fr_forum_ico34_n");
  EXPECT_EQ(row(0)->imageForState(ui::StateHighlighted).name(), "fr_forum_ico36_h");
  EXPECT_EQ(row(1)->imageForState(ui::StateNormal).name(), "fr_forum_ico35_n");
  EXPECT_EQ(row(1)->imageForState(ui::StateHighlighted).name(), "fr_forum_ico35_n") << "a pair of one name";
  EXPECT_TRUE(row(5)->imageForState(ui::StateNormal).isNull()) << "beyond the icons";
  // Eight titles exceed the limit of 6, so this row lives in the scroll view and the tag lookups
  // have to reach it there.
  EXPECT_EQ(row(0)->superview(), menu->scrollView());

  // The method takes the view tag, not the row index: 100 is the first row and 107 the eighth.
  // Changing the title to the remove text swaps the icon as well.
  menu->changeStateWithTag(100, remove);
  EXPECT_EQ(row(0)->titleForState(ui::StateNormal), remove);
  EXPECT_EQ(row(0)->imageForState(ui::StateNormal).name(), "fr_forum_ico34_d");
  menu->changeStateWithTag(107, "最后");
  EXPECT_EQ(row(7)->titleForState(ui::StateHighlighted), "最后");
  // Tag 130 would be row 30, which does not exist; the call has to pass without effect.
  menu->changeStateWithTag(130, "没有这一行");
}

TEST_F(SmallViewsTest, AnIconSitsTenPointsInFromTheRowsCornerWhateverTheTitlesLength) {
  HVSelectChoiceListView::Icons icons{{"fr_forum_ico36_n"}, {"fr_forum_ico35_n"}, {"fr_forum_ico37_n"}};
  // The titles run from two to five characters in a bubble 100 wide, so a layout that centred icon
  // and title together would put the icons at different x positions.
  auto* menu = new HVSelectChoiceListView(ui::Rect{200, 64, 100, 120}, icons, {"回复", "跳页", "浏览器打开"}, 2, 6);
  root->addSubview(menu);
  for (int i = 0; i < 3; ++i) {
    // The icon and title frames are read after a forced layout, since no event loop turn has laid
    // the row out yet.
    row(i)->layoutIfNeeded();
    const ui::Rect icon = row(i)->imageView()->frame();
    EXPECT_EQ(icon.origin.x, 10) << i;
    EXPECT_EQ(icon.origin.y, 10) << i;
    EXPECT_GT(icon.size.width, 0) << i;
    const ui::Rect title = row(i)->titleLabel()->frame();
    EXPECT_GE(title.origin.x - icon.maxX(), 4) << i << ": the title keeps clear of the icon";
    EXPECT_LE(title.maxX(), 90) << i << ": and of the bubble's right edge by the icon's inset";
    // The displayed font may be smaller than the font that was set, so the text is measured with
    // the displayed one. The half point absorbs rounding.
    const auto* label = row(i)->titleLabel();
    EXPECT_LE(ui::TextLayout::sizeOfLine(label->text(), label->displayedFont()).width, title.size.width + 0.5)
        << i << ": the title's text fits its room";
    // A title that needs shrinking must take the other rows with it; otherwise the menu would mix
    // text sizes.
    EXPECT_EQ(label->displayedFont().pointSize(), row(0)->titleLabel()->displayedFont().pointSize())
        << i << ": every row's title is drawn in one size";
  }
}

TEST_F(SmallViewsTest, ASizingLabelCountsSampleLinesOrFitsTheWholeText) {
  auto* label = new hv::HVUILabel(ui::Rect{10, 10, 120, 5});
  root->addSubview(label);
  // The height of one line comes from a fixed sample text, not from the text being shown. That is
  // why a one-character text set with 2 lines still gets twice this height.
  const double oneLine = label->getCGsizeWithText(HVLocalizedString("hvUILabel_test")).height;
  label->setText(std::optional<std::string>("短"), 2);
  EXPECT_EQ(label->h(), 2 * oneLine);
  EXPECT_EQ(label->numberOfLines(), 2);
  const std::string longText = "一段很长的文字，在一百二十点宽的标签里要折成好几行才能放得下。";
  // Zero lines means no limit: the height is then measured from the whole text at the label's
  // width of 120.
  label->setText(std::optional<std::string>(longText), 0);
  EXPECT_EQ(label->h(), hv::HVUILabel::HVUILabelGetSizeWithText(longText, label->font(), 120).height);
  EXPECT_GT(label->h(), 2 * oneLine);

  const ui::Rect kept = label->frame();
  // Empty and absent texts both clear the label but leave its frame alone, and the 3 passed with
  // them is not applied, so the line count reads 0.
  label->setText(std::optional<std::string>(""), 3);
  label->setText(std::nullopt, 3);
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(label->frame(), kept);
  EXPECT_EQ(label->numberOfLines(), 0);

  label->setAutoresizeHeightText(std::string("自适应"));
  // This setter fits the width too, so a short text makes the label narrower than 120. The huge
  // height stands for no limit.
  EXPECT_EQ(label->size(), ui::TextLayout::sizeOfText("自适应", label->font(), {120, 1e30}));
}

TEST_F(SmallViewsTest, CountItemsSitThreePointsApart) {
  auto* counts = new hv::HVSmallIconLabel(ui::Rect{0, 0, 200, 15}, ui::Color::gray(),
                                          {"fr_forum_ico36_n", "fr_forum_ico35_n", "fr_forum_ico34_n"});
  root->addSubview(counts);
  counts->setText({"12", "3", "456"});
  const auto items = counts->items();
  ASSERT_EQ(items.size(), 3u);
  const ui::Font font = ui::Font::systemFont(12);
  // An item is 22 points plus its text's width at size 12. The next one starts 3 points after it,
  // and the whole view shrinks from 200 to the right edge of the last item.
  EXPECT_EQ(items[0]->w(), 22 + ui::TextLayout::sizeOfLine("12", font).width);
  EXPECT_EQ(items[1]->x(), items[0]->right() + 3);
  EXPECT_EQ(items[2]->x(), items[1]->right() + 3);
  EXPECT_EQ(counts->w(), items[2]->right());
  // This weight gives a gap of -6, so neighbouring items overlap. The item pointers taken earlier
  // are still used, because new texts go into the existing items.
  counts->setWithWeight(2, {"1", "2", "3", "4"});
  EXPECT_EQ(items[1]->x(), items[0]->right() - 6) << "a fourth text has no item and is ignored";
}

TEST_F(SmallViewsTest, UnderlinesOnePerBandOfTextHeight) {
  struct Case {
    double height;
    std::size_t lines;
  };
  // Every further 19 points of height adds a line: 20 gives one, 39 two and 58 three, while 19 is
  // one point short of the first.
  for (const Case c : {Case{20, 1}, Case{39, 2}, Case{58, 3}, Case{19, 0}}) {
    EXPECT_EQ(hv::HVUnderLineLabel::underlines(c.height, 100, 16, 16, 150).size(), c.lines) << c.height;
  }
  // 100 wide, 6 characters of 16 a line (4 points left empty each line), text 150 wide over two lines.
  const auto lines = hv::HVUnderLineLabel::underlines(39, 100, 16, 16, 150);
  EXPECT_EQ(lines[0].length, 100);
  // The second line covers what the first left over, 150 - 100 = 50, plus the 4 unused points of
  // both lines, which makes 58.
  EXPECT_EQ(lines[1].length, 100 - 50 + 2 * 4);
  EXPECT_DOUBLE_EQ(lines[1].y, 39 - 1);
  // A negative third argument gives an empty list instead of a nonsensical number of lines.
  EXPECT_TRUE(hv::HVUnderLineLabel::underlines(40, 100, -4, 16, 150).empty());

  hv::HVUnderLineLabel label(ui::Rect{0, 0, 100, 20});
  label.setUnderLineLabelText("公告", ui::Color::red(), 16);
  EXPECT_EQ(label.fontSize(), 16);
  EXPECT_EQ(label.textColor(), ui::Color::red());
  EXPECT_EQ(label.underlines().size(), 1u);
}

TEST_F(SmallViewsTest, TheGenderChooserMarksOneAndReportsEveryTap) {
  auto* chooser = new hv::HVSexBtnView(ui::Rect{0, 0, 180, 44});
  root->addSubview(chooser);
  // Turns the three marks into a string in the order secret, man, woman, where x stands for an
  // image whose name ends in _h. One comparison thus checks that exactly one is marked.
  const auto marks = [chooser] {
    std::string shown;
    for (auto* mark : {chooser->sexImage(), chooser->manImage(), chooser->womanImage()}) {
      shown += mark->image().name().ends_with("_h") ? "x" : "-";
    }
    return shown;
  };
  EXPECT_EQ(marks(), "---");
  std::vector<std::string> told;
  chooser->setDidClickSexButton([&told](const std::string& code) { told.push_back(code); });
  kit::tap(kit::findViewWithText(chooser, HVLocalizedString("login_complete_man")));
  // The second tap on the same choice leaves the mark in place but is reported again, so the
  // callback must not be taken as a change notice.
  kit::tap(kit::findViewWithText(chooser, HVLocalizedString("login_complete_man")));
  EXPECT_EQ(marks(), "-x-");
  EXPECT_EQ(told, (std::vector<std::string>{"1", "1"}));

  struct Case {
    std::optional<std::string> code;
    std::string marks;
  };
  // The code is read as a leading integer: 1abc counts as 1. One marks the man, 2 and 5 the woman,
  // and a negative, unreadable or absent code marks the first choice.
  for (const Case& c : {Case{"2", "--x"}, Case{"5", "--x"}, Case{"男", "x--"}, Case{"1abc", "-x-"},
                        Case{std::nullopt, "x--"}, Case{"-1", "x--"}}) {
    chooser->setSexButtonString(c.code);
    EXPECT_EQ(marks(), c.marks) << c.code.value_or("none");
  }
}

class RetryCounter : public hv::HVIndicatorViewDelegate {
 public:
  void indicatorViewLoadFail() override { ++retries; }
  int retries = 0;
};

TEST_F(SmallViewsTest, ThePageLoadIndicatorSpinsThenOffersARetry) {
  auto* indicator = new hv::HVIndicatorView(ui::Rect{0, 0, 320, 568});
  RetryCounter counter;
  indicator->setDelegate(&counter);
  root->addSubview(indicator);
  EXPECT_TRUE(indicator->isHidden());
  // The spinner already runs while the indicator is hidden, so showing it needs no separate start.
  EXPECT_TRUE(ui::Animation::isAnimating(*indicator->loadImageView()));

  indicator->setIndicatorType(1);
  EXPECT_TRUE(kit::isVisible(indicator->loadLabel()));
  EXPECT_FALSE(kit::isVisible(indicator->loadFailLabel()));
  indicator->setIndicatorType(2);
  EXPECT_FALSE(kit::isVisible(indicator->loadImageView()));
  EXPECT_TRUE(kit::isVisible(indicator->loadfailView()));
  EXPECT_EQ(indicator->loadFailLabel()->text(), HVLocalizedString("webView_load_fail"));
  // The tap is aimed at the failure view but lands on the retry button, which means the button
  // lies over it; tap returns the view that was hit.
  EXPECT_EQ(kit::tap(indicator->loadfailView()), indicator->retryButton());
  EXPECT_EQ(counter.retries, 1);
  // A type other than 1 and 2 must not hide an indicator that is already shown.
  indicator->setIndicatorType(7);
  EXPECT_FALSE(indicator->isHidden());

  // Both frames end at y 568, but this one starts 64 lower. Its contents sit 64 higher within it,
  // so they appear at the same place on the screen.
  hv::HVIndicatorView lower(ui::Rect{0, 64, 320, 504});
  EXPECT_EQ(indicator->loadImageView()->y() - lower.loadImageView()->y(), 64);
  EXPECT_EQ(indicator->retryButton()->y() - lower.retryButton()->y(), 64);
}

class TabsDelegate : public hv::HVScrollSegmentViewDelegate {
 public:
  void HVSegmentScrollViewSelectedAnimationMoveToIndex(int index) override { told.push_back(index); }
  std::vector<int> told;
};

TEST_F(SmallViewsTest, SevenTitleTabsShiftTheStripAndTheArrowFollows) {
  TabsDelegate delegate;
  auto* tabs = new hv::HVScrollSegmentView(ui::Rect{0, 0, 320, 36}, titles(7), false);
  tabs->setDelegate(&delegate);
  root->addSubview(tabs);
  // Four tabs share the width, 320 / 4 = 80, and seven make a strip of 560. The arrow is centred
  // under the first tab, (80 - 15) / 2 rounded up to 33, and touches the bottom at 36 - 7 = 29.
  EXPECT_EQ(tabs->tabWidth(), 80);
  EXPECT_EQ(tabs->scrollView()->contentSize().width, 560);
  EXPECT_EQ(tabs->arrow()->frame(), (ui::Rect{33, 29, 15, 7}));

  tabs->selectedAnimationMoveToIndex(6);
  kit::advanceTime(0.4);
  // This is the furthest the strip can go, 560 - 320.
  EXPECT_EQ(tabs->scrollView()->contentOffset().x, 240);
  tabs->selectedAnimationMoveToIndex(1);
  kit::advanceTime(0.4);
  EXPECT_EQ(tabs->scrollView()->contentOffset().x, 160);
  EXPECT_TRUE(delegate.told.empty()) << "a selection from code is not told";

  // Tag 103 is index 3. It starts at 240 in the strip, so at offset 160 it is on screen and can be
  // tapped.
  auto* fourth = dynamic_cast<ui::Button*>(tabs->scrollView()->viewWithTag(103));
  kit::tap(fourth);
  kit::advanceTime(0.4);
  EXPECT_EQ(delegate.told, std::vector<int>{3});
  EXPECT_EQ(tabs->scrollView()->contentOffset().x, 160) << "index 3 shifts only from exactly three tabs";
  EXPECT_TRUE(fourth->isSelected());
  EXPECT_EQ(fourth->titleLabel()->font().pointSize(), 16);
  // The arrow is outside the strip and must be moved by hand: 240 - 160 puts it at 80. After the
  // drag to offset 80 it has to be at 160 without any time passing.
  EXPECT_EQ(tabs->selectedTabView()->x(), fourth->convertPoint({0, 0}, tabs).x) << "the arrow stays under its title";

  tabs->scrollView()->setContentOffset({80, 0});
  EXPECT_EQ(tabs->selectedTabView()->x(), fourth->convertPoint({0, 0}, tabs).x) << "and when the strip is dragged";
  tabs->selectedAnimationMoveToIndex(2);
  kit::advanceTime(0.4);
  EXPECT_EQ(tabs->scrollView()->contentOffset().x, 80) << "index 2 shifts only from exactly two tabs";
}

TEST_F(SmallViewsTest, AllShownTabsShareTheBarAndAnEmptyListMakesNothing) {
  // Widths are whole points: 320 / 5 is 64, and 320 / 3 is cut from 106.67 to 106.
  for (const auto& [count, width] : {std::pair{5, 64.0}, std::pair{3, 106.0}}) {
    hv::HVScrollSegmentView tabs(ui::Rect{0, 0, 320, 36}, titles(count), true);
    EXPECT_EQ(tabs.tabWidth(), width);
    EXPECT_FALSE(tabs.scrollView()->isScrollEnabled());
    // Even the last tab must not shift the strip, because all tabs are in view already.
    tabs.selectedAnimationMoveToIndex(count - 1);
    kit::advanceTime(0.4);
    EXPECT_EQ(tabs.scrollView()->contentOffset().x, 0);
  }
  // No titles means no arrow and no strip, so a selection has to cope with their absence.
  hv::HVScrollSegmentView empty(ui::Rect{0, 0, 320, 36}, {}, false);
  EXPECT_TRUE(empty.subviews().empty());
  empty.selectedAnimationMoveToIndex(2);
  EXPECT_EQ(empty.arrow(), nullptr);
}

TEST_F(SmallViewsTest, TheRichTextViewStaysEmpty) {
  hv::HVRichTextView view(ui::Rect{0, 0, 320, 100});
  EXPECT_EQ(view.font().pointSize(), 16);
  // A well-formed text entry is passed on purpose: even that adds no subviews.
  view.setRichTextViewArray(boost::json::array{boost::json::object{{"type", "0"}, {"infor", "文字"}}});
  EXPECT_TRUE(view.subviews().empty());
}

}  // namespace
