#pragma once
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/View.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
}  // namespace ui

namespace hv {

// A drop-down menu under a top-bar button: title rows 40 points high in a list box on a stretched bubble,
// optionally with a normal and pressed icon per row and one row coloured as the current choice. The menu covers
// the screen below its top, so a tap outside the list box hides it; a menu without rows shows nothing, so it
// takes no tap and no back key. Rows are tagged 100 + index; from maxNum titles on the box holds maxNum rows and
// scrolls.
class HVSelectChoiceListView : public ui::View {
  Q_OBJECT

 public:
  using Icons = std::vector<std::vector<std::string>>;  // per row: the normal and the pressed picture
  static constexpr double kRowHeight = 40;
  static constexpr int kFirstTag = 100;
  static constexpr double kShowChangeDuration = 0.35;

  // frame: the list box's x, the menu's top, the box's width and height.
  HVSelectChoiceListView(const ui::Rect& frame, std::vector<std::string> titles, int type, int maxNum);
  HVSelectChoiceListView(const ui::Rect& frame, std::vector<std::string> titles, int highlighted, int type, int maxNum);
  HVSelectChoiceListView(const ui::Rect& frame, Icons icons, std::vector<std::string> titles, int type, int maxNum);
  HVSelectChoiceListView(const ui::Rect& frame, Icons icons, std::vector<std::string> titles, int highlighted, int type,
                         int maxNum);
  // Icon pairs as pairs; a template, so that "{}" for no icons chooses the one above.
  template <class Pairs,
            std::enable_if_t<std::is_same_v<Pairs, std::vector<std::pair<std::string, std::string>>>, int> = 0>
  HVSelectChoiceListView(const ui::Rect& frame, const Pairs& icons, std::vector<std::string> titles, int type,
                         int maxNum)
      : HVSelectChoiceListView(frame, iconsOf(icons), std::move(titles), type, maxNum) {}

  void setDidSelectChoiceListViewFinish(std::function<void(const std::string&)> finish) { block_ = std::move(finish); }
  // Shows a hidden menu, hides a shown one.
  void ChoiceViewShowChange();
  bool isOpenFrontLayer() const override { return !isHidden() && arrayCount_ > 0; }
  void closeForBack() override { ChoiceViewShowChange(); }
  // Retitles the row with that tag, wherever it lies; the favourite row's icon follows its title.
  void changeStateWithTag(int tag, const std::string& title);

  int maxNum() const { return maxNum_; }
  int arrayCount() const { return arrayCount_; }
  int imageType() const { return imageType_; }
  ui::ImageView* imageView() const { return imageView_; }
  ui::ScrollView* scrollView() const { return scrollView_; }  // only from maxNum titles on
  static std::string backgroundImageName(int type);

 private:
  struct Rows {
    std::optional<Icons> icons;
    std::vector<std::string> titles;
    std::optional<int> highlighted;
  };
  HVSelectChoiceListView(const ui::Rect& frame, Rows rows, int type, int maxNum);
  static Icons iconsOf(const std::vector<std::pair<std::string, std::string>>& pairs);
  ui::Button* makeRow(const Rows& rows, std::size_t index, double width);
  void doSelected(ui::Button& row);

  int maxNum_ = 0;
  int arrayCount_ = 0;
  int imageType_ = 0;
  ui::ImageView* imageView_ = nullptr;
  ui::ScrollView* scrollView_ = nullptr;
  std::function<void(const std::string&)> block_;
};

}  // namespace hv
