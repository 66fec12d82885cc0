#pragma once
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/GestureRecognizer.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"

namespace hv {

class WFCollectionView;

class WFCollectionViewDataSource {
 public:
  virtual ~WFCollectionViewDataSource() = default;
  virtual int numberOfRowsInCollectionView(WFCollectionView& grid) = 0;
  // The item's view, as a rule from dequeueReusableViewForClass or made new; the grid owns it.
  virtual ui::View* cellForRowAtIndex(WFCollectionView& grid, int index) = 0;
  virtual double heightForRowAtIndex(WFCollectionView& grid, int index) = 0;
};

class WFCollectionViewDelegate {
 public:
  virtual ~WFCollectionViewDelegate() = default;
  virtual void didSelectCell(WFCollectionView&, ui::View&, int /*index*/) {}
  virtual void didLongSelectCell(WFCollectionView&, ui::View&, int /*index*/) {}
};

// The base of item views: the object shown, the grid and the index it was filled for.
class WFCollectionViewCell : public ui::View {
  Q_OBJECT

 public:
  using ui::View::View;
  virtual void prepareForReuse() {}
  virtual void fillCellWithObject(WFCollectionView* grid, const void* object, int index);
  static double rowHeightForObject(const void*, double /*columnWidth*/) { return 0; }

  const void* object = nullptr;
  WFCollectionView* collectionView = nullptr;
  int index = 0;
};

// A waterfall grid: equal-width columns, each item into the shortest column. Only the items near the visible
// area have views (recycled by class); frames are computed once per full layout. Taps and long presses report
// the index the view was placed for.
class WFCollectionView : public ui::ScrollView {
  Q_OBJECT

 public:
  static constexpr int kLookAheadRows = 8;

  explicit WFCollectionView(const ui::Rect& frame = {});
  ~WFCollectionView() override;

  ui::View* headerView() const { return headerView_; }
  void setHeaderView(ui::View* view);  // owned
  ui::View* footerView() const { return footerView_; }
  void setFooterView(ui::View* view);  // owned
  ui::View* ADView() const { return adView_; }
  void setADView(ui::View* view);  // owned

  double margin = 5;
  bool leftAndRightMarginZero = false;
  int numColsPortrait = 3;
  int numColsLandscape = 3;
  double colWidth() const { return colWidth_; }
  int numCols() const { return numCols_; }
  double offsetThreshold() const { return offsetThreshold_; }
  WFCollectionViewDelegate* collectionViewDelegate = nullptr;      // not owned
  WFCollectionViewDataSource* collectionViewDataSource = nullptr;  // not owned

  void reloadData() { relayoutViews(); }
  void relayoutViews();
  void removeAndAddCellsIfNecessary();
  ui::View* dequeueReusableViewForClass(const std::type_info& type);
  void enqueueReusableView(ui::View* view);
  // Every item's frame of the last full layout, by index, on whole points.
  const std::vector<ui::Rect>& itemFrames() const { return frames_; }
  // The item views now in the grid, by index.
  const std::map<int, ui::View*>& visibleViews() const { return visible_; }
  // How many full layouts and item views made so far (for measurements).
  int relayoutCount() const { return relayouts_; }

  bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

 protected:
  void layoutSubviews() override;
  void contentOffsetDidChange() override;

 private:
  std::optional<int> placedIndex(const ui::View* view) const;
  void didSelectView(ui::GestureRecognizer& recognizer);
  void handleLongpressGesture(ui::GestureRecognizer& recognizer);
  void attachRecognizers(ui::View* view);
  ui::Rect window() const;

  ui::View* headerView_ = nullptr;
  ui::View* footerView_ = nullptr;
  ui::View* adView_ = nullptr;
  double colWidth_ = 0;
  int numCols_ = 0;
  double lastOffset_ = 0;
  double offsetThreshold_ = 0;
  double lastWidth_ = 0;
  ui::InterfaceOrientation orientation_;
  std::map<std::type_index, std::vector<ui::View*>> reusable_;
  std::map<int, ui::View*> visible_;
  std::vector<ui::Rect> frames_;
  int relayouts_ = 0;
};

}  // namespace hv
