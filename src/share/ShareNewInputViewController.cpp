/*
 * Runs the share page: a text box with a picture, a list of bound sites and the requests behind
 * them. The site list is fetched shortly after the view loads; its reply fills syncedItems_ and
 * the link, rebuilds the list and starts a quiet picture upload. A tap on share collects the
 * selected ids into syncIds_ and either publishes at once or waits for the upload, whose
 * show-message flag tells uploadReplied whether to publish. Replies are matched to requests by
 * object identity, and the share button stays disabled until the attempt ends.
 */
#include "share/ShareNewInputViewController.h"

#include <QString>

#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserDefaults.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/DelayedCall.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "share/FRSGlobals.h"
#include "share/FRSShareAppController.h"
#include "share/FR_ShareSyncSeleController.h"
#include "share/ShareSyncSeleModel.h"

namespace hv {
namespace {

constexpr int kWaitTag = 1;

std::string textAt(const boost::json::object& reply, std::string_view key) {
  return textIfPresent(reply.if_contains(key)).value_or("");
}

void store(std::string_view key, const std::string& value) {
  HVUserDefaults::standardUserDefaults().setObject(boost::json::value(value), key);
}

ui::Button* topBarButton(const std::string& title, const ui::Rect& frame) {
  auto* button = new ui::Button(frame);
  button->setTitle(title);
  button->titleLabel()->setFont(ui::Font::systemFont(16));
  button->setTitleColor(ui::Color::skin("fr_forum_topbar_button_color"));
  button->setTitleColor(ui::Color::lightGray(), ui::StateDisabled);
  return button;
}

ui::ImageView* card(const ui::Rect& frame) {
  const ui::Image picture = ui::Image::named("fr_forum_card_bg2.png").withScale(2);
  auto* view = new ui::ImageView(frame);
  // With caps of half the size the corners keep their shape and just the middle stretches.
  view->setImage(picture.stretchable(picture.size().width / 2, picture.size().height / 2));
  return view;
}

}  // namespace

ShareNewInputViewController::ShareNewInputViewController(bool isFreeShare, std::string defaultText,
                                                         std::string photoUrl, std::string shareUrl,
                                                         std::string contentUrl, std::string viewTitle)
    : viewTitle_(viewTitle.empty() ? FRSLocalizedString("FRSSDK_ShareApp_Title") : std::move(viewTitle)),
      defaultWords_(std::move(defaultText)),
      shareImageUrl_(std::move(photoUrl)),
      shareLinkUrl_(std::move(shareUrl)),
      contentUrl_(std::move(contentUrl)),
      isFreeShare_(isFreeShare) {
  HVNotificationCenter::post({std::string(kWillStart), std::nullopt, {}});
}

// The requests are shared and can outlive this object, and the delayed loadSites captures it bare;
// both ties are cut here.
ShareNewInputViewController::~ShareNewInputViewController() {
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
  for (const auto& request : {syncSelector_request_, uploadImg_request_, publishSpeech_request_}) {
    if (request) request->setDelegate(nullptr);
  }
}

void ShareNewInputViewController::viewDidLoad() {
  const double W = view()->w(), H = view()->h();
  view()->setBackgroundColor(ui::Color::patternImage(ui::Image::named("fr_forum_bg3")));
  layOutTopBar(W);
  // Must come before showPicture and the text below, which use the views made here.
  layOutContent(W, H);
  showPicture();
  // The stored content title fills the box when the page title is exactly this text and the share
  // is not free; otherwise the default words do.
  const bool appTitle = !isFreeShare_ && viewTitle_ == "应用分享";
  inputTextView_->setText(appTitle ? HVUserDefaults::standardUserDefaults().stringForKey(kShareCurrentContentTitle).value_or("")
                                   : defaultWords_);
  showCount(FRSLength(inputTextView_->text()));
  ui::DelayedCall::performAfterDelay(kSitesDelay, [this] { loadSites(); }, this);
}

void ShareNewInputViewController::layOutTopBar(double W) {
  auto* bar = new ui::ImageView(ui::Rect{0, 0, W, kBarHeight});
  bar->setImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  bar->setUserInteractionEnabled(true);
  view()->addSubview(bar);
  const double y = kBarHeight - 38;
  cancelButton_ = topBarButton(FRSLocalizedString("FRSSDK_Alert_Cancel"), {0, y, 60, 38});
  cancelButton_->addAction([this](ui::Control&) { close(); }, ui::TouchUpInside);
  shareButton_ = topBarButton(FRSLocalizedString("FRSSDK_ShareApp_Title"), {W - 60, y, 60, 38});
  shareButton_->addAction([this](ui::Control&) { doShareButton(); }, ui::TouchUpInside);
  auto* title = new ui::Label(ui::Rect{70, y, W - 140, 38});
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setFont(ui::Font::systemFont(18));
  title->setTextColor(ui::Color::skin("fr_forum_topbar_button_color"));
  title->setText(viewTitle_);
  for (ui::View* control : std::vector<ui::View*>{cancelButton_, shareButton_, title}) bar->addSubview(control);
}

void ShareNewInputViewController::layOutContent(double W, double H) {
  contentView_ = new ui::View(ui::Rect{0, kBarHeight, W, H - kBarHeight});
  view()->addSubview(contentView_);
  const double CW = contentView_->w(), CH = contentView_->h();
  contentView_->addSubview(card({7, 9, CW - 14, 175}));
  // The backing of the site list; siteMainView_ gets the same frame. It ends at 193 + CH - 202 =
  // CH - 9, which leaves a margin of 9.
  contentView_->addSubview(card({7, 193, CW - 14, CH - 202}));
  // At a width of 320 the text runs from 17 to 215 and the picture from 225 to 305.
  inputTextView_ = new ui::TextView(ui::Rect{17, 24, CW - 122, 145});
  inputTextView_->setFont(ui::Font::systemFont(16));
  inputTextView_->setReturnKeyType(ui::ReturnKeyType::Done);
  inputTextView_->setTextColor(ui::Color::skin("fr_forum_text3_content_normal_color"));
  inputTextView_->setBackgroundColor(ui::Color::clear());
  inputTextView_->setDelegate(this);
  contentView_->addSubview(inputTextView_);
  imagePreview_ = new FRSImageView(ui::Rect{CW - 95, 24, 80, 110});
  imagePreview_->setContentMode(ui::ContentMode::ScaleAspectFit);
  contentView_->addSubview(imagePreview_);
  const auto mark = [&](double x, const char* picture, bool topic) {
    auto* button = new ui::Button(ui::Rect{x, 164, 18, 18});
    button->setImage(ui::Image::named(std::string(picture) + "_n.png"));
    button->setImage(ui::Image::named(std::string(picture) + "_h.png"), ui::StateHighlighted);
    button->addAction([this, topic](ui::Control&) { insertMark(topic); }, ui::TouchUpInside);
    contentView_->addSubview(button);
    return button;
  };
  inputButtonAt_ = mark(22, "fr_forum_ico39", false);
  inputButtonTopic_ = mark(45, "fr_forum_ico40", true);
  inputWordsCount_ = new ui::Label(ui::Rect{CW - 75, 164, 60, 20});
  inputWordsCount_->setFont(ui::Font::systemFont(14));
  inputWordsCount_->setTextColor(ui::Color::skin("fr_forum_text4_other_normal_color"));
  contentView_->addSubview(inputWordsCount_);
  siteMainView_ = new ui::View(ui::Rect{7, 193, CW - 14, CH - 202});
  contentView_->addSubview(siteMainView_);
  // A blank button over the whole content area, shown while the text is edited: a tap on it ends
  // the editing. It uses the frame, not the bounds, because it is added to the page's view beside
  // contentView_.
  textButton_ = new ui::Button(contentView_->frame());
  textButton_->setHidden(true);
  textButton_->addAction(
      [this](ui::Control&) {
        textButton_->setHidden(true);
        resignKeyBoardResponder();
      },
      ui::TouchUpInside);
  view()->addSubview(textButton_);
  // Covers the page and is added last, so it lies over the top bar and the content while a request
  // runs.
  waitBGView_ = new ui::View(view()->bounds());
  waitBGView_->setHidden(true);
  auto* panel = new ui::View(ui::Rect{0, 0, 160, 60});
  panel->setCornerRadius(5);
  panel->setClipsToBounds(true);
  panel->setBackgroundColor(ui::Color::fromWhite(1, 0.9));
  panel->setCenter({W / 2, view()->h() / 2 - 100});
  waitProgress_ = new ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::Gray);
  waitProgress_->setFrame({5, 10, 40, 40});
  waitLabel_ = new ui::Label(ui::Rect{50, 20, W - 100, 20});
  waitLabel_->setFont(ui::Font::systemFont(12));
  waitLabel_->setTextColor(ui::Color::skin("fr_forum_text4_desc_normal_color"));
  panel->addSubview(waitProgress_);
  panel->addSubview(waitLabel_);
  waitBGView_->addSubview(panel);
  view()->addSubview(waitBGView_);
}

