/*
 * Lets a member pick an album, type a caption, choose photos and send them. The album table, text
 * view, action sheet and photo picker report back through delegate methods, which fill
 * currentAlbumModel_ and AssetArray_; Send checks both and hands copies to upload() on the shared
 * queue. The outcome returns as one HVAlbumUpload to finishUpload, which picks the alert, and
 * closing the success alert pops the screen. The flag sending_ spans that whole round trip, so a
 * second Send does nothing meanwhile.
 */
#include "topics/albums/HVUploadingPhotoViewController.h"

#include <QPointer>

#include "api/HVUploadAttachmentService.h"
#include "api/HVUploadingPhotoService.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVAppGlobals.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Animation.h"
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "platform/TableViewCell.h"
#include "platform/TapGestureRecognizer.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

constexpr const char* kSendButton = "comment";

std::string albumText(const std::optional<boost::json::value>& value) {
  return value ? textIfPresent(&*value).value_or("") : "";
}

ui::Label* panelLabel(const ui::Rect& frame, const std::string& key) {
  auto* label = new ui::Label(frame);
  label->setFont(ui::Font::systemFont(16));
  label->setText(HVLocalizedString(key));
  return label;
}

// What the queue sends: the photos as JPEGs at most 800 wide, then, unless the site files uploads itself, the
// attachment ids with the caption into the album.
std::shared_ptr<HVAlbumUpload> upload(const std::vector<ui::PhotoAsset>& assets, const std::string& caption,
                                     const std::string& albumId) {
  // done->reply starts null and is still null at both early returns below, which finishUpload
  // reads as a failed send.
  auto done = std::make_shared<HVAlbumUpload>();
  done->sent = assets.size();
  std::vector<std::string> jpegs;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    const auto image = assets[i].fullScreenImage();
    if (image.isNull()) {
      // Places count from 1 for the message shown to the member. With three photos and the second
      // unreadable, this holds 2 while jpegs gets two entries, so an index into jpegs is not a
      // place in the selection.
      done->unreadable.push_back(i + 1);
      continue;
    }
    jpegs.push_back(image.redrawnToMaxWidth(HVUploadingPhotoViewController::kMaxUploadWidth)
                        .jpegData(HVUploadingPhotoViewController::kJpegQuality));
  }
  if (jpegs.empty()) return done;
  auto uploaded = HVUploadAttachmentService::HolvansSendattachmentandData(jpegs, "image", std::nullopt, std::nullopt,
                                                                          "album", albumId);
  if (!uploaded) return done;
  std::string ids;
  for (const auto& attachment : uploaded->AttachmentModelArray) {
    // An attachment without an id cannot be filed, so it is not counted, and partialUploadText
    // later reports the gap. The test also guards the dereference below. Ids 12, none and 15 give
    // stored 2 and the list 12,15.
    if (isEmpty(attachment->ID)) continue;
    ++done->stored;
    if (!ids.empty()) ids += ",";
    ids += *attachment->ID;
  }
  const boost::json::value holvan(VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic());
  // That platform files an album upload itself.
  if (textOf(hv_getObjectForKey(holvan, "forum_PoweredBy")) == "brevant") {
    done->reply = uploaded;
  } else if (done->stored > 0) {
    // Runs only with at least one id, so an upload that stored nothing leaves done->reply null
    // here and counts as a failure.
    done->reply = HVUploadingPhotoService::getUploadingPhotoWithIds(ids, caption, albumId);
  }
  return done;
}

// What did not arrive, for a reply that stored the rest: the photos that could not be read, by their place in
// the selection, and how many the site kept fewer than were sent to it.
std::string partialUploadText(const HVAlbumUpload& done) {
  std::string text = HVLocalizedFormat("uploadingPhoto_uesrCenter_partSuccess",
                                       {std::to_string(done.stored), std::to_string(done.sent)});
  if (!done.unreadable.empty()) {
    std::string places;
    for (const auto place : done.unreadable) places += (places.empty() ? "" : "、") + std::to_string(place);
    text += HVLocalizedFormat("uploadingPhoto_uesrCenter_unreadable", {places});
  }
  // Each unreadable place is one of the sent photos, so the subtraction cannot go below zero. With
  // 5 sent, places 2 and 4 unreadable and 2 stored, read is 3 and one photo is reported as not
  // stored; with all of them unreadable, read is 0 and that sentence is left out.
  const std::size_t read = done.sent - done.unreadable.size();
  if (done.stored < read) {
    text += HVLocalizedFormat("uploadingPhoto_uesrCenter_notStored", {std::to_string(read - done.stored)});
  }
  return text;
}

}  // namespace

HVUploadingPhotoViewController::HVUploadingPhotoViewController() = default;

