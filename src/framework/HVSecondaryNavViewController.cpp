/*
 * Builds a strip of tabs and a pager from one list of components and keeps the two in step.
 * loadView fills componentList_, then loadSecondaryNav makes the strip and, through
 * loadPageScroll, the pager below it. A tap on the strip goes to the pager through
 * segmentedControlChangedValue; a page change comes back through pageSelectedCurrentPosition. The
 * pager asks for each page by its index in componentList_, and the body view is made at that
 * moment.
 */
#include "framework/HVSecondaryNavViewController.h"

#include <algorithm>

#include "framework/HVComponentViewHelper.h"
#include "framework/HVTopNavigationView.h"
#include "platform/Image.h"
#include "platform/Screen.h"
#include "widgets/HVSegmentedControl.h"

namespace hv {

void HVSecondaryNavViewController::loadView() {
  HVBaseCustomViewController::loadView();
  if (configModel()) componentList_ = configModel()->componentList;
  // The list is filled only from configModel(), so getting past this check also means
  // loadSecondaryNav has a model to read the style from. With an empty list neither strip nor
  // pager is made, and both pointers stay null.
  if (componentList_.empty()) return;
  loadSecondaryNav();
}

void HVSecondaryNavViewController::loadSecondaryNav() {
  std::vector<std::string> titles;
  for (const auto& component : componentList_) {
    if (component && component->title) titles.push_back(*component->title);
  }
  const int count = static_cast<int>(titles.size());
  auto* strip = new HVSegmentedControl(titles);
  // At most four tabs show at once: six titles give 4, three give 3.
  strip->visitSize = std::min(count, 4);
  strip->textFont = ui::Font::systemFont(14);
  strip->textColor = ui::Color::skin("fr_forum_tabbar_normal_color");
  strip->selectedTextFont = ui::Font::systemFont(15);
  strip->selectedTextColor = ui::Color::skin("fr_forum_tabbar_press_color");
  // Stored before loadPageScroll runs, so the pointer is ready for a delegate call made while page
  // 0 is being selected.
  segmentedControl_ = strip;
  const double screenWidth = ui::Screen::main().bounds().width();
  const std::string style = configModel()->style.value_or("");
  double offset = 0;
  if (style == "subnavTopbar") {
    setTopNavigationTitle("");
    strip->selectedTextColor = ui::Color::skin("fr_forum_tabbar2_press_color");
    strip->textColor = ui::Color::skin("fr_forum_tabbar2_normal_color");
    strip->visitSize = std::min(count, 3);
    strip->selectionStyle = HVSegmentedControl::Box;
    strip->selectionIndicatorLocation = HVSegmentedControl::OverTitles;
    strip->selectionIndicatorHeight = 30;
    const ui::Rect frame{100, HVTopNavigationView::kStatusOffset + 7, count > 2 ? 180.0 : 160.0, 30};
    // One tab's share of the strip: three titles in 180 points give 60, two in 160 give 80. The
    // test on count avoids dividing by zero when no component has a title.
    strip->selectionIndicatorWidth = count > 0 ? frame.width() / count : 0;
    const ui::Image selected = ui::Image::named("fr_forum_tab_style4_selected.png");
    strip->selectionIndicatorStripLayer()->setContentsImage(selected.stretchable(selected.size().width / 2, 0));
    const ui::Image background = ui::Image::named("fr_forum_tab_style4_bg.png");
    strip->drawControlWithFrame(frame,
                                background.stretchable(background.size().width / 2, background.size().height / 2));
    strip->setCenterX(screenWidth / 2);
  } else if (style == "card") {
    strip->selectionStyle = HVSegmentedControl::FixedWidthStripe;
    strip->selectionIndicatorLocation = HVSegmentedControl::BelowTitles;
    strip->selectionIndicatorStripLayer()->setContentsImage(ui::Image::named("fr_forum_tab_style2_arrow1.png"));
    strip->selectionIndicatorHeight = 10;
    strip->selectionIndicatorWidth = 16;
    strip->drawControlWithFrame({0, kBarHeight, screenWidth, kStripHeight},
                                ui::Image::named("fr_forum_tab_style2_bg.png"));
    // A strip 36 points high with its 10-point arrow gives 26, so the pager starts behind the
    // arrow and the arrow lies over the top of the page.
    offset = strip->height() - strip->selectionIndicatorHeight;
  } else {
    strip->selectionStyle = HVSegmentedControl::FullWidthStripe;
    strip->selectionIndicatorLocation = HVSegmentedControl::OverTitles;
    strip->selectionIndicatorStripLayer()->setContentsImage(ui::Image::named("fr_forum_tab_style1_glide.png"));
    strip->selectionIndicatorHeight = 3;
    strip->drawControlWithFrame({0, kBarHeight, screenWidth, kStripHeight},
                                ui::Image::named("fr_forum_tab_style1_bg.png"));
    offset = strip->height();
  }
  // The pager goes into the view before the strip, so the strip stays in front where the card
  // style overlaps them.
  loadPageScroll(offset);
  if (style == "subnavTopbar") {
    topNavigationView()->addSubview(strip);
  } else {
    view()->addSubview(strip);
  }
  strip->addAction([this](ui::Control&) { segmentedControlChangedValue(); }, ui::ValueChanged);
}

void HVSecondaryNavViewController::loadPageScroll(double offset) {
  const ui::Rect screen = ui::Screen::main().bounds();
  // A screen without a back button gives up kTabAllowance of its height.
  const double tab = needBackBtn() ? 0 : kTabAllowance;
  const double height = screen.height() - kBarHeight - tab - (offset != 0 ? kStripHeight : 0);
  pageScroll_ = new HVPageScrollView({0, kBarHeight + offset, screen.width(), height});
  // The delegate and the page count must be in place before setCurrentItem(0) selects the first
  // page.
  pageScroll_->pageDelegate = this;
  pageScroll_->pageCount = static_cast<int>(componentList_.size());
  view()->addSubview(pageScroll_);
  pageScroll_->setCurrentItem(0);
}

void HVSecondaryNavViewController::segmentedControlChangedValue() {
  pageScroll_->setCurrentItem(segmentedControl_->selectedSegmentIndex());
}

void HVSecondaryNavViewController::pageSelectedCurrentPosition(int position) {
  segmentedControl_->setSelectedSegmentIndex(position, true, false);
}

ui::View* HVSecondaryNavViewController::pageItemViewWithPositon(int position) {
  // An index outside the list gets a blank body of the pager's size, not a null view.
  if (position < 0 || position >= static_cast<int>(componentList_.size())) {
    return new HVBaseComponentView(pageScroll_->bounds());
  }
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = componentList_[position];
  // The helper gets only a raw pointer, so the local shared pointer keeps the element alive until
  // the body has been handed it.
  HVBaseComponentView* body = HVComponentViewHelper::getComponentViewWith(element.get(), pageScroll_->bounds());
  body->setComponetElement(element);
  return body;
}

}  // namespace hv