void ShareNewInputViewController::showPicture() {
  if (!shareImage_.isNull()) {
    // An empty address is what makes doUploadScreenShots upload the picture.
    shareImageUrl_.clear();
    imagePreview_->setImage(shareImage_);
  } else if (FRSLength(shareImageUrl_) < 5) {
    inputTextView_->setW(inputTextView_->w() + imagePreview_->w());
    imagePreview_->setFrame({imagePreview_->right(), imagePreview_->y(), 0, imagePreview_->h()});
  } else if (shareImageUrl_.starts_with("http")) {
    imagePreview_->setImageDelegate(this);
    imagePreview_->LoadImageWithDefaultImage({}, shareImageUrl_);
  }
}

void ShareNewInputViewController::showCount(std::size_t count) {
  std::string format = FRSLocalizedString("FRSSDK_Chat_InputCharCount");
  if (const auto at = format.find("%d"); at != std::string::npos) format.replace(at, 2, std::to_string(count));
  inputWordsCount_->setText(format);
}

// FRSInputEditRule decides from the lengths alone. Allowed lets the view make the change itself;
// for Partial the piece that fits is put in here and false is returned, or the view would insert
// the whole text as well.
bool ShareNewInputViewController::textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range,
                                                                  const std::string& text) {
  const QString current = QString::fromStdString(view.text());
  const auto edit = FRSInputEditRule(static_cast<std::size_t>(current.size()), static_cast<std::size_t>(range.length),
                                     FRSLength(text));
  showCount(edit.count);
  if (edit.kind != FRSInputEdit::Kind::Partial) return edit.kind == FRSInputEdit::Kind::Allowed;
  const QString part = QString::fromStdString(FRSPrefix(text, edit.insertUnits));
  QString next = current;
  next.replace(range.location, range.length, part);
  view.setText(next.toStdString());
  // The cursor goes behind the inserted part: 3 units put in at 5 leave it at 8.
  view.setSelectedRange({static_cast<int>(range.location + part.size()), 0});
  showCount(static_cast<std::size_t>(next.size()));
  return false;
}

