#pragma once
#include <map>

#include "platform/ScrollView.h"

namespace hv {

class TSLSlideScrollViewDelegate {
 public:
  virtual ~TSLSlideScrollViewDelegate() = default;
  virtual ui::View* pageItemViewWithPositon(int page) = 0;
  virtual void pageSelectedCurrentPosition(int page) = 0;
  // A drag back past the first page.
  virtual void pageScrollViewClosed() {}
};

// A paging strip of many virtual pages of which only the shown one and its two neighbours exist as views.
class TSLSlideScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  explicit TSLSlideScrollView(const ui::Rect& frame);

  TSLSlideScrollViewDelegate* pageDelegate() const { return pageDelegate_; }
  void setPageDelegate(TSLSlideScrollViewDelegate* delegate) { pageDelegate_ = delegate; }  // not owned
  int pageCount() const { return pageCount_; }
  void setPageCount(int count) { pageCount_ = count; }
  int currentPage() const { return currentPage_; }
  // Page views by page number.
  const std::map<int, ui::View*>& pageViewDic() const { return pageViewDic_; }

  void setCurrentItem(int page);
  void loadItemWithPosition(int page);
  ui::View* getCurrentItem(int page) const;

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity,
                                 ui::Point& targetContentOffset) override;

 private:
  void loadPage(int page);
  void beforehandLoadPageViewOffset(int page, int offset);
  void beforehandRemovePageView(int page, int offset);

  TSLSlideScrollViewDelegate* pageDelegate_ = nullptr;
  int pageCount_ = 0;
  int currentPage_ = 0;
  std::map<int, ui::View*> pageViewDic_;
};

}  // namespace hv