std::shared_ptr<HVModuleModel> HVUploadingPhotoViewController::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  module->title = HVLocalizedString("uploadingPhoto_uesrCenter_uploading");
  auto send = std::make_shared<HVComponentModel>();
  send->title = HVLocalizedString("uploadingPhoto_uesrCenter_send");
  send->type = kSendButton;
  module->rightTopbarList.push_back(send);
  return module;
}

void HVUploadingPhotoViewController::topNavBarButtonClick(ui::View* button) {
  const auto model = button ? myModel(*button) : nullptr;
  if (model && model->type == kSendButton) uploadingWithObject();
}

void HVUploadingPhotoViewController::loadComponent() {
  const double S = ui::Screen::main().bounds().width(), T = 72;
  // Both cards use the same picture, stretched at its middle so that its corners keep their shape
  // when backView2_ grows.
  const auto card = [] {
    const auto image = ui::Image::named("fr_forum_card_bg2").withScale(2);
    return image.stretchable(std::floor(image.size().width / 2), std::floor(image.size().height / 2));
  };
  backView1_ = new ui::View(ui::Rect{8, T, S - 16, 250});
  auto* blank = new ui::Button(backView1_->bounds());
  blank->addTarget(
      nullptr, [this](ui::Control&) { doTouchBlank(); }, ui::TouchUpInside);
  auto* card1 = new ui::ImageView(backView1_->bounds());
  card1->setImage(card());
  auto* wire = makeContentsView("fr_forum_wire.png");
  wire->setFrame({0, 50, S - 16, hairline(S)});
  selectLab_ = panelLabel({8, 0, 100, 50}, "uploadingPhoto_uesrCenter_selectAlbum");
  textView_ = new ui::TextView(ui::Rect{5, 50, S - 16, 150});
  textView_->setDelegate(this);
  textView_->setFont(ui::Font::systemFont(16));
  textView_->setReturnKeyType(ui::ReturnKeyType::Done);
  auto* albumButton = new ui::Button(ui::Rect{0, 0, backView1_->w(), 50});
  albumButton->addTarget(
      nullptr, [this](ui::Control&) { downListViewHidden(!downListViewHidden_); }, ui::TouchUpInside);
  auto* arrow = new ui::ImageView(ui::Rect{S - 50, 15, 20, 24});
  arrow->setImage(ui::Image::named("fr_forum_personal_publish2_n.png"));
  // The arrow lies on albumButton; with interaction off, a tap on it reaches the button and
  // toggles the list.
  arrow->setUserInteractionEnabled(false);
  albumButton->addSubview(arrow);
  // Starts transparent, matching downListViewHidden_ being true at first; if the two disagreed,
  // the first tap on the album row would change nothing visible.
  downListView_ = new ui::View(ui::Rect{S - 160, 50, 120, 145});
  downListView_->setAlpha(0);
  auto* bubble = new ui::ImageView(downListView_->bounds());
  const auto bubbleImage = ui::Image::named("fr_forum_personal_publish_bg.png").withScale(2);
  bubble->setImage(bubbleImage.stretchable(bubbleImage.size().width / 2, bubbleImage.size().height / 2));
  bubble->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  albumTable_ = new ui::TableView(ui::Rect{0, 5, 120, 140});
  albumTable_->setDataSource(this);
  albumTable_->setDelegate(this);
  albumTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  downListView_->addSubview(bubble);
  downListView_->addSubview(albumTable_);
  wordLab_ = panelLabel({8, 54, 200, 25}, "uploadingPhoto_uesrCenter_saySomething");
  wordLab_->setTextColor(ui::Color::skin("textFieldPreestablishText"));
  wordLab_->setUserInteractionEnabled(false);
  // Later views lie above earlier ones: the album list has to follow the text view, which it
  // covers when open, and the blank button comes first so that it gets only the taps nothing above
  // it takes.
  for (ui::View* v : std::initializer_list<ui::View*>{blank, card1, wire, selectLab_, textView_, albumButton,
                                                      downListView_, wordLab_})
    backView1_->addSubview(v);

  backView2_ = new ui::View(ui::Rect{8, backView1_->bottom() + 8, S - 16, 66});
  imageView2_ = new ui::ImageView(backView2_->bounds());
  imageView2_->setImage(card());
  imageBackView_ = new ui::View();
  addBtn_ = new ui::Button(ui::Rect{8, 8, 50, 50});
  addBtn_->setBackgroundImage(ui::Image::named("fr_forum_publish_addition_picture_bg_n.png"));
  addBtn_->setBackgroundImage(ui::Image::named("fr_forum_publish_addition_picture_bg_h.png"), ui::StateHighlighted);
  addBtn_->addTarget(
      nullptr, [this](ui::Control&) { addPhotoBtnClick(); }, ui::TouchUpInside);
  addLab_ = panelLabel({75, 23, 100, 20}, "uploadingPhoto_uesrCenter_addPhoto");
  for (ui::View* v : std::initializer_list<ui::View*>{imageView2_, imageBackView_, addBtn_, addLab_})
    backView2_->addSubview(v);
  view()->addSubview(backView1_);
  view()->addSubview(backView2_);
}

