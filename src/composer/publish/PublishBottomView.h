#pragma once
// The composer's lower half: the photo strip, the voice row (an attached clip to play or delete), the
// visibility row and the location line. It reports the clip, the place and the wish to pick visibility to the
// composer, which reads the photos from it.
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "composer/publish/HVTopicTypeSelectView.h"
#include "composer/publish/PublishSpeakView.h"
#include "composer/publish/PublishImageView.h"
#include "core/TSLLocationModel.h"
#include "platform/ImageView.h"

namespace ui {
class Button;
class Label;
class ViewController;
}  // namespace ui

namespace hv {

class PublishBottomViewDelegate {
 public:
  virtual ~PublishBottomViewDelegate() = default;
  virtual void PublishBottomViewWillBeginSelectedProperty() {}
  // All three none when the member cleared the place.
  virtual void PulishBottomViewAddLocation(const std::optional<std::string>& /*location*/,
                                           const std::optional<std::string>& /*longitude*/,
                                           const std::optional<std::string>& /*latitude*/) {}
  // None after a delete.
  virtual void PublishBottomViewWillEndSpeakWithMp3Url(const std::optional<std::string>& /*path*/) {}
  // The pane's height changed.
  virtual void publishBottomViewDidResize() {}
};

// The location line: a button that locates, the address found, a long press that clears it.
class publishLocationView : public ui::ImageView {
  Q_OBJECT

 public:
  using Found = std::function<void(const std::optional<std::string>& address, const std::optional<std::string>& lo,
                                   const std::optional<std::string>& la)>;
  publishLocationView(const ui::Rect& frame, Found found);
  void loadLocation();
  void Hv_GetNowLocationWithLatitude(const std::string& latitude, const std::string& longitude,
                                     const std::optional<std::string>& location);
  void clear();
  ui::Button* button() const { return button_; }
  ui::Label* inforLabel() const { return inforLabel_; }

 private:
  Found found_;
  ui::Button* button_;
  ui::Label* inforLabel_;
  bool LongTouchAdd_ = false;
};

class PublishBottomView : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kRowHeight = 42;

  PublishBottomView(const ui::Rect& frame, ui::ViewController* taget, const std::vector<ui::PhotoAsset>& images,
                    const std::optional<std::string>& topicId, PublishBottomViewDelegate* delegate);
  ~PublishBottomView() override;

  void resetWithBoardID(const std::optional<std::string>& boardId, const std::optional<std::string>& topicId);
  std::optional<std::string> getSelectedType() const;
  // A draft's topic type shows chosen again; a type the board no longer has chooses nothing.
  void selectType(const std::optional<std::string>& typeId);
  bool hasImages() const { return !photosView_->imagesArr().empty(); }
  const std::vector<ui::PhotoAsset>& doSendWithBoardId() const { return photosView_->StarUPImageWithBoardId(); }
  void resetLocationWithLatitude(const std::string& latitude, const std::string& longitude,
                                 const std::string& location);
  void resetMp3FileWith(const std::string& path);
  void setPropertyInforLabelWithString(const std::string& text);
  void SelectedImageButtonClickWithIndex(int index) { photosView_->SelectedImageButtonClick(index); }
  // The voice row's action: shows the hold-to-talk overlay over the composer, made on first use.
  void SpeakButtonClick();
  PublishSpeakView* voiceView() const { return voiceView_; }

  PublishImageView* photosView() const { return photosView_; }
  publishLocationView* locationView() const { return locationView_; }
  ui::View* limitsView() const { return limitsView_; }
  HVTopicTypeSelectView* typeSelectView() const { return typeSelectView_; }
  ui::Label* propertyInforLabel() const { return propertyInforLabel_; }
  ui::Button* speakBtn() const { return speakBtn_; }
  ui::Button* mp3Play() const { return mp3Play_; }
  ui::Button* mp3Delete() const { return mp3Delete_; }
  ui::ImageView* mp3SpeakView() const { return mp3SpeakView_; }
  const std::optional<std::string>& upMp3Url() const { return upMp3Url_; }

 private:
  void buildSpeakView(double width);
  void buildLimitsView(double width);
  void stripResized(double oldHeight, double newHeight);
  void attachClip(const std::string& path);
  void changgeSpeakViewStateWithString(const std::string& text);
  void playSpeakMp3();
  void deleteMp3Speak();
  void observeAudio(int state);
  ui::View* hairline(ui::View* row, double width);

  ui::ViewController* taget_;
  PublishBottomViewDelegate* delegate_;
  PublishImageView* photosView_ = nullptr;
  ui::View* BottomView_ = nullptr;
  ui::View* speakView_ = nullptr;
  ui::Button* speakBtn_ = nullptr;
  ui::Button* mp3Play_ = nullptr;
  ui::Button* mp3Delete_ = nullptr;
  ui::ImageView* mp3SpeakView_ = nullptr;
  HVTopicTypeSelectView* typeSelectView_ = nullptr;
  ui::View* limitsView_ = nullptr;
  ui::Label* propertyInforLabel_ = nullptr;
  publishLocationView* locationView_ = nullptr;
  std::optional<std::string> upMp3Url_;
  QPointer<PublishSpeakView> voiceView_;
};

}  // namespace hv
