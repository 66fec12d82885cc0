/*
 * Shows a long list of items in columns of uneven heights while keeping views only for those near
 * the visible area. A relayout asks the data source for all the heights and fixes a frame per
 * index; scrolling then only swaps views in and out against those frames. Views that leave go to a
 * pool sorted by class, from which the data source can take them back when asked for a cell.
 * visible_ maps indices to placed views and also tells taps and long presses which item they hit.
 */
#include "widgets/WFCollectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/LongPressGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"

namespace hv {

namespace {
// The grid's own tap recogniser, told apart from others by its class.
class WFCollectionViewTapGestureRecognizer : public ui::TapGestureRecognizer {
 public:
  using ui::TapGestureRecognizer::TapGestureRecognizer;
};

bool isPortrait(ui::InterfaceOrientation o) {
  return o == ui::InterfaceOrientation::Portrait || o == ui::InterfaceOrientation::PortraitUpsideDown;
}
}  // namespace

// Only the pointers are stored, so the object must live as long as the cell uses it.
void WFCollectionViewCell::fillCellWithObject(WFCollectionView* grid, const void* filled, int at) {
  object = filled;
  collectionView = grid;
  index = at;
}

WFCollectionView::WFCollectionView(const ui::Rect& frame)
    : ui::ScrollView(frame),
      offsetThreshold_(std::floor(frame.height() / 4)),
      orientation_(ui::Screen::main().statusBarOrientation()) {
  setAlwaysBounceVertical(true);
}

WFCollectionView::~WFCollectionView() {
  // Pooled views have been taken out of the view tree, so nothing else would delete them.
  for (auto& [type, views] : reusable_) {
    for (ui::View* view : views) delete view;
  }
}

// Takes ownership and deletes the previous view. The new one joins the grid at the next relayout,
// unlike the ad view, which is added at once.
void WFCollectionView::setHeaderView(ui::View* view) {
  delete headerView_;
  headerView_ = view;
}

void WFCollectionView::setFooterView(ui::View* view) {
  delete footerView_;
  footerView_ = view;
}

void WFCollectionView::setADView(ui::View* view) {
  delete adView_;
  adView_ = view;
  if (view != nullptr) addSubview(view);
}

void WFCollectionView::layoutSubviews() {
  const auto orientation = ui::Screen::main().statusBarOrientation();
  if (orientation != orientation_) {
    orientation_ = orientation;
    // A new orientation can change the column count and a new width the column width, so both
    // rebuild every frame; plain scrolling keeps the frames.
    relayoutViews();
  } else if (lastWidth_ != w()) {
    // The threshold is a quarter of the initial height. At 800 high, cells are swapped only after
    // more than 200 points of scrolling, and the same 200 are kept filled above and below, so the
    // edge is not reached empty.
    relayoutViews();
  } else if (std::abs(static_cast<float>(lastOffset_ - contentOffset().y)) > offsetThreshold_) {
    lastOffset_ = contentOffset().y;
    removeAndAddCellsIfNecessary();
  }
  lastWidth_ = w();
}

// Scrolling only requests a layout; the cell work is done in layoutSubviews.
void WFCollectionView::contentOffsetDidChange() { setNeedsLayout(); }

void WFCollectionView::relayoutViews() {
  ++relayouts_;
  // At least one column, since the width is divided by this count below.
  numCols_ = std::max(1, isPortrait(orientation_) ? numColsPortrait : numColsLandscape);
  // Every placed view goes back to the pool first, because indices and frames may mean other items
  // after this.
  for (auto& [index, view] : visible_) enqueueReusableView(view);
  visible_.clear();
  frames_.clear();
  const int count = collectionViewDataSource ? collectionViewDataSource->numberOfRowsInCollectionView(*this) : 0;
  double top = margin;
  if (headerView_ != nullptr) {
    headerView_->setW(w());
    addSubview(headerView_);
    top = headerView_->bottom();
  }
  double adHeight = 0;
  if (adView_ != nullptr) {
    adView_->setY(0);
    adHeight = adView_->h();
  }
  double height = h();
  if (count >= 1) {
    std::vector<float> bottoms(static_cast<std::size_t>(numCols_), static_cast<float>(top + adHeight));
    const int gaps = leftAndRightMarginZero ? numCols_ - 1 : numCols_ + 1;
    // Width 320 with margin 10 and 3 columns has 4 gaps and gives floor(280 / 3) = 93; without
    // outer margins there are 2 gaps and it gives 100.
    colWidth_ = std::floor(static_cast<float>((w() - margin * gaps) / numCols_));
    for (int i = 0; i < count; ++i) {
      // Each item goes to the shortest column, the leftmost on a tie. With 2 columns starting at
      // 10, margin 10 and heights 100, 50 and 80, the first two items fill the columns to 120 and
      // 70, so the third lands in the second column at 70.
      const auto shortest =
          static_cast<std::size_t>(std::min_element(bottoms.begin(), bottoms.end()) - bottoms.begin());
      const double x = (leftAndRightMarginZero ? 0 : margin) + static_cast<double>(shortest) * (margin + colWidth_);
      const double y = bottoms[shortest];
      const double itemHeight = collectionViewDataSource->heightForRowAtIndex(*this, i);
      frames_.push_back(ui::Rect{std::trunc(x), std::trunc(y), std::trunc(colWidth_), std::trunc(itemHeight)});
      // An item without height still gets a frame, so frames_ stays aligned with the indices, but
      // it takes no room or margin.
      if (itemHeight > 0) bottoms[shortest] = static_cast<float>(y + itemHeight + margin);
    }
    height = std::max(0.0, static_cast<double>(*std::max_element(bottoms.begin(), bottoms.end())));
  }
  if (footerView_ != nullptr) {
    footerView_->setY(height);
    footerView_->setW(w());
    addSubview(footerView_);
    height += footerView_->h();
  }
  setContentSize({w(), height});
  removeAndAddCellsIfNecessary();
}

ui::Rect WFCollectionView::window() const {
  const ui::Point offset = contentOffset();
  // For a view 800 high with threshold 200 this covers 1200 points, starting 200 above the visible
  // top.
  return ui::Rect{offset.x, offset.y - offsetThreshold_, w(), h() + 2 * offsetThreshold_};
}

void WFCollectionView::removeAndAddCellsIfNecessary() {
  const int count = static_cast<int>(frames_.size());
  if (count == 0) return;
  const ui::Rect area = window();
  // Departing views are pooled before new cells are requested, so the data source can reuse them
  // in the same pass.
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (!it->second->frame().intersects(area)) {
      enqueueReusableView(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  int first = 0;
  int last = count;
  if (!visible_.empty()) {
    // New items can only be near the ones still placed, so the search widens by a few rows on each
    // side. After a jump that leaves none placed, all the frames are searched.
    first = std::max(0, visible_.begin()->first - kLookAheadRows * numCols_);
    last = std::min(count, visible_.rbegin()->first + kLookAheadRows * numCols_);
  }
  for (int i = first; i < last; ++i) {
    const ui::Rect& frame = frames_[static_cast<std::size_t>(i)];
    if (visible_.count(i) || !frame.intersects(area)) continue;
    ui::View* view = collectionViewDataSource->cellForRowAtIndex(*this, i);
    // An index without a view is not recorded, so the next pass asks for it again.
    if (view == nullptr) continue;
    view->setFrame(frame);
    addSubview(view);
    attachRecognizers(view);
    visible_[i] = view;
  }
}

void WFCollectionView::attachRecognizers(ui::View* view) {
  // A reused view still carries its recognizers as children; adding more would report one tap
  // several times.
  if (!view->findChildren<ui::GestureRecognizer*>(Qt::FindDirectChildrenOnly).isEmpty()) return;
  auto* tap = new WFCollectionViewTapGestureRecognizer(view, [this](ui::GestureRecognizer& r) { didSelectView(r); });
  tap->setDelegate(this);
  new ui::LongPressGestureRecognizer(view, [this](ui::GestureRecognizer& r) { handleLongpressGesture(r); });
  view->setUserInteractionEnabled(true);
}

// Matches the exact class, not a base class. The view leaves the pool, so the caller has to place
// or delete it; null means the caller should create one.
ui::View* WFCollectionView::dequeueReusableViewForClass(const std::type_info& type) {
  auto& pool = reusable_[std::type_index(type)];
  if (pool.empty()) return nullptr;
  ui::View* view = pool.back();
  pool.pop_back();
  return view;
}

void WFCollectionView::enqueueReusableView(ui::View* view) {
  // The cell is told while it still has its frame and superview.
  if (auto* cell = dynamic_cast<WFCollectionViewCell*>(view)) cell->prepareForReuse();
  view->setFrame({});
  view->removeFromSuperview();
  reusable_[std::type_index(typeid(*view))].push_back(view);
}

std::optional<int> WFCollectionView::placedIndex(const ui::View* view) const {
  for (const auto& [index, placed] : visible_) {
    if (placed == view) return index;
  }
  return std::nullopt;
}

void WFCollectionView::didSelectView(ui::GestureRecognizer& recognizer) {
  // The index is looked up at the time of the tap, because a reused view may now show another
  // item; a view that is not placed reports nothing.
  const auto index = placedIndex(recognizer.view());
  if (index && collectionViewDelegate) collectionViewDelegate->didSelectCell(*this, *recognizer.view(), *index);
}

void WFCollectionView::handleLongpressGesture(ui::GestureRecognizer& recognizer) {
  // A long press passes through several states; acting only on the first gives one report per
  // press.
  if (recognizer.state() != ui::GestureRecognizer::State::Began) return;
  const auto index = placedIndex(recognizer.view());
  if (index && collectionViewDelegate) collectionViewDelegate->didLongSelectCell(*this, *recognizer.view(), *index);
}

// A touch on a subview of another class than the item's does not count as a tap on the item.
bool WFCollectionView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
  if (dynamic_cast<WFCollectionViewTapGestureRecognizer*>(&recognizer) == nullptr) return true;
  const ui::View* item = recognizer.view();
  const ui::View* touched = touch.view;
  // Exact classes are compared, so a button inside an item keeps its touch from counting as a tap,
  // while a touch on the item itself passes.
  return item != nullptr && touched != nullptr && typeid(*touched) == typeid(*item);
}

}  // namespace hv
