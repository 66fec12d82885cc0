/*
 * Joins the input bar, the more grid, the emoticon pages, the photo strip, the recorder and the
 * location line into one panel that slides over a host's view. Button codes from the children
 * arrive in one switch, which opens a page, starts a picker or sends. Opening and closing both go
 * through setToolViewMoveOffSet, which keeps the visible height, moves the panel and carries the
 * strip along. Results go to the delegate, each call guarded by respondsTo. Sending clears
 * nothing: the host calls one of the SendSucceed methods afterwards.
 */
#include "composer/quickreply/HV_FastPublishView.h"

#include <QPointer>

#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "platform/Animation.h"
#include "platform/AlertView.h"
#include "platform/Screen.h"
#include "platform/ViewController.h"

namespace hv {

namespace {

using Method = HV_FastPublishViewDelegate::Method;

// Blank is empty once every space (U+0020) is gone; line breaks and other white space are content.
bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

HV_FastPublishView::HV_FastPublishView(ui::ViewController* host, int titleButtonType, bool needMore, bool asynSend,
                                       bool needGaryColorBackground, const std::vector<std::string>& codes)
    : type_(titleButtonType), asynSend_(asynSend), NeedGaryColorBackground_(needGaryColorBackground) {
  ui::View* view = host ? host->view() : nullptr;
  const ui::Rect hostFrame = view ? view->frame() : ui::Screen::main().bounds();
  const double H = hostFrame.height(), W = hostFrame.width();
  // Held weakly, so the panel does not keep its controller alive; whoever needs it locks it and
  // copes with null.
  if (host) actOnControll_ = host->weak_from_this();
  // As tall as the host's view but set so low that just the input bar is above the lower edge.
  // Opening moves the whole panel up instead of resizing it.
  setFrame({0, H - FR_FastPublishToolView::kHeight, W, H});
  toolView_ = new FR_FastPublishToolView(ui::Rect{0, 0, ui::Screen::main().bounds().width(), FR_FastPublishToolView::kHeight},
                                         titleButtonType, needMore);
  toolView_->delegate = this;
  addSubview(toolView_);
  bgButton_ = new ui::Button(ui::Rect{0, 0, W, H});
  bgButton_->setBackgroundColor(needGaryColorBackground ? ui::Color::fromRGB255(0, 0, 0, kBackdropAlpha)
                                                        : ui::Color());
  bgButton_->addTarget(nullptr, [this](ui::Control&) { showInit(); }, ui::TouchDown);
  bgButton_->setHidden(true);
  // A sibling of the panel rather than its child, so it can cover the page above it. The host adds
  // the panel later, which puts the panel in front.
  if (view) view->addSubview(bgButton_);
  bottomView_ = new FR_FastPublishBottomView(ui::Rect{0, toolView_->bottom(), W, FR_FastPublishBottomView::kHeight}, codes);
  bottomView_->delegate = this;
  addSubview(bottomView_);
  bottomView_->setHidden(true);
  if (HVUserData::sharedInstance().userSettings().isShowLocationPost()) toggleLocation();
}

HV_FastPublishView::~HV_FastPublishView() {
  // These three are children of the host's view and would outlive the panel. If that view went
  // first, the QPointers are null and the deletes do nothing.
  delete bgButton_.data();
  delete photoContentView_.data();
  delete voiceView_.data();
}

ui::View* HV_FastPublishView::hostView() const {
  const auto host = actOnControll_.lock();
  return host ? host->view() : nullptr;
}

bool HV_FastPublishView::mustLogIn() const {
  // A host that does not answer to CheckUserLogin is never asked, and its members count as logged
  // in.
  return has(Method::CheckUserLogin) && delegate->HV_FastPublishViewCheckUserLogin();
}

void HV_FastPublishView::HV_FastPublishViewButtonAction(int code) {
  switch (code) {
    case kFastPublishMore:
      if (mustLogIn()) return;
      // Comes before the page is shown because it hides both pages; the other way round the grid
      // would vanish at once.
      HV_FastPublishViewBeActive();
      showMoreGrid();
      break;
    case kFastPublishVoice:
      if (bgButton_) bgButton_->setHidden(true);
      toolView_->fastPublishToolViewPrepareToVoice();
      break;
    case kFastPublishEmoticons:
      HV_FastPublishViewBeActive();
      showEmojiView();
      break;
    case kFastPublishFriend:
      if (has(Method::DoAtFriend)) delegate->HV_FastPublishViewDoAtFriend();
      break;
    case kFastPublishLocation:
      toggleLocation();
      break;
    case kFastPublishAlbum:
    case kFastPublishCamera:
      openPhotos(code);
      break;
    case kFastPublishSend:
      if (mustLogIn()) {
        // Nothing was sent, so the button has to be ready for the next try.
        toolView_->sendBtn()->setEnabled(true);
        return;
      }
      DosendButtonClick();
      break;
    case kFastPublishText:
      HV_FastPublishViewBeActive();
      toolView_->fastPublishToolViewEndVoiceToText();
      if (imagePickView_) imagePickView_->setHidden(true);
      break;
    case kFastPublishShare:
      if (has(Method::DoShare)) delegate->HV_FastPublishViewDoShare();
      break;
    default:
      break;
  }
}

void HV_FastPublishView::HV_FastPublishViewBeActive() {
  if (bgButton_) bgButton_->setHidden(false);
  bottomView_->setHidden(true);
  if (EmojiView_) EmojiView_->setHidden(true);
  toolView_->fastPublishToolViewInit();
}

void HV_FastPublishView::showMoreGrid() {
  toolView_->fastPublishishToolViewResignFirstResponder();
  bottomView_->setHidden(false);
  if (imagePickView_) imagePickView_->setHidden(true);
  setToolViewMoveOffSet(toolView_->h() + FR_FastPublishBottomView::kHeight);
}

void HV_FastPublishView::showEmojiView() {
  toolView_->fastPublishToolViewInit();
  toolView_->fastPublishishToolViewResignFirstResponder();
  // The pages are built at the first use and kept; later calls just move them under the bar, whose
  // height may have changed.
  if (EmojiView_) {
    EmojiView_->setY(toolView_->bottom());
  } else {
    EmojiView_ = new HV_EmojiView(ui::Rect{0, toolView_->bottom(), w(), kEmoticonsHeight}, toolView_->textView());
    EmojiView_->setAutoresizingMask(ui::FlexibleTopMargin);
    addSubview(EmojiView_);
  }
  if (imagePickView_) imagePickView_->setHidden(true);
  EmojiView_->setHidden(false);
  setToolViewMoveOffSet(toolView_->h() + FR_FastPublishToolView::kEmoticonsHeight);
}

// Takes the height to be seen above the host's lower edge, not a distance to move. With a panel
// 700 high and v = 250, its top goes to 450, and a strip 70 high sits at 380, right on top of it.
void HV_FastPublishView::setToolViewMoveOffSet(double v) {
  visibleHeight_ = v;
  if (has(Method::ChangeHightWith)) delegate->HV_FastPublishViewChangeHightWith(v);
  const double panelY = h() - v;
  const bool hideStrip = restsWithoutStrip(v);
  // The animation block may run after the panel is gone, so it goes through a guarded pointer; the
  // strip is checked there as well.
  QPointer<HV_FastPublishView> self(this);
  ui::Animation::animateWithDuration(0.3, [self, panelY, hideStrip] {
    if (!self) return;
    self->setY(panelY);
    if (self->photoContentView_) {
      self->photoContentView_->setY(panelY - self->photoContentView_->h());
      self->photoContentView_->setHidden(hideStrip || self->photoContentView_->holdsNothing());
    }
  });
  if (EmojiView_) EmojiView_->setY(toolView_->bottom() - 0.5);
  bottomView_->setY(toolView_->bottom());
}

void HV_FastPublishView::showInit() {
  toolView_->fastPublishishToolViewResignFirstResponder();
  toolView_->fastPublishToolViewInit();
  // The pages are below the edge now; a keyboard button would name nothing that shows.
  toolView_->showEmojiButton();
  setToolViewMoveOffSet(toolView_->h());
  // Hiding the backdrop also makes isOpenFrontLayer false, so the back keys reach the page again.
  if (bgButton_) bgButton_->setHidden(true);
}

void HV_FastPublishView::refuseBlank() {
  toolView_->sendBtn()->setEnabled(true);
  (new ui::AlertView(HVLocalizedString("fast_repy_notnil"), "", nullptr, HVLocalizedString("fast_repy_sure")))->show();
}

void HV_FastPublishView::DosendButtonClick() {
  const std::string text = toolView_->textView()->text();
  // A host answering to both send methods gets both calls, this one first. Here the text must not
  // be blank, whatever the strip holds.
  if (has(Method::DoSendWithText)) {
    if (isBlank(text)) {
      refuseBlank();
      return;
    }
    delegate->HV_FastPublishViewDoSendWithText(text);
  }
  if (has(Method::DoSendWithTextImagesLocation)) {
    // Photos or a clip alone are a reply.
    if ((!photoContentView_ || photoContentView_->holdsNothing()) && isBlank(text)) {
      refuseBlank();
      return;
    }
    HVAssetArray images;
    // A copy, so clearing the strip after the send does not empty what the host was given. The
    // clip is not among the arguments; the host reads it through clip().
    if (photoContentView_ && photoContentView_->contentArray())
      images = std::make_shared<std::vector<ui::PhotoAsset>>(*photoContentView_->contentArray());
    // A hidden location line sends no place.
    std::shared_ptr<const TSLLocationModel> place;
    if (locationView_ && !locationView_->isHidden()) place = locationView_->locationModel();
    delegate->HV_FastPublishViewDoSendWithText(text, images, place);
  }
}

// Made at the first use. The asynchronous flag is set before any picking, as it decides whether a
// camera shot comes back as a file or joins the selection.
FR_ImagePickView& HV_FastPublishView::pickView() {
  if (!imagePickView_) {
    imagePickView_ = new FR_ImagePickView(bottomView_->frame(), actOnControll_.lock().get());
    imagePickView_->delegate = this;
    imagePickView_->imageAsynSend = asynSend_;
  }
  return *imagePickView_;
}

void HV_FastPublishView::openPhotos(int code) {
  if (code == kFastPublishAlbum) {
    pickView().startSelector();
  } else {
    pickView().startCamere();
  }
}

void HV_FastPublishView::FR_FastPublishVoiceViewTouchBegin() {
  auto* host = hostView();
  if (!host) return;
  if (!voiceView_) {
    using Voice = FR_FastPublishVoiceView;
    // Centred on the host's view: 390 points wide gives x = (390 - 130) / 2 = 130.
    voiceView_ = new Voice(ui::Rect{(host->w() - Voice::kSide) / 2, (host->h() - Voice::kSide) / 2, Voice::kSide,
                                    Voice::kSide},
                           [this](const std::string& mp3, const std::string& seconds) { recordingEnd(mp3, seconds); });
    host->addSubview(voiceView_);
  }
  // An earlier release may have left the square faded or hidden.
  voiceView_->setAlpha(1);
  voiceView_->setHidden(false);
  voiceView_->startRecording();
  // Touches on the page are off while the button is held. FR_FastPublishVoiceViewTouchEnd turns
  // them on again and must follow each begin.
  host->setUserInteractionEnabled(false);
}

void HV_FastPublishView::FR_FastPublishVoiceViewTouchMoveWillCancle(bool willCancel) {
  if (voiceView_) voiceView_->setIsDeleteState(willCancel);
}

void HV_FastPublishView::FR_FastPublishVoiceViewTouchEnd() {
  // Done before the check for the square, so the page becomes usable again in either case.
  if (auto* host = hostView()) host->setUserInteractionEnabled(true);
  if (!voiceView_) return;
  // The too-short or cancel look shows while the square fades.
  ui::Animation::animateWithDuration(
      0.4, [voice = voiceView_] { if (voice) voice->setAlpha(0); },
      [voice = voiceView_](bool finished) {
        // A fade that did not finish leaves the square as it is, and so does a square deleted
        // meanwhile.
        if (!voice || !finished) return;
        voice->setAlpha(1);
        voice->setHidden(true);
      });
  voiceView_->doPauseRecord();
}

// At most one of the two recording methods hears of a clip.
void HV_FastPublishView::recordingEnd(const std::string& mp3, const std::string& seconds) {
  // A host answering to both methods gets the file without the seconds.
  if (has(Method::RecordingEndWithFileUrl)) {
    delegate->HV_FastPublishViewRecordingEndWithFileUrl(mp3);
  } else if (has(Method::RecordingEndWithFileUrlAndRecordTime)) {
    delegate->HV_FastPublishViewRecordingEndWithFileUrl(mp3, seconds);
  }
}

void HV_FastPublishView::FR_ImagePickSendImage(const ui::Image& image, const std::string& path) {
  // Unlike the recording methods, these two do not exclude each other: a host answering to both is
  // called twice for one shot.
  if (has(Method::DoImagePick)) delegate->HV_FastPublishViewDoImagePick(image);
  if (has(Method::DoImagePickAndPhotoPath)) delegate->HV_FastPublishViewDoImagePick(image, path);
}

void HV_FastPublishView::FR_ImagePickSendImages(const HVAssetArray& assets) {
  // An asynchronous host takes the photos itself and the strip stays untouched. Otherwise the
  // selection replaces what the strip shows, and a null one empties it.
  if (asynSend_) {
    if (has(Method::DoImagesPick)) delegate->HV_FastPublishViewDoImagesPick(assets);
    return;
  }
  showPhotos(assets ? *assets : std::vector<ui::PhotoAsset>{});
}

// Null once the host's view is gone, so callers check. The strip is made empty and goes on the
// host's view, since it floats above the panel's own frame.
FR_PhotoContentListView* HV_FastPublishView::strip() {
  if (!photoContentView_) {
    auto* host = hostView();
    if (!host) return nullptr;
    photoContentView_ = new FR_PhotoContentListView({});
    photoContentView_->delegate = this;
    host->addSubview(photoContentView_);
  }
  return photoContentView_;
}

void HV_FastPublishView::showPhotos(const std::vector<ui::PhotoAsset>& picked) {
  if (auto* photos = strip()) photos->UpdateImagesWithNewArray(picked);
  // The new photos changed the strip's width, so it has to be centred again.
  placeStrip();
}

void HV_FastPublishView::placeStrip() {
  if (!photoContentView_) return;
  // Two photos make a strip 115 wide, which on a panel 390 wide starts at (390 - 115) / 2 = 137.5.
  photoContentView_->setX((w() - photoContentView_->w()) / 2);
  photoContentView_->setY(y() - photoContentView_->h());
  photoContentView_->setHidden(photoContentView_->holdsNothing() || restsWithoutStrip(visibleHeight_));
}

// A topic page's panel at rest keeps its photos off the page, also with a text put back, which sits a point lower.
bool HV_FastPublishView::restsWithoutStrip(double visibleHeight) const {
  // False at any height for the other button types, whose strip stays up at rest while it holds
  // something.
  return type_ == kFastPublishNoVoice && visibleHeight <= toolView_->h();
}

void HV_FastPublishView::FR_PhotoContentListDidPreVieWithIndex(int index) {
  // The strip shows the picker's selection in the same order, so the index is passed on unchanged.
  if (imagePickView_) imagePickView_->starPreViewWithIndex(index);
}

// The first call builds the line, which starts the search for a place; later calls flip its
// visibility and ask for no new fix. When the user setting built it in the constructor, the first
// tap hides it.
void HV_FastPublishView::toggleLocation() {
  if (!locationView_) {
    locationView_ = new FR_LocationView(ui::Rect{0, FR_FastPublishBottomView::kHeight - 40, w(), 30});
    bottomView_->addSubview(locationView_);
    return;
  }
  locationView_->setHidden(!locationView_->isHidden());
}

void HV_FastPublishView::resetAfterSend(bool clearText) {
  // Set before showInit, which takes the bar's height as the panel's resting height; a bar grown
  // by a long text would leave the panel too high.
  toolView_->setH(FR_FastPublishToolView::kHeight);
  showInit();
  if (clearText) toolView_->showInit();
  toolView_->sendBtn()->setEnabled(true);
  if (photoContentView_) {
    photoContentView_->clearContent();
    photoContentView_->setClip(std::nullopt);
  }
  // The picker keeps its own selection, so emptying the strip alone would bring the sent photos
  // back with the next pick.
  if (imagePickView_) imagePickView_->clearImage();
}

void HV_FastPublishView::fastPublishViewSendSucceed() { resetAfterSend(true); }

void HV_FastPublishView::AttachmentFastPublishViewSendSucceed() { resetAfterSend(false); }

void HV_FastPublishView::fastPublishViewResetText(const std::string& text) {
  // A text being typed is not overwritten, and an empty one is ignored, so this cannot clear the
  // input.
  if (text.empty() || toolView_->textView()->isFirstResponder()) return;
  toolView_->resetText(text);
}

std::vector<ui::PhotoAsset> HV_FastPublishView::fastPublishViewAddImages(const std::vector<ui::PhotoAsset>& photos) {
  auto left = pickView().addImages(photos);
  // Shows the picker's whole selection rather than the photos passed in, because the picker
  // settles what fits its limit and in which order.
  showPhotos(*pickView().photoAlbumManage().selectedAssets());
  return left;
}

std::vector<ui::PhotoAsset> HV_FastPublishView::photos() const {
  if (!photoContentView_ || !photoContentView_->contentArray()) return {};
  return *photoContentView_->contentArray();
}

void HV_FastPublishView::fastPublishViewResetClip(const std::optional<std::string>& path) {
  // Taking a clip away does not build a strip for it; with none there, nothing happens.
  if (auto* held = path ? strip() : photoContentView_.data()) held->setClip(path);
  placeStrip();
}

std::optional<std::string> HV_FastPublishView::clip() const {
  return photoContentView_ ? photoContentView_->clip() : std::nullopt;
}

void HV_FastPublishView::fastPublishBecomeFirstResponder() { toolView_->fastPublishToolViewEndVoiceToText(); }

// Just the button changes: text, photos and clip stay, so the same reply can be sent again.
void HV_FastPublishView::fastPublishViewCanSend() { toolView_->sendBtn()->setEnabled(true); }

}  // namespace hv
