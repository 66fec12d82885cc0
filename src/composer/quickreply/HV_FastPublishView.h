#pragma once
// The quick-reply panel laid over the bottom of a host screen: at rest only its input bar shows; it slides up
// for the keyboard, the more grid or the emoticon pages. It collects a short text, photos, a place or a voice
// clip and hands them to its host, which decides what to send and then resets it.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "composer/emoticons/HV_EmojiView.h"
#include "composer/quickreply/FR_FastPublishBottomView.h"
#include "composer/quickreply/FR_FastPublishToolView.h"
#include "composer/quickreply/FR_FastPublishVoiceView.h"
#include "composer/quickreply/FR_ImagePickView.h"
#include "composer/quickreply/FR_LocationView.h"
#include "composer/quickreply/FR_PhotoContentListView.h"
#include "core/TSLLocationModel.h"

namespace ui {
class ViewController;
}

namespace hv {

// What the panel hands its host. Every method is optional and some choices turn on which ones a host has:
// the host answers respondsTo for the ones it implements, and the panel calls only those.
class HV_FastPublishViewDelegate {
 public:
  enum Method {
    DoSendWithText = 1,
    DoSendWithTextImagesLocation,
    RecordingEndWithFileUrl,
    RecordingEndWithFileUrlAndRecordTime,
    DoImagePick,
    DoImagePickAndPhotoPath,
    DoImagesPick,
    DoAtFriend,
    CheckUserLogin,
    DoShare,
    ChangeHightWith,
  };
  virtual ~HV_FastPublishViewDelegate() = default;
  virtual bool respondsTo(Method) const { return false; }

  virtual void HV_FastPublishViewDoSendWithText(const std::string& /*text*/) {}
  // The photos are null without a strip, the place null without a shown fix.
  virtual void HV_FastPublishViewDoSendWithText(const std::string& /*text*/, const HVAssetArray& /*images*/,
                                                const std::shared_ptr<const TSLLocationModel>& /*location*/) {}
  virtual void HV_FastPublishViewRecordingEndWithFileUrl(const std::string& /*mp3*/) {}
  virtual void HV_FastPublishViewRecordingEndWithFileUrl(const std::string& /*mp3*/, const std::string& /*seconds*/) {}
  virtual void HV_FastPublishViewDoImagePick(const ui::Image&) {}
  virtual void HV_FastPublishViewDoImagePick(const ui::Image&, const std::string& /*photoPath*/) {}
  virtual void HV_FastPublishViewDoImagesPick(const HVAssetArray&) {}
  virtual void HV_FastPublishViewDoAtFriend() {}
  // True: the member must log in first (the host has started that).
  virtual bool HV_FastPublishViewCheckUserLogin() { return false; }
  virtual void HV_FastPublishViewDoShare() {}
  virtual void HV_FastPublishViewChangeHightWith(double /*visibleHeight*/) {}
};

class HV_FastPublishView : public ui::View,
                           public FR_FastPublishToolViewDelegate,
                           public FR_FastPublishToolViewHost,
                           public FR_ImagePickViewDelegate,
                           public FR_PhotoContentListViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kBackdropAlpha = 0.45;
  static constexpr double kEmoticonsHeight = 217;

  // The host's view gives the size; the host adds the panel to its view after setting the delegate.
  HV_FastPublishView(ui::ViewController* host, int titleButtonType, bool needMore, bool asynSend,
                     bool needGaryColorBackground, const std::vector<std::string>& bottomControlsTypes);
  ~HV_FastPublishView() override;

  HV_FastPublishViewDelegate* delegate = nullptr;  // not owned

  // For hosts.
  void fastPublishViewSendSucceed();
  void AttachmentFastPublishViewSendSucceed();
  void fastPublishViewResetText(const std::string& text);
  // Puts photos in the strip ahead of the member's pick, and in the pick the album or the preview may be editing:
  // they show over the open panel, go with the next send, and the preview can take them out. The strip stays within
  // the picker's limit, every pick kept: answers the photos that found no room.
  std::vector<ui::PhotoAsset> fastPublishViewAddImages(const std::vector<ui::PhotoAsset>& photos);
  // Puts a clip at the strip's end, to go with the next send unless the member takes it out; none takes it away.
  void fastPublishViewResetClip(const std::optional<std::string>& path);
  void fastPublishBecomeFirstResponder();
  void fastPublishViewCanSend();
  void showInit();
  // The open panel covers the page, its back button with it: the back keys close the panel first.
  bool isOpenFrontLayer() const override { return bgButton_ && !bgButton_->isHidden(); }
  void closeForBack() override { showInit(); }

  // For the children.
  void HV_FastPublishViewButtonAction(int code) override;
  void setToolViewMoveOffSet(double visibleHeight) override;
  void FR_FastPublishVoiceViewTouchBegin() override;
  void FR_FastPublishVoiceViewTouchEnd() override;
  void FR_FastPublishVoiceViewTouchMoveWillCancle(bool willCancel) override;
  void FR_ImagePickSendImage(const ui::Image& image, const std::string& path) override;
  void FR_ImagePickSendImages(const HVAssetArray& assets) override;
  void FR_PhotoContentListDidPreVieWithIndex(int index) override;
  void FR_PhotoContentListDidRemoveClip() override { placeStrip(); }

  std::string text() const { return toolView_->textView()->text(); }
  // What the strip shows, in its order.
  std::vector<ui::PhotoAsset> photos() const;
  std::optional<std::string> clip() const;
  double visibleHeight() const { return visibleHeight_; }
  FR_FastPublishToolView* toolView() const { return toolView_; }
  FR_FastPublishBottomView* bottomView() const { return bottomView_; }
  HV_EmojiView* EmojiView() const { return EmojiView_; }
  FR_ImagePickView* imagePickView() const { return imagePickView_; }
  FR_LocationView* locationView() const { return locationView_; }
  FR_PhotoContentListView* photoContentView() const { return photoContentView_; }
  FR_FastPublishVoiceView* voiceView() const { return voiceView_; }
  ui::Button* bgButton() const { return bgButton_; }

 private:
  bool has(HV_FastPublishViewDelegate::Method method) const { return delegate && delegate->respondsTo(method); }
  bool mustLogIn() const;
  ui::View* hostView() const;
  void HV_FastPublishViewBeActive();
  void showMoreGrid();
  void showEmojiView();
  void DosendButtonClick();
  void refuseBlank();
  void openPhotos(int code);
  FR_ImagePickView& pickView();
  FR_PhotoContentListView* strip();
  void showPhotos(const std::vector<ui::PhotoAsset>& picked);
  void toggleLocation();
  void placeStrip();
  bool restsWithoutStrip(double visibleHeight) const;
  void resetAfterSend(bool clearText);
  void recordingEnd(const std::string& mp3, const std::string& seconds);

  std::weak_ptr<ui::ViewController> actOnControll_;
  int type_;
  bool asynSend_;
  bool NeedGaryColorBackground_;
  double visibleHeight_ = FR_FastPublishToolView::kHeight;
  FR_FastPublishToolView* toolView_ = nullptr;
  FR_FastPublishBottomView* bottomView_ = nullptr;
  HV_EmojiView* EmojiView_ = nullptr;
  FR_ImagePickView* imagePickView_ = nullptr;
  FR_LocationView* locationView_ = nullptr;
  // These live on the host's view; the panel deletes them with itself.
  QPointer<FR_PhotoContentListView> photoContentView_;
  QPointer<ui::Button> bgButton_;
  QPointer<FR_FastPublishVoiceView> voiceView_;
};

}  // namespace hv
