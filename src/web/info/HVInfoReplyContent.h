#pragma once
// The body of a comment: the quoted comment in a box, then each of its texts in order.
#include <boost/json.hpp>
#include <optional>
#include <vector>

#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

class HVInfoReplyContent : public ui::View {
 public:
  explicit HVInfoReplyContent(const ui::Rect& frame);

  // The height the items take at `width`: a quote (type 10, shown only when `isQuote`) and texts (type 0; every
  // item when not quoting), each 15 points more than its text.
  static double heightOf(const std::optional<boost::json::value>& items, bool isQuote, double width);

  void clearLabel();
  // Shows the items and answers their height.
  double setItems(const std::optional<boost::json::value>& items, bool isQuote);

  ui::ImageView* quoteBox() const { return quoteBox_; }
  ui::Label* quoteLabel() const { return quoteLabel_; }
  const std::vector<ui::Label*>& replyLabels() const { return replyLabels_; }

 private:
  ui::ImageView* quoteBox_ = nullptr;
  ui::Label* quoteLabel_ = nullptr;
  std::vector<ui::Label*> replyLabels_;
};

}  // namespace hv