void ShareNewInputViewController::textViewDidBeginEditing(ui::TextView&) { textButton_->setHidden(false); }

// Puts the mark in place of the selection, or at the end if the selection reaches past the text.
void ShareNewInputViewController::insertMark(bool topic) {
  const QString mark = QString::fromStdString(FRSLocalizedString(topic ? "FRSSDK_ShareApp_Add_Topic" : "FRSSDK_ShareApp_Add_At"));
  QString text = QString::fromStdString(inputTextView_->text());
  const ui::TextRange selection = inputTextView_->selectedRange();
  int at = static_cast<int>(text.size());
  if (selection.location + selection.length <= text.size()) {
    at = selection.location;
    text.replace(selection.location, selection.length, mark);
  } else {
    text += mark;
  }
  inputTextView_->setText(text.toStdString());
  inputTextView_->becomeFirstResponder();
  // Selects the mark without its first and last unit, so that typing replaces the inside: a mark
  // of 6 put at 10 selects 4 units from 11. It comes after setText and becomeFirstResponder, which
  // could move the selection.
  inputTextView_->setSelectedRange({at + 1, static_cast<int>(mark.size()) - 2});
  showCount(static_cast<std::size_t>(text.size()));
}

void ShareNewInputViewController::resignKeyBoardResponder() {
  if (inputTextView_ && inputTextView_->isFirstResponder()) inputTextView_->resignFirstResponder();
}

