/*
 * Shows one board as a row of tabs over a pager, with a filter and a publish menu opened from the
 * top bar. setComponetElement builds the titles and the segmented control, then the pager, which
 * asks for its pages by position; builtTab turns a position back into a tab through its title.
 * Topic lists are built once and kept in controllerDic_, resting on the hidden shelf_ while not
 * shown, whereas the sub-board list is made anew. The filter and publish entries come from the
 * user's settings for the board id.
 */
#include "topics/board/HVTopicListComplexComponentView.h"

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Screen.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/board/HVfilterView.h"
#include "topics/boards/HVBoardListComponentView.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVSegmentedControl.h"
#include "widgets/HVSelectChoiceListView.h"

namespace hv {

namespace {

constexpr double kTabsHeight = 36;

struct Tab {
  const char* key;
  const char* orderby;  // none: the sub-board list
};
constexpr Tab kAll{"HV_TopicList_All", "all"};
constexpr Tab kNew{"HV_TopicList_Title_New", "new"};
constexpr Tab kMarrow{"HV_TopicList_Marrow", "marrow"};
constexpr Tab kTop{"HV_TopicList_Top", "top"};
constexpr Tab kBoards{"HV_TopicList_aclass", nullptr};

// Gives three to five tabs. With content and sub-boards: all, new, marrow, top, boards. With
// sub-boards alone the boards tab takes the first place; with neither, new, marrow and top remain.
std::vector<Tab> tabSet(bool hasContent, bool hasSubBoards) {
  std::vector<Tab> tabs;
  if (hasContent) tabs.push_back(kAll);
  if (!hasContent && hasSubBoards) tabs.push_back(kBoards);
  tabs.insert(tabs.end(), {kNew, kMarrow, kTop});
  if (hasContent && hasSubBoards) tabs.push_back(kBoards);
  return tabs;
}

// Finds the tab from its displayed text, so the tab titles must differ in each language: of two
// equal ones the first in this order wins. The result points at the constants above, which lets
// builtTab compare it with kAll by address.
const Tab* tabTitled(const std::string& title) {
  for (const Tab* tab : {&kAll, &kNew, &kMarrow, &kTop, &kBoards})
    if (HVLocalizedString(tab->key) == title) return tab;
  return nullptr;
}

std::shared_ptr<HVComponentModel> makeItem(const char* type, const char* icon) {
  auto item = std::make_shared<HVComponentModel>();
  item->type = type;
  item->icon = icon;
  return item;
}

std::optional<std::string> jsonText(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  if (!value) return std::nullopt;
  return filterText(*value);
}

// The pager deletes the pages it lets go of, but a built topic tab lives as long as the board page: the pager
// gets a holder, which hands its tab back to the shelf when the pager takes it away.
class TabHolder : public ui::View {
 public:
  TabHolder(const ui::Rect& frame, ui::View* tab, ui::View* shelf) : ui::View(frame), tab_(tab), shelf_(shelf) {
    tab_->setFrame(bounds());
    // The tab may come from the shelf, where an earlier handback left it hidden, so it is shown
    // again.
    tab_->setHidden(false);
    addSubview(tab_);
  }

 protected:
  void didMoveToSuperview() override {
    // Runs for attaching and detaching alike; only a missing superview means the pager let go.
    // Moving the tab to the shelf takes it out of this view's children before the holder is
    // deleted, and clearing tab_ keeps that from happening twice.
    if (superview() || !tab_) return;
    tab_->setHidden(true);
    shelf_->addSubview(tab_);
    tab_ = nullptr;
  }

 private:
  ui::View* tab_;
  ui::View* shelf_;
};

}  // namespace

HVTopicListComplexComponentView::HVTopicListComplexComponentView(const ui::Rect& frame)
    : HVBaseComponentView(frame), shelf_(new ui::View(ui::Rect{})) {
  // The shelf is a hidden child of the page, so tabs parked on it stay in the view tree but are
  // not drawn.
  shelf_->setHidden(true);
  addSubview(shelf_);
}

std::optional<std::string> HVTopicListComplexComponentView::boardId() const {
  const auto& model = element() ? element()->model : nullptr;
  return model && model->extParams ? model->extParams->forumId : std::nullopt;
}

std::shared_ptr<HVModuleModel> HVTopicListComplexComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  if (element() && element()->model) module->title = element()->model->title;
  module->centerTopBarArrowIcon = true;
  module->rightTopbarList = {makeItem("publish", "fr_forum_top_bar_button17"),
                             makeItem("search", "fr_forum_top_bar_button10")};
  return module;
}

void HVTopicListComplexComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(std::move(element));
  // The order matters: the pager takes its page count from titleArr_ and its position from the
  // segmented control, both made in loadSecondaryNav. Adding the control last puts it above the
  // pager.
  loadSecondaryNav();
  loadPageScroll();
  addSubview(segmentedControl_);
}

void HVTopicListComplexComponentView::loadSecondaryNav() {
  const auto& e = *element();
  titleArr_.clear();
  for (const auto& tab : tabSet(e.boardContent != 0, e.huaSubBoard)) titleArr_.push_back(HVLocalizedString(tab.key));
  segmentedControl_ = new HVSegmentedControl(titleArr_);
  segmentedControl_->visitSize = std::min<int>(static_cast<int>(titleArr_.size()), 5);
  segmentedControl_->textFont = ui::Font::systemFont(14);
  segmentedControl_->textColor = ui::Color::skin("fr_forum_tabbar_normal_color");
  segmentedControl_->selectedTextFont = ui::Font::systemFont(15);
  segmentedControl_->selectedTextColor = ui::Color::skin("fr_forum_tabbar_press_color");
  const bool card = e.model && e.model->style.value_or("") == "card";
  segmentedControl_->selectionStyle = card ? HVSegmentedControl::FixedWidthStripe : HVSegmentedControl::FullWidthStripe;
  segmentedControl_->selectionIndicatorLocation =
      card ? HVSegmentedControl::BelowTitles : HVSegmentedControl::OverTitles;
  segmentedControl_->selectionIndicatorStripLayer()->setContentsImage(
      ui::Image::named(card ? "fr_forum_tab_style2_arrow1" : "fr_forum_tab_style1_glide"));
  segmentedControl_->selectionIndicatorHeight = card ? 10 : 3;
  if (card) segmentedControl_->selectionIndicatorWidth = 16;
  segmentedControl_->drawControlWithFrame({0, 0, ui::Screen::main().bounds().width(), kTabsHeight},
                                          ui::Image::named(card ? "fr_forum_tab_style2_bg" : "fr_forum_tab_style1_bg"));
  // pageScroll_ is not set up yet here; the handler reads it only when the selection changes,
  // after loadPageScroll has created it.
  segmentedControl_->addAction(
      [this](ui::Control&) { pageScroll_->setCurrentItem(segmentedControl_->selectedSegmentIndex()); },
      ui::ValueChanged);
}

void HVTopicListComplexComponentView::loadPageScroll() {
  // The control sits at y 0, so a page 600 high leaves a pager that starts at 36 and is 564 high.
  pageScroll_ = new HVPageScrollView(
      {0, segmentedControl_->y() + kTabsHeight, ui::Screen::main().bounds().width(), h() - kTabsHeight});
  pageScroll_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  pageScroll_->pageDelegate = this;
  pageScroll_->pageCount = static_cast<int>(titleArr_.size());
  addSubview(pageScroll_);
  // Comes after the delegate and the page count, which the pager needs to fetch its first page.
  pageScroll_->setCurrentItem(0);
}

ui::View* HVTopicListComplexComponentView::pageItemViewWithPositon(int position) {
  auto* tab = builtTab(position);
  // A null tab or a sub-board list goes to the pager as it is and may be deleted by it; a topic
  // list must be wrapped, or controllerDic_ would keep a dangling pointer.
  if (!tab || dynamic_cast<HVBoardListComponentView*>(tab)) return tab;  // the pager's own
  return new TabHolder(pageScroll_->bounds(), tab, shelf_);
}

HVBaseComponentView* HVTopicListComplexComponentView::builtTab(int position) {
  if (auto it = controllerDic_.find(position); it != controllerDic_.end()) return it->second;
  // A negative position becomes a huge index here and fails the size check, so like one past the
  // end it gives null.
  const auto index = static_cast<std::size_t>(position);
  const Tab* tab = index < titleArr_.size() ? tabTitled(titleArr_[index]) : nullptr;
  const ui::Rect frame = pageScroll_->bounds();
  if (tab && !tab->orderby) {
    // Built again each time the pager asks: the pager keeps it only while it is near.
    auto* boards = new HVBoardListComponentView(frame);
    boards->setComponetElement(element());
    return boards;
  }
  if (!tab) return nullptr;
  {
    const auto& own = element()->model;
    // A fresh model takes over the board id and style but gets its own order; sharing the page's
    // model would make all tabs write to the same orderby.
    auto model = std::make_shared<HVComponentModel>();
    model->style = own ? own->style : std::nullopt;
    model->extParams = std::make_shared<HVExtParamsModel>();
    if (own && own->extParams) {
      model->extParams->forumId = own->extParams->forumId;
      model->extParams->subDetailViewStyle = own->extParams->subDetailViewStyle;
    }
    model->extParams->listTitleLength = 40;
    model->extParams->listSummaryLength = 40;
    model->extParams->listImagePosition = 2;
    model->extParams->orderby = tab->orderby;
    auto child = std::make_shared<HVComponentViewBaseModel>();
    child->model = model;
    auto* list = new HVTopicListComponentView(frame);
    // Only the all tab is remembered, as the filter's first target; the pointer is not set on a
    // board without content.
    if (tab == &kAll) allTopicListView_ = list;
    list->setComponetElement(child);
    // The list needs a parent even before it is shown: showFilter may build one without the pager
    // asking for it.
    shelf_->addSubview(list);
    controllerDic_[position] = list;
    return list;
  }
}

