/*
 * Declares a screen that serves as its own delegate for the text, the requests, the site list and
 * the picture view, so their events come back to one object. requestFinished takes the replies,
 * while the four other endings of a request go to ended(). The sites in syncedItems_ are shared
 * objects lent to the list's model, so a change made to a bound site there is seen here without
 * copying anything back. The share tour opens this screen and drives it through the public
 * accessors.
 */
#pragma once
// The one-key share composer: a text of at most 140 units with an optional picture and a link, sent in one
// request to every bound site the member selected. It loads the member's sites from the share server, uploads
// its picture in the background, publishes, and shows the results.
#include <memory>
#include <string>

#include "core/HVOwner.h"
#include "platform/TextView.h"
#include "platform/ViewController.h"
#include "share/FRSHTTPRequest.h"
#include "share/FRSImageView.h"
#include "share/HVSyncSettingController.h"
#include "share/SyncSiteFeed.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
class NavigationController;
}  // namespace ui

namespace hv {

// A declaration is enough, because this header holds just pointers to the class. Code that calls
// through siteList() has to include the full header itself.
class FR_ShareSyncSeleController;

class ShareNewInputViewController : public ui::ViewController,
                                    public ui::TextViewDelegate,
                                    public FRSHTTPRequestDelegate,
                                    public ShareSyncSeleModelDelegate,
                                    public FRSSNSSyncDelegate,
                                    public FRSImageViewDelegate {
 public:
  static constexpr double kBarHeight = 58;
  static constexpr double kSitesDelay = 0.1;
  static constexpr double kUploadQuality = 0.7;
  static constexpr std::string_view kWillStart = "ShareInputControllerWillStart";

  ShareNewInputViewController(bool isFreeShare, std::string defaultText, std::string photoUrl, std::string shareUrl,
                              std::string contentUrl, std::string viewTitle);
  ~ShareNewInputViewController() override;

  // Stores the picture and nothing more: no view is redrawn and no upload starts from here.
  void setShareImage(const ui::Image& image) { shareImage_ = image; }
  void setIsAppShare(bool isAppShare) { isAppShare_ = isAppShare; }

  void viewDidLoad() override;
  void doShareButton();
  void doUploadScreenShots(bool show);
  void doPublishShare(const std::string& ids);
  void startRunning(int what);
  void stopRunning();

  // The composer's parts, for the tour and tests.
  ui::TextView* inputTextView() const { return inputTextView_; }
  ui::Label* inputWordsCount() const { return inputWordsCount_; }
  ui::Button* shareButton() const { return shareButton_; }
  ui::Button* cancelButton() const { return cancelButton_; }
  ui::Button* markButton(bool topic) const { return topic ? inputButtonTopic_ : inputButtonAt_; }
  FRSImageView* imagePreview() const { return imagePreview_; }
  ui::View* waitView() const { return waitBGView_; }
  // Null while no list has been made, so callers test it first, as the tour does while it waits
  // for the rows. Ownership stays with this controller.
  FR_ShareSyncSeleController* siteList() const { return shareSyncSeleController_.get(); }
  const std::string& syncIds() const { return syncIds_; }
  const std::string& shareImageUrl() const { return shareImageUrl_; }
  const ui::Image& shareImage() const { return shareImage_; }

  bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override;
  void textViewDidBeginEditing(ui::TextView&) override;

  void requestStarted(FRSHTTPRequest& request) override;
  void requestFinished(FRSHTTPRequest& request) override;
  // This ending and the three below pass on just the request, so ended() is not told which of the
  // four happened. A case that needs its own handling has to be split off here.
  void requestFailed(FRSHTTPRequest& request) override { ended(request); }
  void requestFailedFromFR(FRSHTTPRequest& request) override { ended(request); }
  void requestCanceled(FRSHTTPRequest& request) override { ended(request); }
  void requestHeaderOffLine(FRSHTTPRequest& request) override { ended(request); }

  // Hands out the member itself, not a copy. ShareSyncSeleModel::doJsonData writes fresh bind
  // addresses into these shared objects and holds a reference to the vector while it parses, so
  // the vector must not be replaced or resized during that call.
  SyncSiteFeeds& ShareSyncGetSyncedSiteItems() override { return syncedItems_; }
  void doSetSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteUrl) override;
  void resignKeyBoardResponder() override;
  void setSyncSeccessed(std::int64_t siteId) override;
  // Writes the same field as setShareImage, so a picture that finishes loading later replaces one
  // set earlier.
  void FRSImageViewDidFinishedLoadImage(FRSImageView&, const ui::Image& image) override { shareImage_ = image; }

 private:
  void layOutTopBar(double W);
  void layOutContent(double W, double H);
  void showPicture();
  void insertMark(bool topic);
  void showCount(std::size_t count);
  void loadSites();
  void makeSiteList();
  void sitesReplied(const boost::json::object& reply);
  void uploadReplied(const boost::json::object& reply);
  void publishReplied(const boost::json::object& reply);
  void ended(FRSHTTPRequest& request);
  void close();
  static void alert(const std::string& messageKey);

  std::string viewTitle_, defaultWords_;
  ui::Image shareImage_;
  std::string shareImageUrl_, shareLinkUrl_, contentUrl_, finishedShareUrl_, syncIds_;
  SyncSiteFeeds syncedItems_;
  bool isFreeShare_ = false, isAppShare_ = false;
  std::shared_ptr<FR_ShareSyncSeleController> shareSyncSeleController_;
  std::shared_ptr<ui::NavigationController> navLanController_;
  // The delegate methods receive just the request, so these handles are what lets an answer be
  // matched to its job: sites, upload or publish.
  std::shared_ptr<FRSHTTPRequest> syncSelector_request_, uploadImg_request_, publishSpeech_request_;

  // The view pointers start null, so the accessors above return null until the views have been
  // built.
  ui::View* contentView_ = nullptr;
  ui::TextView* inputTextView_ = nullptr;
  ui::Label* inputWordsCount_ = nullptr;
  ui::Button* inputButtonAt_ = nullptr;
  ui::Button* inputButtonTopic_ = nullptr;
  ui::Button* shareButton_ = nullptr;
  ui::Button* cancelButton_ = nullptr;
  FRSImageView* imagePreview_ = nullptr;
  ui::View* siteMainView_ = nullptr;
  ui::Button* textButton_ = nullptr;
  ui::View* waitBGView_ = nullptr;
  ui::ActivityIndicatorView* waitProgress_ = nullptr;
  ui::Label* waitLabel_ = nullptr;
  // Members are destroyed in reverse order, so this one goes before the requests, the site list
  // and the images. Keep it last to preserve that.
  HVOwner owner_;
};

}  // namespace hv
