#pragma once
// The grid the share sheet slides up: a tile per usable platform, four to a row, and a cancel button; a tile
// sends the sheet's item to its platform (the dispatch also serves direct shares, on a grid never shown).
#include <functional>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/View.h"
#include "share/FRSGlobals.h"

namespace ui {
class Label;
class ScrollView;
class ImageView;
}  // namespace ui

namespace hv {

struct FRShareItem;

class QWBaseMenu : public ui::View {
 public:
  using ui::View::View;
  int style() const { return style_; }
  virtual void setStyle(int style) { style_ = style; }

 private:
  int style_ = 0;
};

// The tappable part of a tile; its tag is the platform code.
class QWGridItem : public ui::Button {
 public:
  QWGridItem(const std::string& title, const ui::Image& image);

 protected:
  void layoutSubviews() override;
};

class FRSGridCell : public ui::View {
 public:
  FRSGridCell(const std::string& title, const ui::Image& image);
  QWGridItem* button() const { return button_; }

 protected:
  void layoutSubviews() override;

 private:
  ui::ImageView* rightLine_;
  ui::ImageView* downLine_;
  QWGridItem* button_;
};

class QWGridMenu : public QWBaseMenu {
 public:
  static constexpr double kCancelHeight = 35;
  static constexpr double kActionDelay = 0.15;

  // Codes as texts in display order, and the usable-platform dictionary they came from.
  QWGridMenu(std::vector<std::string> types, FRSPlatformIds sdkKeyDict);
  ~QWGridMenu() override;

  void triggerSelectedAction(std::function<void(int index)> handle) { actionHandle_ = std::move(handle); }
  void setStyle(int style) override;
  // Sends the sheet's item to the platform of this code.
  void tapIndex(int code);

  const std::vector<FRSGridCell*>& items() const { return items_; }
  ui::Button* cancelButton() const { return cancelButton_; }
  static std::string tileTitle(int code);

 private:
  void tapAction(int code);
  void layOut();

  std::function<void(int)> actionHandle_;
  FRSPlatformIds sdkKeyDict_;
  ui::Label* titleLabel_;
  ui::ScrollView* contentScrollView_;
  ui::Button* cancelButton_;
  std::vector<FRSGridCell*> items_;
  std::vector<ui::ImageView*> rowLines_;
  bool tapped_ = false;  // the grid takes one tap
};

}  // namespace hv
