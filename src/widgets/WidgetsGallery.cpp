/*
 * Builds gallery pages that hold shared views in chosen states, with no live screen behind them.
 * widgetsGallerySections pairs a name with a builder for each page, and a page is built only when
 * its builder is called. A builder makes a Page, adds captions and views from top to bottom, and
 * hands over the result of finish(). Small helpers make the repeated views, and two function-local
 * static delegates serve the views that call back. The site's address reaches only the two pages
 * that show remote pictures.
 */
#include "widgets/WidgetsGallery.h"

#include <chrono>

#include "platform/Label.h"
#include "platform/testing/GalleryPage.h"
#include "richtext/MarkupParser.h"
#include "widgets/HVPageControl.h"
#include "widgets/HVPageScrollView.h"
#include "widgets/HVScrollFlashView.h"
#include "widgets/HVSegmentedControl.h"
#include "widgets/LoadMoreTableFooterView.h"
#include "widgets/PRFRefreshTableHeaderView.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

namespace {

using Page = ui::testing::GalleryPage;
using ui::Color;
using ui::Font;
using ui::Rect;

double innerWidth() { return Page::width() - 24; }

// A fixed last refresh, so the header's second line shows.
class FixedRefreshTime : public PRFRefreshTableHeaderDelegate {
 public:
  // Nothing is fetched on these pages, so a triggered refresh has no work to start.
  void prfRefreshTableHeaderDidTriggerRefresh(PRFRefreshTableHeaderView&) override {}
  // The loading picture comes from setState alone, not from this answer.
  bool prfRefreshTableHeaderDataSourceIsLoading(PRFRefreshTableHeaderView&) override { return false; }
  std::optional<std::chrono::system_clock::time_point> prfRefreshTableHeaderDataSourceLastUpdated(
      PRFRefreshTableHeaderView&) override {
    // A constant instead of the current time gives the header the same date on each run.
    return std::chrono::system_clock::from_time_t(1765700000);
  }
};

ui::View* pullStates() {
  // Static because the headers are handed its address and live on in the returned page after this
  // function ends.
  static FixedRefreshTime lastRefresh;
  Page page;
  page.caption("Refresh header: pulled past 65 points, normal, loading");
  for (int state :
       {PRFRefreshTableHeaderView::Pulling, PRFRefreshTableHeaderView::Normal, PRFRefreshTableHeaderView::Loading}) {
    auto* header = new PRFRefreshTableHeaderView(Rect{0, 0, innerWidth(), 65}, "fr_forum_refresh",
                                                 Color::skin("fr_forum_text4_normal_color"));
    header->setBackgroundColor(Color::white());
    header->setDelegate(&lastRefresh);
    // The delegate is the source of the date, so it has to be set before this call.
    header->refreshLastUpdatedDate();
    // Each header enters its state from Normal, as in a real pull, so all three start from the
    // same point. For Normal itself the second call repeats the first.
    header->setState(PRFRefreshTableHeaderView::Normal);
    header->setState(state);
    page.add(header, 65);
  }
  page.caption("Load-more footer: states 0 to 5");
  // The loop relies on the states being consecutive values with NoPermission as the last; one
  // added after it would not be shown, and the caption's range would need changing too.
  for (int state = LoadMoreTableFooterView::Pulling; state <= LoadMoreTableFooterView::NoPermission; ++state) {
    auto* footer = new LoadMoreTableFooterView(Rect{0, 0, innerWidth(), 62}, "fr_forum_refresh",
                                               Color::skin("fr_forum_text4_normal_color"));
    footer->setBackgroundColor(Color::white());
    footer->setState(state);
    page.add(footer, 62);
  }
  return page.finish();
}

// A post text in the emoticon label, on white, as wide as given, added to the page.
void post(Page& page, const std::string& text, double width, const Font& font = Font::systemFont(15)) {
  // The maker ends with this function, while the label it hands out stays in the page.
  ZLAttributedLabelEx maker;
  maker.setFont(font);
  maker.setText(text);
  maker.setMaxWidth(width);
  // Font, text and width must be in before this call, and the height passed to the page is read
  // only after it, when the label has been laid out.
  maker.updateUI();
  ZLAttributedLabel* label = maker.view();
  label->setBackgroundColor(Color::white());
  page.add(label, label->h());
}

ui::View* emoticons(const std::string& siteBase) {
  Page page;
  page.caption("Local emoticons on the baseline at 12, 15 and 20 points");
  for (double size : {12.0, 15.0, 20.0}) {
    post(page, "大家好[微笑]，今天[偷笑]真开心[害羞] gH[强]", innerWidth(), Font::systemFont(size));
  }
  page.caption("Animated (GIF) and remote emoticons");
  // With an empty siteBase the tag holds a bare path with no host to load from.
  const std::string remote = "[ferrun_phiz=" + siteBase + "/forum-site/phiz/laugh.gif]";
  post(page, "动图：[大笑][流泪][鼓掌][爱心] 远程：" + remote + " 完", innerWidth());
  page.caption("Wrapped Chinese, 200 points wide, emoticons at line ends");
  post(page,
       "今天在论坛里看到一个很有意思的帖子[微笑]，大家讨论得非常热烈[鼓掌][鼓掌]，"
       "我也来说两句：周末一起出来玩吧[爱心]！Latin words wrap too[强]",
       200);
  page.caption("Unknown words, angle brackets and escapes stay text");
  // One string holds several cases: a bracketed word that is no emoticon, bare angle brackets that
  // look like a tag, written-out entities, and a known word whose closing bracket is missing at
  // the very end.
  post(page, "[不存在的表情] a<b> 1 < 2 > 0 &lt;br&gt; [微笑", innerWidth());
  return page.finish();
}

// Markup through the parser into the plain attributed label.
ZLAttributedLabel* markup(const std::string& text, double width) {
  MarkupParser parser;
  auto* label = new ZLAttributedLabel(Rect{0, 0, width, 0});
  label->setFont(Font::systemFont(15));
  label->setAttString(parser.attrStringFromMarkup(text));
  // The label starts with no height and is measured once font and text are in. The width stays the
  // limit for wrapping, and 10000 is only a ceiling far above what these samples need.
  label->setSize(label->sizeThatFits({width, 10000}));
  label->setBackgroundColor(Color::white());
  return label;
}

ui::View* richText() {
  Page page;
  page.caption("Markup in the label: tags go, the label's font and colour over all");
  auto* styled = markup(
      "普通文字 <font color='red'>红色文字</font> <font color='blue' strokeColor='black' strokeSize='2'>描边</font> "
      "<font face='Courier'>Courier 字体</font> 回到默认",
      innerWidth());
  page.add(styled, styled->h());
  page.caption("Hostile markup is plain text (an unclosed tag runs to the end)");
  // The size in the second sample, 99999999999, is beyond a 32-bit integer, whose largest value is
  // 2147483647. The third also has entities without their semicolons, and the last an image source
  // that is a local file.
  for (const char* text : {"未闭合的 <font color='red' 标签", "<font size='99999999999'>巨大字号</font>",
                           "<b><i><u>未知标签</u></i></b> &lt 和 &gt", "<img src='file:///etc/passwd'>坏来源"}) {
    auto* label = markup(text, innerWidth());
    page.add(label, label->h());
  }
  return page.finish();
}

// Coloured pages for the pager, numbered.
class NumberedPages : public HVPageScrollViewDelegate {
 public:
  ui::View* pageItemViewWithPositon(int position) override {
    auto* pageView = new ui::Label(Rect{0, 0, innerWidth(), 100});
    pageView->setText("第 " + std::to_string(position + 1) + " 页");
    pageView->setTextAlignment(ui::TextAlignment::Center);
    // The five positions used here, 0 to 4, keep the channels within 0 to 255: position 2 gives
    // 220, 230, 230. From position 6 on, red would pass 255.
    pageView->setBackgroundColor(Color::fromRGB255(200 + 10 * position, 230, 250 - 10 * position));
    return pageView;
  }
};

HVSegmentedControl* tabs(int style, int selected) {
  auto* control = new HVSegmentedControl(std::vector<std::string>{"最新", "热门", "精华", "图片", "活动"});
  control->visitSize = 5;
  control->selectionStyle = style;
  control->textFont = Font::systemFont(15);
  control->selectedTextFont = Font::boldSystemFont(16);
  control->selectedTextColor = Color::fromRGB255(30, 136, 229);
  control->selectionIndicatorColor = Color::fromRGB255(30, 136, 229);
  // Style, fonts and colours are set before the drawing, and the selection only after it.
  control->drawControlWithFrame(Rect{0, 0, innerWidth(), 40}, ui::Image());
  control->setBackgroundColor(Color::white());
  control->setSelectedSegmentIndex(selected, false, false);
  return control;
}

ui::View* paging(const std::string& siteBase) {
  // Static for the same reason as the refresh delegate: the pager keeps a plain pointer to it.
  static NumberedPages pages;
  Page page;
  page.caption("Segmented control over the lazy pager, third tab");
  auto* strip = page.add(tabs(HVSegmentedControl::TextWidthStripe, 2), 40);
  auto* pager = new HVPageScrollView(Rect{0, 0, innerWidth(), 100});
  pager->pageDelegate = &pages;
  pager->pageCount = 5;
  page.add(pager, 100);
  // Set after the delegate and the page count, so the index has pages to refer to. The strip's
  // index 2 brings up the page numbered 3.
  pager->setCurrentItem(strip->selectedSegmentIndex());
  page.caption("Full-width stripe and box selections");
  page.add(tabs(HVSegmentedControl::FullWidthStripe, 0), 40);
  page.add(tabs(HVSegmentedControl::Box, 4), 40);
  page.caption("Banner of site pictures with its dots; a banner with no items");
  std::vector<HVScrollFlashView::Item> items;
  for (int seed : {3, 4, 5}) {
    items.push_back({siteBase + "/forum-site/photo/" + std::to_string(seed) + "_xgsize.png",
                     "第 " + std::to_string(seed) + " 张图"});
  }
  page.add(new HVScrollFlashView(Rect{0, 0, innerWidth(), 150}, items, "card"), 150);
  page.add(new HVScrollFlashView(Rect{0, 0, innerWidth(), 80}, {}, "card"), 80);
  page.caption("Page dots: the four styles, white for the current page");
  for (int first : {0, 2}) {
    std::vector<ui::View*> dots;
    // The outer loop makes two rows of two: types 0 and 1, then 2 and 3. The type also serves as
    // the current page, so the marked dot moves along by one from control to control and stays
    // below the page count of 5.
    for (int type = first; type < first + 2; ++type) {
      auto* control = new HVPageControl(type);
      control->setOnColor(Color::white());
      control->setOffColor(Color::fromWhite(0.6));
      control->setNumberOfPages(5);
      control->setCurrentPage(type);
      control->setBackgroundColor(Color::fromRGB255(66, 66, 66));
      dots.push_back(control);
    }
    page.row(dots, 44);
  }
  return page.finish();
}

}  // namespace

// The lambdas hold their own copy of siteBase, since they run after this call, when the caller's
// string may be gone. The tour picks sections by index, so their order and number must be the same
// for any address.
std::vector<ui::testing::GallerySection> widgetsGallerySections(const std::string& siteBase) {
  return {{"pull-states", pullStates},
          {"emoticons", [siteBase] { return emoticons(siteBase); }},
          {"rich-text", richText},
          {"paging", [siteBase] { return paging(siteBase); }}};
}

}  // namespace hv
