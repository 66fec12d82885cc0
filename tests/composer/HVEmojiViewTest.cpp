// The emoticon pages: catalogue order and names, the grid's pages, and where a tapped token goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "composer/emoticons/HVEmotionManagement.h"
#include "composer/emoticons/HV_EmojiView.h"
#include "platform/Button.h"
#include "platform/PageControl.h"
#include "platform/testing/Testing.h"
#include "richtext/FRUIs_EmotionDic.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using hv::HVEmotionManagement;

// Fills folders with copies of one picture under numbered names and checks the tokens, the page
// layout and the edits made to a text view. The catalogue sorts the files and turns their names
// into bracketed tokens; HV_EmojiView lays these out as buttons, 28 to a page. A tap or the delete
// key changes the text at the selection, moves the caret and tells the text view's delegate once.
// Small catalogues keep the known tokens down to e0 and e1, so a case can also use a token that is
// not an emoticon.
class HVEmojiViewTest : public hvtest::PlatformTest {
 protected:
  // A folder of n emoticons e0 … e(n-1) (all the same picture), written out of order.
  HVEmotionManagement catalogueOf(int n) { return catalogueOf(n, folder_.path()); }
  // Index 3 becomes 03_e3.png, whose token is [e3]. The two-digit prefix keeps file order equal to
  // number order up to 99. copy_file throws if the target exists, so a folder can be filled once;
  // a test that needs several sizes brings a new folder for each.
  static HVEmotionManagement catalogueOf(int n, const fs::path& folder) {
    const auto picture = hv::FRUIs_EmotionDic::sharedFRUIs_EmotionDic().bundlePath() / "01_微笑.png";
    for (int i = n - 1; i >= 0; --i) {
      char name[32];
      std::snprintf(name, sizeof name, "%02d_e%d.png", i, i);
      fs::copy_file(picture, folder / name);
    }
    return HVEmotionManagement(folder);
  }

  hvtest::TempDir folder_;
};

TEST_F(HVEmojiViewTest, TheCatalogueIsSortedByFileAndNamesComeFromTheFile) {
  const auto tokens = HVEmotionManagement::sharedInstance().allPictureName();
  ASSERT_GE(tokens.size(), 2u);
  EXPECT_EQ(tokens[0], "[微笑]");
  EXPECT_EQ(tokens[1], "[大笑]");
  // Every token the pages offer is one the rich text can draw.
  for (const auto& token : tokens) {
    EXPECT_TRUE(hv::FRUIs_EmotionDic::sharedFRUIs_EmotionDic().imagePathOfToken(token)) << token;
  }
  // The name runs from the first underscore to the next underscore or the dot, and a file without
  // an underscore has an empty name.
  EXPECT_EQ(HVEmotionManagement::nameOfFile("face_smile.png"), "smile");
  EXPECT_EQ(HVEmotionManagement::nameOfFile("a_b_c.gif"), "b");
  EXPECT_EQ(HVEmotionManagement::nameOfFile("plain.png"), "");
  // A folder that does not exist gives an empty catalogue, not an exception.
  EXPECT_TRUE(HVEmotionManagement(folder_.path() / "missing").allPictureName().empty());
}

TEST_F(HVEmojiViewTest, APictureLoadsOnceForATokenWithOrWithoutBrackets) {
  auto catalogue = catalogueOf(2);
  const auto bare = catalogue.picForName("e1");
  EXPECT_FALSE(bare.isNull());
  EXPECT_EQ(catalogue.picForName("[e1]").size(), bare.size());
  // Both spellings have to share one cached picture; kept under the text as given, they would load
  // it twice.
  EXPECT_EQ(catalogue.loadsForTesting(), 1u);
  EXPECT_TRUE(catalogue.picForName("[nobody]").isNull());
  EXPECT_TRUE(catalogue.picForName("[]").isNull());
}

TEST_F(HVEmojiViewTest, TwentyEightMakeOnePageAndTheTwentyNinthStartsTheNext) {
  // Zero checks that an empty catalogue still has one page, and 28 and 29 lie on either side of a
  // full page of four rows of seven.
  for (int n : {0, 28, 29}) {
    SCOPED_TRACE(n);
    hvtest::TempDir folder;
    auto catalogue = catalogueOf(n, folder.path());
    ui::TextView text;
    hv::HV_EmojiView pages({0, 0, 320, 216}, &text, catalogue);
    EXPECT_EQ(pages.pageControl()->numberOfPages(), n == 29 ? 2 : 1);
    EXPECT_DOUBLE_EQ(pages.scrollView()->contentSize().width, (n == 29 ? 2 : 1) * 320.0);
    if (n == 29) {
      // Tags are the emoticons' indexes from zero, so 28 is the twenty-ninth, the first on the
      // second page.
      auto* last = pages.scrollView()->viewWithTag(28);
      ASSERT_NE(last, nullptr);
      const double cell = 300.0 / 7;
      // The second page starts at 320 and has a margin of 10. A seventh of the remaining 300 is
      // about 42.86, so a 33-wide button centred in it is inset by about 4.93 and stands at about
      // 334.93.
      EXPECT_DOUBLE_EQ(last->x(), 320 + 10 + (cell - 33) / 2);
      EXPECT_DOUBLE_EQ(last->y(), 13.5);
    }
  }
}

struct Change : ui::TextViewDelegate {
  void textViewDidChange(ui::TextView&) override { ++changes; }
  int changes = 0;
};

