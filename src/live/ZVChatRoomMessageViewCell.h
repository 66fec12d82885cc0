#pragma once
// One row of the chat list: "name: content" on a dark box, the name in the sender's colour; a tap opens the
// sender's card, with the chat view's mention action.
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>

#include "api/live/ZVChatMessageModel.h"
#include "platform/AttributedTextLayout.h"
#include "platform/TableViewCell.h"

namespace hv {

class ZVChatRoomMessageView;

// The row's text in two colours; it carries the sender's forum id (64 bits, beyond a view tag).
class ZVChatRoomMessageLabel : public ui::View {
  Q_OBJECT

 public:
  using ui::View::View;
  // Lays the text out within the width once; the size it takes.
  ui::Size setText(const std::string& name, const std::string& content, const ui::Color& nameColor, double width);
  void clear();
  const std::string& text() const { return text_; }
  std::string displayedText() const override { return text_; }
  std::int64_t uid = 0;

  // The lines it draws, 3 points below its top; none while clear.
  const std::optional<ui::AttributedTextLayout>& laidOut() const { return laidOut_; }

  // "name: content" measured in the row's font within the width.
  static ui::Size measure(const std::string& text, double width);

 protected:
  void drawRect(QPainter& painter, const ui::Rect& rect) override;

 private:
  std::string text_;
  // Shaped once for the text and width, not with every frame.
  std::optional<ui::AttributedTextLayout> laidOut_;
};

class ZVChatRoomMessageViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static constexpr const char* kReuseIdentifier = "ZVChatRoomMessageViewCell";

  ZVChatRoomMessageViewCell();
  void setItems(const ZVChatMessageModel& model, double width, ZVChatRoomMessageView* target);
  static double getCellHeight(const ZVChatMessageModel& model, double width);
  void onClickChatItem();

  ZVChatRoomMessageLabel* contentLabel() const { return contentLabel_; }
  ui::View* bgView() const { return bgView_; }

 private:
  ZVChatRoomMessageLabel* contentLabel_;
  ui::View* bgView_;
  QPointer<ZVChatRoomMessageView> parentTarget_;
};

// A spacer row: no name and no content.
bool ZVChatMessageIsBlank(const ZVChatMessageModel& model);
std::string ZVChatMessageLine(const ZVChatMessageModel& model);

}  // namespace hv
