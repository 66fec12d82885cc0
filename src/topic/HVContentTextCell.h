#pragma once
#include <QPointer>
#include <memory>

#include "api/HVContentTextInfo.h"
#include "platform/Font.h"
#include "platform/TableViewCell.h"
#include "topic/HVTopicCellSupport.h"

namespace ui {
class GestureRecognizer;
class LongPressGestureRecognizer;
}  // namespace ui

namespace hv {

// One text block of a post; a long press offers to copy its raw text.
class HVContentTextCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  struct Layout {
    double height;  // the text's height plus its top margin again below it
    ui::Rect text;
    PostText post;  // what the row's label is made from
  };
  static Layout layoutFor(const HVContentTextInfo& item);
  // Measured once per item: a positive height is kept in textHight and answered from there.
  static double getHVContentTextCellHightWithItem(HVContentTextInfo& item);

  explicit HVContentTextCell(const std::string& reuseIdentifier);
  void resetHVContentTextCellWithItem(std::shared_ptr<HVContentTextInfo> item);
  ui::View* textView() const { return text_; }

  void setSelected(bool, bool) override {}
  void setHighlighted(bool, bool) override {}

 private:
  static PostText postOf(const HVContentTextInfo& item);
  static Layout layoutAround(PostText post, const ui::Rect& text);
  void longPress(ui::GestureRecognizer& recognizer);
  void handleCopyCell();

  QPointer<ui::View> text_;
  QPointer<ui::LongPressGestureRecognizer> longPress_;
  std::shared_ptr<HVContentTextInfo> item_;
};

}  // namespace hv