// Builds a new list each time. The old one must stop waiting and leave both the view and the child
// controllers, or it would stay underneath the new one.
void ShareNewInputViewController::makeSiteList() {
  if (shareSyncSeleController_) shareSyncSeleController_->stopWaitting();
  if (navLanController_) {
    navLanController_->view()->removeFromSuperview();
    navLanController_->removeFromParentViewController();
  }
  shareSyncSeleController_ = std::make_shared<FR_ShareSyncSeleController>(this);
  navLanController_ = std::make_shared<ui::NavigationController>(shareSyncSeleController_);
  navLanController_->setNavigationBarHidden(true, false);
  addChildViewController(navLanController_);
  navLanController_->view()->setFrame({2, 2, siteMainView_->w() - 4, siteMainView_->h() - 4});
  siteMainView_->addSubview(navLanController_->view());
}

// Shows the list before there is a reply; sitesReplied builds it again. The delegate is set before
// the start, so no report is missed.
void ShareNewInputViewController::loadSites() {
  makeSiteList();
  syncSelector_request_ = FRSHTTPRequest::requestWithURL(FRSBaseUrl() + "/share/weibo/wbList.do");
  syncSelector_request_->setIsShowMessage(false);
  syncSelector_request_->setDelegate(this);
  syncSelector_request_->startAsynchronous();
}

void ShareNewInputViewController::sitesReplied(const boost::json::object& reply) {
  const std::string baseUrl = textAt(reply, "baseUrl"), shareUrl = textAt(reply, "shareUrl");
  const std::string content = textAt(reply, "content");
  // An empty content keeps the stored title, whereas an empty shareUrl overwrites the stored
  // address.
  if (!content.empty()) store(kShareCurrentContentTitle, content);
  store(kShareCurrentAppShareUrl, shareUrl);
  // Built once and kept by later replies: contentUrl_, a space, then the server's address, or
  // shareLinkUrl_ for a free share or when the server gives none.
  if (finishedShareUrl_.empty()) {
    finishedShareUrl_ = contentUrl_ + " " + (isFreeShare_ || shareUrl.empty() ? shareLinkUrl_ : shareUrl);
  }
  if (!isFreeShare_ && !content.empty() && isAppShare_) {
    inputTextView_->setText(content);
    showCount(FRSLength(content));
  }
  const auto* userId = reply.if_contains("userId");
  // The id may come as a number or a text; either is stored as text, and doUploadScreenShots reads
  // it from there.
  const std::string uid = userId && userId->is_number() ? std::to_string(integerOf(userId)) : textAt(reply, "userId");
  store(ShareSyncSeleModel::kUserUID, uid);
  // A reply without a list leaves the sites as they are; one with a list replaces them, so nothing
  // is doubled.
  if (const auto* list = reply.if_contains("list"); list && list->is_array()) {
    syncedItems_.clear();
    for (const auto& element : list->get_array()) {
      if (!element.is_object() || integerOf(element.get_object().if_contains("bind")) != 1) continue;
      const auto& site = element.get_object();
      const std::string picPath = textAt(site, "picPath");
      std::string icon = (picPath.empty() ? "" : baseUrl) + picPath;
      for (auto at = icon.find("xgsize"); at != std::string::npos; at = icon.find("xgsize")) icon.replace(at, 6, "320x480");
      // A site starts as Bound; doShareButton takes only those that have since become Selected.
      syncedItems_.push_back(std::make_shared<SyncSiteFeed>(
          SyncSiteFeed{SyncSiteFeed::Bound, integerOf(site.if_contains("id")), textAt(site, "name"), icon, {}}));
    }
  }
  if (!baseUrl.empty() && !uid.empty()) {
    makeSiteList();
    // Sends the picture ahead while the text is being written; false keeps the upload quiet and
    // does not publish.
    doUploadScreenShots(false);
  }
}

