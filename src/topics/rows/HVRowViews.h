#pragma once
// Small parts the list rows build their views from.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topics/rows/HVTopicRowLayouts.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

ui::Label* makeRowLabel(double points, std::string_view skinKey);
// A view showing a picture as its contents (hairlines, marks).
ui::View* makeContentsView(std::string_view imageName);
ui::Image stretchableImage(std::string_view name);
void applyRowText(ui::Label& label, const HVRowText& text);
// Loads a picture address, grey until it arrives; an empty address leaves the grey.
void loadRowPicture(ui::ImageView& view, const std::string& url, const ui::Image& placeholder = {});

// Shows a row's picture in its frame, or hides it and drops its pending load.
void fillRowPicture(ui::ImageView& view, bool shown, const ui::Rect& frame, const std::string& url,
                    const ui::Image& placeholder = {});

// The footer line of the flat and card rows: date, author and the two counts with their icons.
class HVRowFooterViews {
 public:
  static constexpr std::string_view kColor = "fr_forum_text4_flat_other_normal_color";

  explicit HVRowFooterViews(ui::View& parent, std::string_view hitsColorKey = kColor);
  void fill(const HVRowFooter& footer);

 private:
  ui::Label* date_;
  ui::Label* name_;
  ui::Label* hits_;
  ui::Label* replies_;
  ui::ImageView* hitsIcon_;
  ui::ImageView* repliesIcon_;
};

// Puts a new rich-text label in place of the last one (whose view leaves the parent): a reused row keeps
// nothing of its last topic's text.
ui::View* replaceRichLabel(std::unique_ptr<ZLAttributedLabelEx>& label, ui::View& parent, const std::string& text,
                           double points, std::string_view colorKey, double maxWidth, ui::Point origin);

}  // namespace hv
