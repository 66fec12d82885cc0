/*
 * Lays the choices out as tappable rows, sizes the popup to fit them and keeps each check in its
 * own row. A tap changes the checks first and then, in single-choice mode, runs onSingleChoice,
 * which leads to close(). close() merely runs the block given through setCancelButtonblock, so
 * hiding the popup takes a separate call to dismiss(), and the result is read from the rows that
 * choiceViews() returns.
 */
#include "composer/classified/MultipleChoiceView.h"

#include <QTransform>
#include <algorithm>

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

namespace hv {

namespace {

constexpr double kMultipleChoiceViewLabelMax = 120;

QTransform MultipleChoiceViewScale(double by) { return QTransform::fromScale(by, by); }

}  // namespace

ChoiceTextView::ChoiceTextView(const ui::Rect& frame, const std::string& title, const std::string& value)
    : ui::View(frame), value_(value) {
  label_ = new ui::Label(ui::Rect{8, 15, 100, 20});
  label_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  label_->setFont(ui::Font::boldSystemFont(14));
  label_->setText(title);
  label_->sizeToFit();
  // The cap stops a long title from pushing the check mark away: at the full 120 points the mark
  // spans 138 to 152.
  label_->setW(std::min(label_->w(), kMultipleChoiceViewLabelMax));
  title_ = label_->text();
  addSubview(label_);
  imageView_ = new ui::ImageView(ui::Rect{label_->right() + 10, 15, 14, 14});
  imageView_->setImage(ui::Image::named("fr_forum_camera_checked"));
  imageView_->setHidden(true);
  addSubview(imageView_);
  // The right 30 points take no taps.
  tapButton_ = new ui::Button(ui::Rect{0, 0, frame.width() - 30, frame.height()});
  tapButton_->addAction([this](ui::Control&) { doSelected(); }, ui::TouchUpInside);
  addSubview(tapButton_);
}

void ChoiceTextView::setSelected(bool selected) {
  isSelected_ = selected;
  imageView_->setHidden(!selected);
}

void ChoiceTextView::doSelected() {
  if (!isMultipleChoice) {
    for (auto* sibling : superview()->subviews())
      if (auto* choice = dynamic_cast<ChoiceTextView*>(sibling)) choice->setSelected(false);
  }
  // In single-choice mode the tapped row ends checked even when it was checked before; in
  // multiple-choice mode the tap toggles it.
  setSelected(!isSelected_ || !isMultipleChoice);
  // Runs last, so that whoever reads the checks from here finds them settled.
  if (onSingleChoice) onSingleChoice();
}

MultipleChoiceView::MultipleChoiceView(const ui::Rect& frame, std::vector<HVChoice> choices, bool isMultipleChoice)
    : ui::View(frame), choices_(std::move(choices)), isMultipleChoice_(isMultipleChoice) {
  scrollView_ = new ui::ScrollView(ui::Rect{0, 10, w(), h() - 10});
  addSubview(scrollView_);
  const double half = w() / 2;
  double contentHeight = 0;
  // Integer division puts two choices on a row: i = 3 gives x = half and y = 40. The last choice
  // is in the lowest row, so its bottom is the content height, 120 for five choices.
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    auto* choice = new ChoiceTextView({i % 2 == 0 ? 0 : half, static_cast<double>(i / 2) * kRowHeight, half, kRowHeight},
                                      choices_[i].name, choices_[i].value);
    choice->isMultipleChoice = isMultipleChoice_;
    if (!isMultipleChoice_) choice->onSingleChoice = [this] { close(); };
    scrollView_->addSubview(choice);
    contentHeight = choice->bottom();
  }
  scrollView_->setContentSize({0, contentHeight});
  const bool scrolls = contentHeight >= 200;
  // Replaces the height passed in the frame: five choices give 120 + 10 = 130, while nine fill
  // five rows, reach 200 and get the fixed scrolling height.
  setH(scrolls ? kScrollingHeight : contentHeight + 10);
  scrollView_->setH(scrolls ? kScrollingHeight : contentHeight);
  // Made after setH because it copies the final bounds, and inserted at index 0 so that it lies
  // beneath the rows.
  auto* frameView = new ui::ImageView(bounds());
  const auto image = ui::Image::named("fr_forum_popup_frame");
  frameView->setImage(image.stretchable(image.size().width / 2, image.size().height / 2));
  insertSubview(frameView, 0);
  closeButton_ = new ui::Button(ui::Rect{w() - 50, 4, 30, 30});
  closeButton_->setImageEdgeInsets({7, 7, 7, 7});
  closeButton_->setTag(80001);
  closeButton_->setImage(ui::Image::named("fr_forum_close_button_n"));
  closeButton_->setImage(ui::Image::named("fr_forum_close_button_n"), ui::StateHighlighted);
  closeButton_->addAction([this](ui::Control&) { close(); }, ui::TouchUpInside);
  addSubview(closeButton_);
}

std::vector<ChoiceTextView*> MultipleChoiceView::choiceViews() const {
  std::vector<ChoiceTextView*> found;
  for (auto* view : scrollView_->subviews())
    if (auto* choice = dynamic_cast<ChoiceTextView*>(view)) found.push_back(choice);
  return found;
}

void MultipleChoiceView::close() {
  if (closeBlock_) closeBlock_();
}

void MultipleChoiceView::show() {
  setHidden(false);
  setUserInteractionEnabled(true);
  setTransform(MultipleChoiceViewScale(1.3));
  setAlpha(0);
  ui::Animation::animateWithDuration(0.35, [this] {
    setTransform(MultipleChoiceViewScale(1));
    setAlpha(1);
  });
}

void MultipleChoiceView::dismiss() {
  // Taps stop at once, so a popup that is still fading cannot change a check or close again;
  // show() turns them back on.
  setUserInteractionEnabled(false);
  ui::Animation::animateWithDuration(0.35, [this] {
    setTransform(MultipleChoiceViewScale(0.01));
    setAlpha(0);
  });
}

}  // namespace hv
