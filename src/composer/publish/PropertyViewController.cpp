/*
 * Turns the ways of showing a post that a board allows into check boxes, and turns the boxes back
 * into flags once the page has closed. viewDidLoad fills the list from getPropety and then checks
 * the boxes whose flags were handed in, so setCheckedFlags has to come before the view loads.
 * GoBack dismisses the page first, and selectFinish then reads the buttons and calls the delegate.
 * One number from 1 to 3 links the steps, as item id, button tag and array position plus one.
 */
#include "composer/publish/PropertyViewController.h"

#include "api/HVModuleModel.h"
#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVTopNavigationView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Screen.h"

namespace hv {

namespace {

struct Option {
  const char* id;
  const char* key;
};
// The position here is shared with the arrays in getPropety, viewDidLoad, summaryOf and
// selectFinish. Entry i carries id i + 1, so "2" sits at index 1 and means the anonymous flag;
// reordering one array alone would report the wrong option.
constexpr Option kOptions[] = {
    {"1", "sendTopic_hide_topic"}, {"2", "sendTopic_anonymity_topic"}, {"3", "sendTopic_only_author_view"}};

}  // namespace

FRBoxChoiceView::FRBoxChoiceView() : ui::View(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 160}) {
  const ui::Rect screen = ui::Screen::main().bounds();
  setY(screen.height());
  scroView_ = new ui::ScrollView(bounds());
  scroView_->setBackgroundColor(ui::Color::white());
  scroView_->setShowsVerticalScrollIndicator(true);
  addSubview(scroView_);
}

void FRBoxChoiceView::loadBoxChoiceViewWithItems(const std::vector<FRBoxChoiceItem>& items) {
  // A second load replaces the list, so the old rows go before new ones are placed from the top
  // again.
  for (auto* row : rows_) delete row;
  rows_.clear();
  const double width = ui::Screen::main().bounds().width();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* row = new ui::View(ui::Rect{0, 40.0 * static_cast<double>(i), width, 40});
    row->setBackgroundColor(ui::Color::white());
    auto* label = new ui::Label(ui::Rect{50, 0, width - 50, 40});
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(ui::Color::black());
    label->setText(items[i].name);
    row->addSubview(label);
    auto* check = new ui::Button(ui::Rect{10, 10, 300, 25});
    check->setImage(ui::Image::named("fr_forum_detail_select_n.png"));
    check->setImage(ui::Image::named("fr_forum_detail_select_h.png"), ui::StateHighlighted);
    check->setImage(ui::Image::named("fr_forum_detail_select_h.png"), ui::StateSelected);
    // The button is 300 wide so that a tap on the name toggles it too. The right inset of 275
    // leaves 25 by 25 at the left for the image.
    check->setContentEdgeInsets({0, 0, 0, 275});
    // std::stoi throws on text that does not start with a number, so each ID has to be numeric.
    check->setTag(std::stoi(items[i].ID));
    check->addAction([check](ui::Control&) { check->setSelected(!check->isSelected()); }, ui::TouchUpInside);
    row->addSubview(check);
    scroView_->addSubview(row);
    rows_.push_back(row);
  }
}

std::vector<ui::Button*> FRBoxChoiceView::checkButtons() const {
  std::vector<ui::Button*> buttons;
  for (auto* row : rows_)
    for (auto* view : row->subviews())
      if (auto* button = dynamic_cast<ui::Button*>(view)) buttons.push_back(button);
  return buttons;
}

PropertyViewController::PropertyViewController(std::optional<std::string> boardId, std::optional<std::string> topicId)
    : boardId_(std::move(boardId)), topicId_(std::move(topicId)) {}

// A topic id that is present and not empty means a reply. The list is empty when the user data has
// no options for the board.
std::vector<FRBoxChoiceItem> PropertyViewController::getPropety() const {
  const bool reply = topicId_ && !topicId_->empty();
  const auto options = HVUserData::sharedInstance().getTopicPropertyWith(boardId_.value_or(""), reply);
  std::vector<FRBoxChoiceItem> items;
  if (!options) return items;
  const bool offered[] = {options->topicIsHidden, options->topicIsisAnonymous, options->topicIsOnlyAuthor};
  for (std::size_t i = 0; i < 3; ++i)
    if (offered[i]) items.push_back({HVLocalizedString(kOptions[i].key), kOptions[i].id});
  return items;
}

void PropertyViewController::viewDidLoad() {
  view()->setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));
  auto module = std::make_shared<HVModuleModel>();
  module->title = "可见设置";
  auto* bar = new HVTopNavigationView();
  view()->addSubview(bar);
  bar->setPresentControll(true);
  bar->setupInitAndNeedBackButton(false, [](ui::View*) {}, module, std::nullopt);
  // The page has to be owned by a shared_ptr, or this pointer is empty and the button does
  // nothing.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto* back = new ui::Button(ui::Rect{0, HVTopNavigationView::kStatusOffset, 60, 44});
  back->setTitle("完成");
  back->setTitleColor(ui::Color::skin("fr_forum_topbar_button_color"));
  back->addAction(
      [this, weak](ui::Control&) {
        if (weak.lock()) GoBack();
      },
      ui::TouchUpInside);
  bar->addSubview(back);
  boxChoiceView_ = new FRBoxChoiceView();
  boxChoiceView_->loadBoxChoiceViewWithItems(getPropety());
  boxChoiceView_->setY(69);
  view()->addSubview(boxChoiceView_);
  // Tag 3 reads index 2, the author-only flag. A flag that is none differs from "1" and leaves its
  // box unchecked.
  const std::optional<std::string>* flags[] = {&checked_.hidden, &checked_.anonymous, &checked_.onlyAuthor};
  for (auto* check : boxChoiceView_->checkButtons())
    check->setSelected(check->tag() >= 1 && check->tag() <= 3 && *flags[check->tag() - 1] == "1");
}

void PropertyViewController::GoBack() {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The flags are read in the completion, so the delegate hears of them after the page has been
  // dismissed.
  dismissViewControllerAnimated(true, [this, weak] {
    if (weak.lock()) selectFinish();
  });
}

std::string PropertyViewController::summaryOf(const Flags& flags) {
  std::string summary;
  const std::optional<std::string>* set[] = {&flags.hidden, &flags.anonymous, &flags.onlyAuthor};
  for (std::size_t i = 0; i < 3; ++i)
    if (*set[i] == "1") summary += " " + HVLocalizedString(kOptions[i].key);
  return summary;
}

void PropertyViewController::selectFinish() {
  // Starts with no flags, so an option the board does not offer is reported as none even if it was
  // set before the page opened.
  Flags result;
  std::optional<std::string>* set[] = {&result.hidden, &result.anonymous, &result.onlyAuthor};
  for (auto* check : boxChoiceView_->checkButtons())
    if (check->isSelected() && check->tag() >= 1 && check->tag() <= 3) *set[check->tag() - 1] = "1";
  if (delegate_)
    delegate_->propertyViewSelectedTopicHidden(result.hidden, result.anonymous, result.onlyAuthor, summaryOf(result));
}

}  // namespace hv
