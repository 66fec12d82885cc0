#pragma once
// One message of a chat: an optional time strip, the sender's avatar and a bubble holding text with emoticons, a
// photo or a voice icon; own messages sit on the right with a spinner while sending and a failure icon once
// failed. Heights come from the class, without a cell.
#include <boost/json/value.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "api/HVMsgModel.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PhotoLibrary.h"
#include "platform/TableViewCell.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

class HVMsgChatRoomTableViewCellDelegate {
 public:
  virtual ~HVMsgChatRoomTableViewCellDelegate() = default;
  virtual void clickItem(const std::shared_ptr<HVMsgModel>& model) = 0;
  virtual void longClickItem(const std::shared_ptr<HVMsgModel>& model) = 0;
  virtual void clickHead(const std::string& uid) = 0;
};

class HVMsgChatRoomTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  using Time = std::optional<boost::json::value>;

  static constexpr double kTimeStripHeight = 30;
  static constexpr double kSeparatorSeconds = 180;
  static constexpr double kTextFontSize = 15;
  static constexpr double kLongPressSeconds = 1.0;
  // Characters a text bubble shows, and so what the chat's input takes; the rest of a longer text (another
  // client's) is cut before any emoticon token it would halve (a copy still takes it whole). Emoticons drawn
  // are bounded by the rich text itself.
  static constexpr std::size_t kMaxShownCharacters = 1000;
  static std::string shownTextOf(const HVMsgModel& model);

  explicit HVMsgChatRoomTableViewCell(const std::string& reuseIdentifier);
  ~HVMsgChatRoomTableViewCell() override;

  // beforeTime: the previous row's time, none for the first row.
  void setItems(const std::shared_ptr<HVMsgModel>& model, const Time& beforeTime);
  // Measures a text message once and keeps its height on the message.
  static double getCellHeight(HVMsgModel& model, const Time& beforeTime);
  // "ahh:mm" for today, else "MM-dd ahh:mm", in the device's time zone.
  static std::string intervalSinceNow(const std::string& milliseconds);
  static double maxTextWidth();
  // The laid-out emoticon label of a text at an origin, its width the text's own up to the maximum.
  static ui::Rect contentLabelFrame(ui::Point origin, const std::string& text);
  void setSelected(bool, bool) override {}

  HVMsgChatRoomTableViewCellDelegate* cellDelegate = nullptr;  // not owned

  const std::shared_ptr<HVMsgModel>& currentMsgModel() const { return currentMsgModel_; }
  ui::View* timeBox() const { return timeBox_; }
  ui::Label* timeLabel() const { return timeLabel_; }
  ui::ImageView* headImageView() const { return headImageView_; }
  ui::ImageView* contentBox() const { return contentBox_; }
  ui::View* contentLabel() const;
  ui::ImageView* contentImageView() const { return contentImageView_; }
  ui::ImageView* contentAudioView() const { return contentAudioView_; }
  ui::Label* contentAudioTimeView() const { return contentAudioTimeView_; }
  ui::ActivityIndicatorView* loadingView() const { return loadingView_; }
  ui::ImageView* failImageView() const { return failImageView_; }

 private:
  static bool showsTime(const HVMsgModel& model, const Time& beforeTime);
  void showTime(HVMsgModel& model, const Time& beforeTime);
  void showPhoto(const HVMsgModel& model, bool own);
  void showOwnPhoto(const std::string& content, int status);
  void showVoice(bool own);
  void showText(const std::string& text, bool own);
  void placeStatus(int status);
  void cancelThumbnail();

  std::shared_ptr<HVMsgModel> currentMsgModel_;
  ui::View* timeBox_;
  ui::ImageView* timeBackground_;
  ui::Label* timeLabel_;
  ui::ImageView* headImageView_;
  ui::ImageView* contentBox_;
  std::unique_ptr<ZLAttributedLabelEx> contentLabel_;
  ui::ImageView* contentImageView_;
  ui::ImageView* contentAudioView_;
  ui::Label* contentAudioTimeView_;
  ui::ActivityIndicatorView* loadingView_;
  ui::ImageView* failImageView_;
  ui::PhotoLibrary::Ticket thumbnail_ = 0;
};

}  // namespace hv
