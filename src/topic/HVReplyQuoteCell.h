#pragma once
#include <QPointer>
#include <memory>

#include "api/HVQuoteModel.h"
#include "platform/TableViewCell.h"
#include "topic/HVTopicCellSupport.h"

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
    PostText post;  // what the row's label is made from
  };
  // The text is shown and measured without its outer blank lines and spaces.
  static Layout layoutFor(const HVQuoteModel& model);
  // Measured once per model, kept in textHight.
  static double getQuoteCellHightWithItems(HVQuoteModel& model);

  explicit HVReplyQuoteCell(const std::string& reuseIdentifier);
  // Bubble style 0 and 1 have pictures; any other leaves the bubble bare.
  void setItems(std::shared_ptr<HVQuoteModel> model, int bubbleStyle);

 private:
  static PostText postOf(const HVQuoteModel& model);
  static Layout layoutAround(const HVQuoteModel& model, PostText post, const ui::Rect& text);

  ui::ImageView* bg_;
  QPointer<ui::View> text_;
  std::shared_ptr<HVQuoteModel> model_;
};

}  // namespace hv
