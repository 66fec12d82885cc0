#pragma once
#include <memory>

#include "api/HVQuoteModel.h"
#include "platform/TableViewCell.h"

namespace ui {
class ImageView;
}

namespace hv {

// The passage a reply quotes, in a speech bubble.
class HVReplyQuoteCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  struct Layout {
    double height;
    ui::Rect bubble;
    ui::Rect text;  // inside the bubble
  };
  // Measures once per model (kept in textHight), on the text as stored.
  static Layout layoutFor(HVQuoteModel& model);
  static double getQuoteCellHightWithItems(HVQuoteModel& model) { return layoutFor(model).height; }

  explicit HVReplyQuoteCell(const std::string& reuseIdentifier);
  // Bubble style 0 and 1 have pictures; any other leaves the bubble bare.
  void setItems(std::shared_ptr<HVQuoteModel> model, int bubbleStyle);

 private:
  ui::ImageView* bg_;
  ui::View* text_ = nullptr;
  std::shared_ptr<HVQuoteModel> model_;
};

}  // namespace hv