TEST_F(HVEmojiViewTest, ATapReplacesTheSelectionAndPutsTheCaretAtTheEnd) {
  struct Case {
    std::string text;
    ui::TextRange selection;
    std::string expected;
  };
  // Selections count UTF-16 units, not bytes: the caret at 1 stands after 表, which takes three
  // bytes in UTF-8.
  const std::vector<Case> cases{
      {"abcd", {2, 0}, "ab[e0]cd"},
      {"abcd", {1, 2}, "a[e0]d"},
      {"", {0, 0}, "[e0]"},
      {"表情", {1, 0}, "表[e0]情"},
  };
  auto catalogue = catalogueOf(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ui::TextView text;
    Change change;
    text.setDelegate(&change);
    hv::HV_EmojiView pages({0, 0, 320, 216}, &text, catalogue);
    text.setText(c.text);
    text.setSelectedRange(c.selection);
    auto* button = ui::testing::findView<ui::Button>(pages.scrollView());
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_EQ(text.text(), c.expected);
    // QString gives the length in the units the selection uses: "表[e0]情" is 6 of them but 10
    // bytes, so the std::string's size would put the caret past the end.
    const int end = static_cast<int>(QString::fromStdString(c.expected).size());
    EXPECT_EQ(text.selectedRange(), (ui::TextRange{end, 0}));
    // The delegate is set before setText and setSelectedRange, so a count of one also shows that
    // those two do not report a change.
    EXPECT_EQ(change.changes, 1);
  }
}

TEST_F(HVEmojiViewTest, TheDeleteKeyTakesAWholeEmoticonOrOneCharacterOrTheSelection) {
  struct Case {
    std::string text;
    ui::TextRange selection;
    std::string expected;
    int caret;
  };
  // With the caret at 6, "ab[e0]" loses four units and the caret goes to 2. The emoji in "a😀"
  // takes units 1 and 2, so deleting one unit would leave half a pair. A selection goes as it
  // stands, and a caret at 40 is treated as 6, the end of its text.
  const std::vector<Case> cases{
      {"ab[e0]", {6, 0}, "ab", 2},
      {"a[e1]b", {5, 0}, "ab", 1},
      {"a[e0][e0]", {9, 0}, "a[e0]", 5},
      {"a[no]", {5, 0}, "a[no", 4},        // not an emoticon: one character
      {"[e0", {3, 0}, "[e", 2},
      {"e0]", {3, 0}, "e0", 2},
      {"a😀", {3, 0}, "a", 1},             // a surrogate pair goes whole
      {"abcd", {1, 2}, "ad", 1},
      {"ab[e0]", {40, 0}, "ab", 2},        // a stale caret stands for the end
  };
  // The catalogue holds e0 and e1, which makes [no] ordinary text in the cases above.
  auto catalogue = catalogueOf(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ui::TextView text;
    Change change;
    text.setDelegate(&change);
    hv::HV_EmojiView pages({0, 0, 320, 217}, &text, catalogue);
    text.setText(c.text);
    text.setSelectedRange(c.selection);
    ui::testing::tap(pages.deleteButton());
    EXPECT_EQ(text.text(), c.expected);
    EXPECT_EQ(text.selectedRange(), (ui::TextRange{c.caret, 0}));
    EXPECT_EQ(change.changes, 1) << "the bar regrows after a delete";
  }
  ui::TextView empty;
  Change change;
  empty.setDelegate(&change);
  hv::HV_EmojiView pages({0, 0, 320, 217}, &empty, catalogue);
  pages.deleteFromInput();
  EXPECT_EQ(change.changes, 0) << "nothing to delete, nothing changed";
}

TEST_F(HVEmojiViewTest, TheDeleteKeySitsBesideTheDotsAndAClickBesideThemTurnsThePage) {
  hvtest::TempDir folder;
  // Twenty-nine emoticons make two pages, so there is a next page for the click to turn to.
  auto catalogue = catalogueOf(29, folder.path());
  ui::TextView text;
  ui::View root({0, 0, 320, 217});
  auto* pages = new hv::HV_EmojiView({0, 0, 320, 217}, &text, catalogue);
  root.addSubview(pages);
  const ui::Rect key = pages->deleteButton()->frame();
  EXPECT_EQ(key.maxX(), 310);
  EXPECT_EQ(key.maxY(), 217);
  EXPECT_GE(key.y(), pages->pageControl()->y()) << "below the last row of emoticons";
  // tapAt returns the view that took the tap, which shows whether the page control lies over the
  // key.
  EXPECT_EQ(ui::testing::tapAt(&root, {key.midX(), key.midY()}), pages->deleteButton())
      << "the dots do not take its taps";
  // Right of the middle of the dots: the next page.
  const ui::Rect dots = pages->pageControl()->frame();
  ui::testing::tapAt(&root, {dots.midX() + 30, dots.midY()});
  // The page turns with an animation; the offset reaches 320, one page width, once the clock has
  // moved far enough.
  ui::testing::advanceTime(0.5);
  EXPECT_EQ(pages->pageControl()->currentPage(), 1);
  EXPECT_EQ(pages->scrollView()->contentOffset().x, 320);
}

TEST_F(HVEmojiViewTest, WithoutATextViewThePagesAreEmptyAndATextViewThatWentIsLeftAlone) {
  hv::HV_EmojiView empty({0, 0, 320, 216}, nullptr);
  EXPECT_EQ(empty.scrollView(), nullptr);
  auto catalogue = catalogueOf(1);
  // Made with new so that it can be deleted while the pages still exist. addFaceToInput has to
  // notice that the text view is gone and not use the pointer it was given.
  auto* text = new ui::TextView;
  hv::HV_EmojiView pages({0, 0, 320, 216}, text, catalogue);
  delete text;
  pages.addFaceToInput(0);  // no crash
}

}  // namespace