void HVUploadingPhotoViewController::viewDidLoad() {
  HVBaseCustomViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::white());
  // The manager is null until this point, and both the picker and the thumbnail taps dereference
  // it, so neither may be used before the view has loaded.
  photoAlbumManage_ = std::make_unique<HVPhotoAlbumManger>(this, this, kMaxPhotos);
}

void HVUploadingPhotoViewController::downListViewHidden(bool hide) {
  ui::AnimationOptions linear;
  linear.curve = ui::AnimationCurve::Linear;
  ui::Animation::animateWithDuration(ui::Animation::kDefaultDuration, 0.15, linear, [this, hide] {
    downListView_->setAlpha(hide ? 0 : 1);
    downListView_->setH(hide ? 35 : 145);
  });
  // Set at once, not when the animation ends, so a tap during the fade already toggles in the
  // opposite direction.
  downListViewHidden_ = hide;
}

void HVUploadingPhotoViewController::doTouchBlank() {
  if (!downListViewHidden_) downListViewHidden(true);
  textView_->resignFirstResponder();
}

ui::TableViewCell* HVUploadingPhotoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& path) {
  auto* cell = table.dequeueReusableCellWithIdentifier("reuse");
  if (!cell) cell = new ui::TableViewCell("reuse");
  cell->setBackgroundColor({});
  auto* label = cell->textLabel();
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFont(14));
  // Matched by album id and not by row, so the highlight follows the album if the list order
  // changes. The colour is set either way because a reused cell still has that of its former row.
  const bool chosen = currentAlbumModel_ && path.row >= 0 && path.row < static_cast<int>(albumList_.size()) &&
                      albumList_[static_cast<std::size_t>(path.row)].albumId == currentAlbumModel_->albumId;
  label->setTextColor(ui::Color::skin(chosen ? "fr_forum_bubble_press_color" : "fr_forum_bubble_normal_color"));
  if (path.row >= 0 && path.row < static_cast<int>(albumList_.size()))
    label->setText(albumText(albumList_[static_cast<std::size_t>(path.row)].title));
  return cell;
}

void HVUploadingPhotoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (path.row < 0 || path.row >= static_cast<int>(albumList_.size())) return;
  currentAlbumModel_ = albumList_[static_cast<std::size_t>(path.row)];
  selectLab_->setText(albumText(currentAlbumModel_->title));
  selectLab_->setTextColor(ui::Color::black());
  // The choice has to be stored before the reload, since the cells compare against
  // currentAlbumModel_ to colour themselves.
  table.reloadData();
  downListViewHidden(true);
}

void HVUploadingPhotoViewController::textViewDidChange(ui::TextView& view) {
  wordLab_->setHidden(!view.text().empty());
}

bool HVUploadingPhotoViewController::textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange,
                                                                     const std::string& replacement) {
  // Only a lone newline, as the Done key sends, ends editing; pasted text with a newline among
  // other characters is let through.
  if (replacement != "\n") return true;
  view.resignFirstResponder();
  return false;
}

void HVUploadingPhotoViewController::addPhotoBtnClick() {
  auto* sheet = new ui::ActionSheet({}, this, HVLocalizedString("uploadingPhoto_uesrCenter_cancel"), {},
                                    {HVLocalizedString("uploadingPhoto_uesrCenter_takePhoto"),
                                     HVLocalizedString("uploadingPhoto_uesrCenter_uploadingAlbum")});
  sheet->showInView(view());
}

void HVUploadingPhotoViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0) return;
  // The choice is told apart by title, so the order of the buttons in the sheet may change, but
  // both places must use the same text key.
  const bool camera = sheet.buttonTitleAtIndex(buttonIndex) == HVLocalizedString("uploadingPhoto_uesrCenter_takePhoto");
  SelectedImageButtonClick(camera ? 101 : 102);
}

void HVUploadingPhotoViewController::SelectedImageButtonClick(int tag) {
  if (tag == 101) photoAlbumManage_->startSelectorWithType(HVPhotoAlbumManger::CameraToRoll);
  if (tag == 102) photoAlbumManage_->startSelector();
}

