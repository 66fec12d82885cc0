/*
 * Keeps the table as its own delegate, so each row, section, selection and scroll call arrives
 * here first and is then handed to the screen's PullTableViewDelegate if one is set. Missing
 * answers are filled with defaults. Scroll and drag events also feed the pull controls, which
 * watch for refresh and load-more pulls, and every layout pass puts the footer back in place.
 */
#include "widgets/HVPullTableView.h"

namespace hv {

HVPullTableView::HVPullTableView(const ui::Rect& frame, ui::TableViewStyle style, const std::string& arrowImageName,
                                 const ui::Color& textColor, const std::string& backgroundImage)
    : ui::TableView(frame, style), pull_(*this, arrowImageName, textColor, backgroundImage) {
  auto* background = new ui::View();
  if (!backgroundImage.empty()) background->setContentsImage(ui::Image::named(backgroundImage));
  setBackgroundView(background);
  setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  // The calls below arrive only while the table is its own delegate; replacing it would cut off
  // the pull controls as well as the screen's answers.
  setDelegate(this);
}

HVPullTableView::HVPullTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : HVPullTableView(frame, style, "", ui::Color::black(), "") {}

HVPullTableView::HVPullTableView(const ui::Rect& frame) : HVPullTableView(frame, ui::TableViewStyle::Plain) {}

std::optional<double> HVPullTableView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  std::optional<double> height;
  // No delegate and an empty answer both end in the 50-point default; an explicit 0 is a real
  // answer and is kept.
  if (pullTableViewDelegate_) height = pullTableViewDelegate_->pullTableViewHeightForRowAtIndexPath(*this, path);
  return height.value_or(kDefaultRowHeight);
}

std::optional<double> HVPullTableView::heightForHeaderInSection(ui::TableView&, int section) {
  std::optional<double> height;
  if (pullTableViewDelegate_) height = pullTableViewDelegate_->pullTableViewHeightForHeaderInSection(*this, section);
  return height.value_or(0);
}

std::optional<double> HVPullTableView::heightForFooterInSection(ui::TableView&, int section) {
  std::optional<double> height;
  if (pullTableViewDelegate_) height = pullTableViewDelegate_->pullTableViewHeightForFooterInSection(*this, section);
  return height.value_or(0);
}

ui::View* HVPullTableView::viewForHeaderInSection(ui::TableView&, int section) {
  return pullTableViewDelegate_ ? pullTableViewDelegate_->pullTableViewViewForHeaderInSection(*this, section) : nullptr;
}

ui::View* HVPullTableView::viewForFooterInSection(ui::TableView&, int section) {
  return pullTableViewDelegate_ ? pullTableViewDelegate_->pullTableViewViewForFooterInSection(*this, section) : nullptr;
}

void HVPullTableView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (pullTableViewDelegate_) pullTableViewDelegate_->pullTableViewDidSelectRowAtIndexPath(*this, path);
}

void HVPullTableView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // The pull controls react before the screen hears of the same movement.
  pull_.scrollViewDidScroll(scrollView);
  if (pullTableViewDelegate_) pullTableViewDelegate_->pullScrollViewDidScroll(scrollView);
}

void HVPullTableView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
  pull_.scrollViewDidEndDragging(scrollView, willDecelerate);
}

void HVPullTableView::layoutSubviews() {
  ui::TableView::layoutSubviews();
  // Runs after the base layout so that the content height read here is the one that layout left.
  pull_.placeFooter(contentSize().height);
}

}  // namespace hv