void ShareNewInputViewController::doShareButton() {
  // A second tap finds the button disabled. Each early exit below must enable it again, or the
  // page could not share any more.
  if (!shareButton_->isEnabled()) return;
  shareButton_->setEnabled(false);
  if (syncedItems_.empty()) {
    shareButton_->setEnabled(true);
    return alert("FRSSDK_ShareApp_SyncedNone");
  }
  // Sites 3 and 8 give ",3,8,"; a lone comma means none is selected.
  syncIds_ = ",";
  for (const auto& site : syncedItems_) {
    if (site->syncSiteType == SyncSiteFeed::Selected) syncIds_ += std::to_string(site->syncSiteId) + ",";
  }
  if (syncIds_ == ",") {
    shareButton_->setEnabled(true);
    return alert("FRSSDK_ShareApp_SelectedNone");
  }
  doUploadScreenShots(true);
}

// show tells whether the user is waiting to publish. With nothing to upload, or the picture
// already uploaded, it publishes at once; a quiet upload still running is not repeated but turned
// into a visible one.
void ShareNewInputViewController::doUploadScreenShots(bool show) {
  if (shareImage_.isNull() || !shareImageUrl_.empty()) {
    if (show) doPublishShare(syncIds_);
    return;
  }
  if (uploadImg_request_ && uploadImg_request_->isRunning()) {
    // requestStarted passed over this upload while it was quiet, so the panel is shown here.
    if (!uploadImg_request_->isShowMessage() && show) startRunning(0);
    uploadImg_request_->setIsShowMessage(show);
    return;
  }
  const std::string uid = HVUserDefaults::standardUserDefaults().stringForKey(ShareSyncSeleModel::kUserUID).value_or("");
  uploadImg_request_ = FRSHTTPRequest::requestWithURL(FRSUploadBaseUrl() + "/uld/action/upload.do?userId=" + uid);
  uploadImg_request_->setDelegate(this);
  uploadImg_request_->setIsShowMessage(show);
  uploadImg_request_->setIsGet(true);
  uploadImg_request_->setUploadData(shareImage_.jpegData(kUploadQuality));
  uploadImg_request_->startAsynchronous();
}

void ShareNewInputViewController::uploadReplied(const boost::json::object& reply) {
  const std::string base = textAt(reply, "image_baseUrl"), path = textAt(reply, "photoPath");
  if (base.empty() || path.empty()) {
    stopRunning();
    // shareImageUrl_ is still empty, so the next tap uploads again.
    shareButton_->setEnabled(true);
    return;
  }
  shareImageUrl_ = base + path;
  // The flag is read now, not at the start, so a tap on share during the upload counts.
  if (uploadImg_request_->isShowMessage()) doPublishShare(syncIds_);
}

void ShareNewInputViewController::doPublishShare(const std::string& ids) {
  publishSpeech_request_ = FRSHTTPRequest::requestWithURL(FRSBaseUrl() + "/share/weibo/shareTo.do");
  publishSpeech_request_->setDelegate(this);
  publishSpeech_request_->addPostValue("ids", ids);
  publishSpeech_request_->addPostValue("content", inputTextView_->text());
  if (!shareImageUrl_.empty()) publishSpeech_request_->addPostValue("picPath", shareImageUrl_);
  if (!finishedShareUrl_.empty()) {
    publishSpeech_request_->addPostValue("shareUrl", stringByURLEncodingStringParameter(finishedShareUrl_));
  }
  publishSpeech_request_->startAsynchronous();
}