// Replaces the selection instead of adding to it; a null array clears it. Photos taken with the
// camera arrive here too, through takingPhotoCompleteWithImage.
void HVUploadingPhotoViewController::selectPhotoComplete(const HVAssetArray& assets) {
  AssetArray_ = assets ? *assets : std::vector<ui::PhotoAsset>{};
  for (auto* old : imageBackView_->subviews()) old->removeFromSuperview();
  const int n = static_cast<int>(AssetArray_.size());
  for (int i = 0; i < n; ++i) {
    auto* thumb = new ui::ImageView(ui::Rect{58.0 * i, 0, 50, 50});
    // The thumbnail may arrive after a new selection has removed this view; QPointer turns null
    // once the view is deleted, so the late image is dropped.
    QPointer<ui::ImageView> shown(thumb);
    ui::PhotoLibrary::shared().loadThumbnail(AssetArray_[static_cast<std::size_t>(i)], [shown](const ui::Image& image) {
      if (shown) shown->setImage(image);
    });
    thumb->setBackgroundColor(ui::Color::fromRGB255(0, 0, 255));
    thumb->setUserInteractionEnabled(true);
    thumb->setTag(i);
    new ui::TapGestureRecognizer(thumb, [this, i](ui::GestureRecognizer&) { photoAlbumManage_->startPreview(i); });
    imageBackView_->addSubview(thumb);
    imageBackView_->setFrame({8, 8, 58.0 * (i + 1), 50});
  }
  addLab_->setHidden(n > 0);
  // Five slots fit a row and the add button takes one, so 0 to 4 photos give 1 row and 5 give 2.
  // Each slot is 50 plus a gap of 8. With 3 photos the button is at x 182, y 8 and the card is 66
  // high; with 5 it moves to x 8, y 66 and the card is 124 high.
  const int rows = (n + 5) / 5;
  addBtn_->setFrame({n <= 4 ? 58.0 * n + 8 : 8.0, 58.0 * rows - 50, 50, 50});
  backView2_->setFrame({8, backView1_->bottom() + 8, backView2_->w(), 58.0 * rows + 8});
  imageView2_->setFrame(backView2_->bounds());
}

void HVUploadingPhotoViewController::showMessage(const std::string& message, int tag) {
  auto* alert = new ui::AlertView({}, message, this, HVLocalizedString("uploadingPhoto_uesrCenter_sure"));
  alert->setTag(tag);
  alert->show();
}

void HVUploadingPhotoViewController::uploadingWithObject() {
  // sending_ is cleared only when a send fails; after a success it stays set, so the same photos
  // cannot be sent twice while the alert is up.
  if (sending_) return;
  if (!currentAlbumModel_) {
    showMessage(HVLocalizedString("uploadingPhoto_uesrCenter_pleaseSelectAlbum"));
    return;
  }
  if (AssetArray_.empty()) {
    showMessage(HVLocalizedString("uploadingPhoto_uesrCenter_pleaseSelectPhoto"));
    return;
  }
  sending_ = true;
  HVAlertLoadingView::sharedInstance().showLoadingView(HVLocalizedString("uploadingPhoto_uesrCenter_loading"));
  // Read here, on the main thread, as they stand at Send.
  auto op = HVInvocationOperation::create(
      owner_,
      [assets = AssetArray_, caption = textView_->text(), albumId = currentAlbumModel_->albumId] {
        // Works on copies and holds no this, so it touches neither the views nor an AssetArray_
        // that changes meanwhile.
        return upload(assets, caption, albumId);
      },
      [this](std::shared_ptr<HVAlbumUpload> result) { finishUpload(*result); });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVUploadingPhotoViewController::finishUpload(const HVAlbumUpload& done) {
  HVAlertLoadingView::sharedInstance().dismiss();
  const auto& result = done.reply;
  if (result && result->rs) {
    // What the album got is kept either way; a partial one says what is missing before the screen goes.
    const bool whole = done.unreadable.empty() && done.stored == done.sent;
    // Three sent and three stored is whole; three sent with one unreadable and two stored is
    // partial, yet both carry the success tag and so close the screen.
    showMessage(whole ? HVLocalizedString("uploadingPhoto_uesrCenter_uploadingSuccess") : partialUploadText(done),
                kSuccessAlertTag);
    return;
  }
  // From here on the send has failed, and Send becomes usable again with the album, photos and
  // caption left in place.
  sending_ = false;
  // The site's own message comes first, then the case that every photo was unreadable, then a
  // general failure text. With 2 sent and both unreadable there is no reply, so the second case
  // applies.
  if (result && result->alert && result->errorInfo) {
    HVAlertViewShowWithTitle("", *result->errorInfo);
  } else if (!done.unreadable.empty() && done.unreadable.size() == done.sent) {
    showMessage(partialUploadText(done));
  } else {
    showMessage(HVLocalizedString("uploadingPhoto_uesrCenter_uploadingFail"));
  }
}

void HVUploadingPhotoViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int) {
  // Alerts about a missing album or photo and about failures share this delegate and must leave
  // the screen open.
  if (alertView.tag() != kSuccessAlertTag) return;
  if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace hv