void HVTopicListComplexComponentView::pageSelectedCurrentPosition(int position) {
  segmentedControl_->setSelectedSegmentIndex(position, true);
}

void HVTopicListComplexComponentView::HVSegmentScrollViewSelectedAnimationMoveToIndex(int index) {
  pageScroll_->setCurrentItem(index);
  segmentedControl_->setSelectedSegmentIndex(index, true, false);
}

void HVTopicListComplexComponentView::topNavBarButtonClick(ui::View* button) {
  const auto model = button ? myModel(*button) : nullptr;
  const std::string type = model ? model->type.value_or("") : "";
  if (type == "topCentButton") showFilter();
  if (type == "publish") showPublish();
}

void HVTopicListComplexComponentView::showFilter() {
  auto items =
      HVUserData::sharedInstance().userSettings().getFilterInfoNewTopicPannelWithBoardID(boardId().value_or(""));
  if (items.empty()) HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("HV_TopicList_no_class"), 0.7);
  if (filterView_) {
    filterView_->setHidden(!filterView_->isHidden());
    return;
  }
  filterView_ = new HVfilterView({(w() - 130) * 0.5, 0, 130, 88}, std::move(items));
  filterView_->buttonCall = [this](const HVfilterItem* item) {
    HVSegmentScrollViewSelectedAnimationMoveToIndex(0);
    // Without an all tab the filter goes to the first topic tab.
    HVTopicListComponentView* target = allTopicListView_;
    for (int i = 0; !target && i < static_cast<int>(titleArr_.size()); ++i)
      target = dynamic_cast<HVTopicListComponentView*>(builtTab(i));
    if (target)
      target->refreshWithFilterType(item ? item->filterType : std::nullopt,
                                    item ? filterText(item->filterId) : std::nullopt);
    filterView_->setHidden(true);
  };
  addSubview(filterView_);
}

void HVTopicListComplexComponentView::showPublish() {
  // Asked first, so no menu is built for someone who has yet to log in.
  if (HVNavigationHelper::cheakNeedLogin()) return;
  const auto kinds =
      HVUserData::sharedInstance().userSettings().getPostInfoNewTopicPannelWithBoardID(boardId().value_or(""));
  std::vector<boost::json::object> entries;
  std::vector<std::string> titles;
  if (kinds && kinds->is_array()) {
    for (const auto& kind : kinds->as_array()) {
      if (!kind.is_object()) continue;
      entries.push_back(kind.as_object());
      if (auto title = jsonText(kind.as_object(), "title")) titles.push_back(*title);
    }
  }
  if (titles.size() == 1) {
    SendTopicWithType(jsonText(entries.front(), "type").value_or(""), jsonText(entries.front(), "actionId"));
    return;
  }
  if (!choiceView_) {
    const double W = ui::Screen::main().bounds().width();
    choiceView_ = new HVSelectChoiceListView({W - 105, 0, 100, titles.size() * HVSelectChoiceListView::kRowHeight}, {},
                                             titles, 2, 6);
    // The handler runs after showPublish has returned, so it holds its own copy of entries and
    // finds the chosen one by title.
    choiceView_->setDidSelectChoiceListViewFinish([this, entries](const std::string& chosen) {
      for (const auto& entry : entries)
        if (jsonText(entry, "title") == chosen)
          SendTopicWithType(jsonText(entry, "type").value_or(""), jsonText(entry, "actionId"));
    });
    addSubview(choiceView_);
    // Hidden here because the line below flips the state: the first tap thus ends with the menu
    // shown, and the next one hides it.
    choiceView_->setHidden(true);
  }
  choiceView_->setHidden(!choiceView_->isHidden());
}

void HVTopicListComplexComponentView::SendTopicWithType(const std::string& kind,
                                                        const std::optional<std::string>& actionId) {
  // sort gives 375 and vote 376; an unknown or empty kind falls to 373.
  const int type = kind == "sort" ? 375 : kind == "vote" ? 376 : 373;
  HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(boardId(), actionId, type);
}

}  // namespace hv