// The wait ends for any reply. rs 1 closes the page once the alert is confirmed, 10005 shows an
// alert with two buttons, and other values show none.
void ShareNewInputViewController::publishReplied(const boost::json::object& reply) {
  stopRunning();
  shareButton_->setEnabled(true);
  const auto rs = integerOf(reply.if_contains("rs"));
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  if (rs == 1) {
    auto* done = new ui::AlertView("", FRSLocalizedString("FRSSDK_ShareApp_Seccess"), nullptr,
                                   FRSLocalizedString("FRSSDK_Alert_OK"), {});
    done->setTag(10008);
    // The alert can outlast the page, so the weak lock is tested before close() is called.
    done->showWithCompletion([weak, this](ui::AlertPanel&, int index) {
      if (index == 0 && weak.lock()) close();
    });
  } else if (rs == 10005) {
    auto* expired = new ui::AlertView("", FRSLocalizedString("FRSSDK_ShareApp_Fail_10005"), nullptr,
                                      FRSLocalizedString("FRSSDK_ShareApp_Fail_10005_Cancel"),
                                      {FRSLocalizedString("FRSSDK_ShareApp_Fail_10005_Go")});
    expired->setTag(10005);
    expired->show();
  }
}

void ShareNewInputViewController::requestStarted(FRSHTTPRequest& request) {
  if (&request == uploadImg_request_.get() && request.isShowMessage()) startRunning(0);
  if (&request == publishSpeech_request_.get()) startRunning(1);
}

// A request that has been replaced matches none of the pointers, so its late reply is dropped.
void ShareNewInputViewController::requestFinished(FRSHTTPRequest& request) {
  if (&request == syncSelector_request_.get()) return sitesReplied(request.reply());
  if (&request == uploadImg_request_.get()) return uploadReplied(request.reply());
  if (&request == publishSpeech_request_.get()) publishReplied(request.reply());
}

// The site list request has no panel and does not disable the button, so its end changes nothing.
// A quiet upload leaves the button alone, since no share is waiting on it.
void ShareNewInputViewController::ended(FRSHTTPRequest& request) {
  if (&request == syncSelector_request_.get()) return;
  stopRunning();
  if (&request == publishSpeech_request_.get() || request.isShowMessage()) shareButton_->setEnabled(true);
}

void ShareNewInputViewController::startRunning(int what) {
  if (what != 0 && what != 1) return;
  waitLabel_->setText(FRSLocalizedString(what == 0 ? "FRSSDK_ShareApp_Uploading" : "FRSSDK_ShareApp_Sending"));
  waitBGView_->setTag(kWaitTag);
  waitBGView_->setHidden(false);
  waitProgress_->startAnimating();
}

void ShareNewInputViewController::stopRunning() {
  // The tag marks a panel raised by startRunning; with none raised, the visibility is left alone.
  if (waitBGView_->tag() == kWaitTag) waitBGView_->setHidden(true);
  waitBGView_->setTag(0);
  waitProgress_->stopAnimating();
}

// The pushed page keeps this one as a bare delegate pointer and calls setSyncSeccessed on it, so
// this page must stay alive beneath it. Without a navigation controller nothing opens.
void ShareNewInputViewController::doSetSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteUrl) {
  if (auto* container = navigationController()) {
    container->pushViewController(std::make_shared<HVSyncSettingController>(this, siteUrl, siteId), true);
  }
}

void ShareNewInputViewController::setSyncSeccessed(std::int64_t siteId) {
  (new ui::AlertView("", FRSLocalizedString("FRSSDK_Sync_SyncDo_Seccess_Title"), nullptr,
                     FRSLocalizedString("FRSSDK_Alert_OK"), {}))
      ->show();
  if (shareSyncSeleController_) shareSyncSeleController_->setSyncSeccessed(siteId);
}

// Closing is left to the container; in any other navigation controller, or none, the cast gives
// null and nothing happens.
void ShareNewInputViewController::close() {
  if (auto* container = dynamic_cast<FRSShareAppController*>(navigationController())) {
    container->shareAppDidClose(this);
  }
}

void ShareNewInputViewController::alert(const std::string& messageKey) {
  (new ui::AlertView("", FRSLocalizedString(messageKey), nullptr, FRSLocalizedString("FRSSDK_Alert_OK"), {}))->show();
}

}  // namespace hv
