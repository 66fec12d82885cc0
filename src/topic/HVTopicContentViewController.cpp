/*
 * Runs the page of one topic: it loads the rows, shows them in a table and sends quick replies.
 * Menu choices, pulls and notifications aimed at this page end in loadDateWithString, which lets
 * one load run at a time; finishLoad then updates bars, menu and rows_ from a good reply. A quick
 * reply adds temporary rows at once and marks their footer as the send proceeds. Unsent text,
 * photos and clips live in stored drafts, and the pages open on the same topic consult each other
 * so that one draft is held by one input.
 */
#include "topic/HVTopicContentViewController.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>

#include "api/HVTopicDetailService.h"
#include "core/HVCount.h"
#include "core/HVAnalytics.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVSlipNavigationController.h"
#include "framework/HVTopNavigationView.h"
#include "kit/TSLADView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Pasteboard.h"
#include "platform/PhotoLibrary.h"
#include "platform/Screen.h"
#include "topic/HVAudioInfoCell.h"
#include "topic/HVBottomJumpPageCell.h"
#include "topic/HVContentImageCell.h"
#include "topic/HVContentTextCell.h"
#include "topic/HVMainTopicActivityCell.h"
#include "topic/HVMainTopicBottomTableViewCell.h"
#include "topic/HVMainTopicRateCell.h"
#include "topic/HVMainTopicTopTableViewCell.h"
#include "topic/HVMainTopicVoteCell.h"
#include "composer/HVPublishDraft.h"
#include "topic/HVReplyBottomCell.h"
#include "topic/HVReplyQuoteCell.h"
#include "topic/HVReplyTopCell.h"
#include "composer/HVSendTopicHelper.h"
#include "topic/HVTopicCellSupport.h"
#include "topic/HVTopicRowCells.h"
#include "topic/HVUrlInfoCell.h"
#include "topic/HVVideoInfoCell.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "topics/HVTopicLinkOpener.h"
#include "topics/HVTopicPageTarget.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVSelectChoiceListView.h"
#include "api/HVSocialLibraries.h"
#include "share/HVShareFerrunHelp.h"

namespace hv {

// One load: its mode and what travels with it, so a later change of filter or page cannot touch it.
struct HVTopicContentViewController::Load {
  std::string mode;
  // Without a value the load covers all authors.
  std::optional<std::string> authorId;
  // "0" asks for ascending order and "1" for descending.
  std::string order;
  std::string jumpPage;
};

namespace {

constexpr double kBottomBarHeight = 50;
constexpr double kFailedLoadHeight = 200;
constexpr int kTopicContentTopAd = 8102;
// Titles and icons are paired by index, so both arrays must keep the same length and order. The
// tags 101 and 103 used further down belong to the entries at index 1 and 3, whose titles switch
// between two states; moving an entry means changing its tag there too.
constexpr const char* kMenuTitles[] = {"HV_Topic_Details_Hreply",  "HV_Topic_Details_addSave",
                                       "HV_Topic_Details_JPage",   "HV_Topic_Details_showDesc",
                                       "HV_Topic_Details_copyUrl", "HV_Topic_Details_safari"};
constexpr const char* kMenuIcons[] = {"fr_forum_ico33", "fr_forum_ico34", "fr_forum_ico35",
                                      "fr_forum_ico36", "fr_forum_ico46", "fr_forum_ico37"};

// True for each mode but "loadMore", which appends. Temporary reply rows go with the others when
// the rows are replaced.
bool replacesRows(const std::string& mode) { return mode != "loadMore"; }

// Gives each page a name of its own, "topic-page-1", "topic-page-2" and so on. Two pages open on
// the same topic therefore still tell their own rows' commands apart.
std::string nextTarget() {
  static std::atomic<int> serial{0};
  return "topic-page-" + std::to_string(++serial);
}

// The topic pages alive, in the order they were made: a page pushed later lies higher in the stack.
std::vector<HVTopicContentViewController*>& livePages() {
  static std::vector<HVTopicContentViewController*> pages;
  return pages;
}

// Writes six decimals: 31.2304 becomes "31.230400".
std::string HVTopicContentViewControllerCoordinate(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

HVTopicContentViewController::HVTopicContentViewController(std::optional<std::string> boardId, std::string topicId,
                                                           std::optional<std::string> boardName)
    : boardId_(std::move(boardId)),
      topicId_(std::move(topicId)),
      boardName_(boardName.value_or("")),
      target_(nextTarget()) {
  // The list holds bare pointers, so this entry and its removal in the destructor belong together;
  // a page left in it would be read after its end by topicSendsOrHolds.
  livePages().push_back(this);
}

HVTopicContentViewController::~HVTopicContentViewController() {
  std::erase(livePages(), this);
  // The observers added in viewDidLoad capture this page, so they must go before its members do.
  HVNotificationCenter::removeObserver(this);
  if (!fastPublish_) return;
  // The panel may outlive the page until its view goes; it must not call back into it.
  fastPublish_->delegate = nullptr;
  // Never placed when no load succeeded, so nothing else owns it.
  if (!fastPublish_->superview()) delete fastPublish_.data();
}

// Builds the views in stacking order, the menu last so that it opens above the rest. The bottom
// bar is not made here, because its counts come with a reply; loadBottomView adds it together with
// the quick reply panel.
void HVTopicContentViewController::loadView() {
  HVBaseViewController::loadView();
  auto* page = view();
  const double w = ui::Screen::main().bounds().width(), h = page->h();
  setTopicPageTarget(page, target_);

  auto module = std::make_shared<HVModuleModel>();
  module->title = boardName_;
  topBar_ = new HVTopNavigationView();
  page->addSubview(topBar_);
  // The bar's own button is the back button; more and share sit at its right end.
  topBar_->setupInitAndNeedBackButton(
      true, [this](ui::View*) { topNavBarButtonClick("goBack"); }, module, std::nullopt);
  double right = w;
  for (const auto& [icon, type] :
       {std::pair{"fr_forum_top_bar_button16", "share"}, {"fr_forum_top_bar_button5", "more"}}) {
    // Places the buttons from the right edge inwards: on a width of 375 share starts at 331 and
    // more at 287.
    right -= 44;
    auto* button = new ui::Button(ui::Rect(right, HVTopNavigationView::kStatusOffset, 44, 44));
    button->setImage(ui::Image::named(icon));
    button->addAction([this, type = std::string(type)](ui::Control&) { topNavBarButtonClick(type); },
                      ui::TouchUpInside);
    topBar_->addSubview(button);
  }

  // Needs the top bar's final height, hence after its setup. With a page of 667 and a top bar of
  // 64 the table gets 667 - 64 - 50 = 553, which leaves the bottom bar its place.
  tableView_ =
      new HVPullTableView(ui::Rect(0, topBar_->h(), w, h - topBar_->h() - kBottomBarHeight), ui::TableViewStyle::Plain,
                          "fr_forum_refresh", skinColor("fr_forum_text4_normal_color"), "fr_forum_bg1");
  tableView_->setEstimatedRowHeight(kEstimatedRowHeight);
  tableView_->setDataSource(this);
  tableView_->setPullDelegate(this);
  tableView_->setPullTableViewDelegate(this);
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  page->addSubview(tableView_);

  auto* banner = new TSLADView(weak_from_this());
  banner->setFrame(ui::Rect(0, 0, w, 0));
  banner->showAdWithPosition(kTopicContentTopAd);
  adBanner_ = banner;
  tableView_->setTableHeaderView(adBanner_);

  fastPublish_ = new HV_FastPublishView(this, kFastPublishNoVoice, true, false, false,
                                        {std::to_string(kFastPublishAlbum), std::to_string(kFastPublishCamera),
                                         std::to_string(kFastPublishLocation)});
  fastPublish_->delegate = this;

  jumpPage_ = new HVBottomJumpPageCell();
  // Starts just below the screen's lower edge, so it is present but out of sight.
  jumpPage_->setFrame(ui::Rect(0, ui::Screen::main().bounds().height(), w, HVBottomJumpPageCell::kHeight));
  page->addSubview(jumpPage_);

  std::vector<std::string> titles;
  std::vector<std::pair<std::string, std::string>> icons;
  for (std::size_t i = 0; i < std::size(kMenuTitles); ++i) {
    titles.push_back(HVLocalizedString(kMenuTitles[i]));
    icons.emplace_back(std::string(kMenuIcons[i]) + "_n", std::string(kMenuIcons[i]) + "_h");
  }
  menu_ = new HVSelectChoiceListView(ui::Rect(w - 108, 64, 100, 300), icons, titles, 2, 6);
  menu_->setHidden(true);
  menu_->setDidSelectChoiceListViewFinish([this](const std::string& title) { onMenuChoice(title); });
  page->addSubview(menu_);
}

void HVTopicContentViewController::viewDidLoad() {
  HVBaseViewController::viewDidLoad();
  // Has to be set before the first load, since startLoad hands it to the service when it creates
  // it and the service is created once.
  style = "flat";
  HVNotificationCenter::addObserverHVTopicDetailNotificationWithTaget(
      this, [this](const HVNotification& n) { topicDetailNotificationWith(n.object.value_or(""), n.userInfo); });
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(this, [this](const HVNotification& n) {
    // What the site returns can depend on who is asking, so both changes of login load the topic
    // anew; other values of this notification are ignored.
    if (n.object == "login" || n.object == "loginout") loadDateWithString("reload");
  });
  HVNotificationCenter::addObserver(this, HVSendTopicHelper::kFailedPostKeptNotification,
                                    [this](const HVNotification& n) { takeUpFailedReply(n.userInfo); });
  HVNotificationCenter::addObserver(this, ui::Application::kWillTerminateNotification,
                                    [this](const HVNotification&) { keepReplyInputAsTheRunEnds(); });
  tableView_->onRefresh();
  // Puts stored drafts into the panel, which exists since loadView even though it is not on the
  // page yet.
  loadTopicCache();
}

void HVTopicContentViewController::viewWillAppear(bool animated) {
  HVBaseViewController::viewWillAppear(animated);
  HVAnalytics::instance().beginPage("帖子详情");
}

void HVTopicContentViewController::viewDidDisappear(bool animated) {
  HVBaseViewController::viewDidDisappear(animated);
  if (!keptAtRunEnd_) keepReplyInput();
  HVAnalytics::instance().endPage("帖子详情");
}

// The run ending keeps the input as leaving would, once, also for a page still sliding away: its slide's end, which
// would have kept it, never comes once the loop has ended. A page already left kept it then.
void HVTopicContentViewController::keepReplyInputAsTheRunEnds() {
  if (keptAtRunEnd_) return;
  if (!navigationController() && appearance() != Appearance::Disappearing) return;
  keepReplyInput();
  keptAtRunEnd_ = true;
}

// An emptied input drops the drafts it held, and only those.
void HVTopicContentViewController::keepReplyInput() {
  // The result replaces heldDrafts_, so the next save knows which stored drafts the input stands
  // for. keptUnshown goes along because the panel cannot report photos it does not show, and a
  // save without them would drop them from the draft.
  if (fastPublish_)
    heldDrafts_ = HVPublishDraft::saveReplyDraft(topicId_, fastPublish_->text(), fastPublish_->photos(),
                                                 fastPublish_->clip(), heldDrafts_, keptUnshown());
}

void HVTopicContentViewController::pullRefreshViewDidTriggerRefresh(ui::View&) { loadDateWithString("reload"); }

void HVTopicContentViewController::pullRefreshViewDidTriggerLoadMore(ui::View&) { loadDateWithString("loadMore"); }

void HVTopicContentViewController::loadDateWithString(const std::string& mode) {
  if (mode == "favorite" || mode == "delfavorite") return requestUserfavorite(mode);
  // Copies filter, order and page as they are now. Callers such as topicDetailNotificationWith
  // must therefore set authorFilter_ or jumpTo_ before they call. The filter stays set for later
  // loads until "showAll" clears it.
  Load load{mode, authorFilter_, order_, jumpTo_};
  if (mode == "orderDesc") load.order = order_ = "1";
  if (mode == "orderAsc") load.order = order_ = "0";
  // One load at a time: a newer one waits and the reply of the older is dropped.
  if (inFlight_) {
    // There is one waiting place. If A is running and B and then C are asked for, C takes B's
    // place; when A ends its reply is dropped and C starts.
    queued_ = std::make_unique<Load>(std::move(load));
    return;
  }
  startLoad(load);
}

void HVTopicContentViewController::startLoad(const Load& load) {
  inFlight_ = std::make_unique<Load>(load);
  // The service is made once, by the first load, and keeps its paging state for the later ones.
  // That load takes its order from the member's setting, unless its own mode asks for an order.
  if (!service_) {
    const bool ascending = HVUserData::sharedInstance().userSettings().postlistOrderby();
    order_ = ascending ? "0" : "1";
    inFlight_->order = load.mode == "orderDesc" || load.mode == "orderAsc" ? load.order : order_;
    service_ = std::make_shared<HVTopicDetailService>(boardId_, topicId_, style, order_);
    service_->screenWidth = topicScreenWidth();
    service_->weixinAvailable =
        HVSocialLibraries::shared().isInstalled(HVSocialLibraries::App::WeChat) && !HVGetInfoDicKeyWithStr("fr_wechat_appid").empty();
  }
  // The work gets the shared service and a copy of the load, not the page, so it can finish even
  // if the page has gone.
  auto service = service_;
  const Load sent = *inFlight_;
  auto op = HVInvocationOperation::create(
      owner_,
      [service, sent]() -> std::shared_ptr<HVTopicContentModel> {
        auto& s = *service;
        // Filter and order are set anew from the load's copy before every call, so a change made
        // on the page meanwhile does not mix into this request.
        s.authorId = sent.authorId;
        s.order = sent.order;
        if (sent.mode == "reload") return s.refreshGetTopicDetail();
        if (sent.mode == "loadMore") return s.getTopicDetail();
        if (sent.mode == "showAll" || sent.mode == "showOne") return s.resetAuthorId(sent.authorId);
        if (sent.mode == "orderDesc" || sent.mode == "orderAsc") return s.resetOrder(sent.order);
        if (sent.mode == "JumpPage") return s.getTopicDetailWithPage(boost::json::value(sent.jumpPage));
        // An unknown mode ends as a null reply, for which finishLoad only ends the refresh.
        return nullptr;
      },
      [this, sent](std::shared_ptr<HVTopicContentModel> reply) { finishLoad(sent, reply); });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVTopicContentViewController::finishLoad(const Load& load, const std::shared_ptr<HVTopicContentModel>& reply) {
  // Cleared before anything else, because loadDateWithString takes a set inFlight_ as a reason to
  // queue.
  inFlight_.reset();
  if (queued_) {
    // A newer load replaces this one: its reply is stale.
    auto next = std::move(queued_);
    // The move above has emptied queued_; otherwise the end of this next load would count as stale
    // too. The table's refresh state is left on, since a load is still under way.
    startLoad(*next);
    return;
  }
  tableView_->onRefreshComplete();
  // Set for failed and null replies as well. What the bars are built from is lastGood_, which only
  // a good reply changes.
  currentReply_ = reply;
  if (!reply) return;
  if (!reply->rs) {
    // A reply that is no answer of the site (broken, empty) still says that the load failed.
    const std::string word =
        isEmpty(reply->errorInfo) ? HVLocalizedString("request_error_normal") : *reply->errorInfo;
    HVAlertViewShowWithTitleAutoDismiss(word, 1.0);
    // The toast goes; a page with nothing to show keeps the word where its rows would be.
    if (rows_.empty()) showFailedLoad(word);
    return;
  }
  // Takes away the message that an earlier failure may have left.
  tableView_->setTableFooterView(nullptr);
  applyGoodReply(load.mode, *reply);
}

void HVTopicContentViewController::showFailedLoad(const std::string& word) {
  const double w = tableView_->w();
  auto* failed = new ui::Button(ui::Rect(0, 0, w, kFailedLoadHeight));
  const auto line = [&](double y, double height, const std::string& text, const ui::Font& font) {
    auto* label = getLabelWithRect(ui::Rect(15, y, w - 30, height), ui::Color::fromHexString("#888888"), font);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setNumberOfLines(2);
    // Labels that took touches would swallow the tap meant for the button underneath.
    label->setUserInteractionEnabled(false);
    label->setText(text);
    failed->addSubview(label);
  };
  // Around the middle of the 200 high area the word takes 58 to 98 and the hint 102 to 122.
  line(kFailedLoadHeight / 2 - 42, 40, word, ui::Font::systemFont(15));
  line(kFailedLoadHeight / 2 + 2, 20, HVLocalizedString("HV_Topic_Details_tap_reload"), ui::Font::systemFont(13));
  failed->addAction([this](ui::Control&) { tableView_->onRefresh(); }, ui::TouchUpInside);
  tableView_->setTableFooterView(failed);
}

void HVTopicContentViewController::applyGoodReply(const std::string& mode, HVTopicContentModel& reply) {
  // Comes first because loadBottomView, called below, reads its counts from lastGood_.
  lastGood_ = currentReply_;
  topicUrl = reply.forumTopicUrl.value_or("");
  topicTitle = reply.shareMode.shareTitle;
  // A reply without a board id leaves the one the page was opened with.
  if (reply.boardId) boardId_ = reply.boardId;
  // Other modes leave the bar as it is, including likes and replies counted on it since the last
  // reload.
  if (mode == "reload") loadBottomView();
  topBar_->setTitle(reply.forumName.value_or(""));
  shareMode = reply.shareMode;
  favourite_ = reply.isFavourites;
  // The title is also the menu's state: onMenuChoice decides between adding and removing by the
  // title it is given.
  menu_->changeStateWithTag(101,
                            HVLocalizedString(favourite_ ? "HV_Topic_Details_delSave" : "HV_Topic_Details_addSave"));
  jumpPage_->setJumpPageWithPage(reply.page, reply.pageCount);
  if (replacesRows(mode)) rows_.clear();
  rows_.insert(rows_.end(), reply.cellListArr.begin(), reply.cellListArr.end());
  tableView_->reloadData();
  // After the reload, so the state fits the new rows. With no next page and no rows both calls
  // run, and state 4 is the one set last.
  if (!service_->hasNext) tableView_->onLoadMoreCompleteWithState(3);
  if (rows_.empty()) tableView_->onLoadMoreCompleteWithState(4);
}

void HVTopicContentViewController::requestUserfavorite(const std::string& mode) {
  // Its own service, so it never meets a page load on the queue.
  auto service = std::make_shared<HVTopicDetailService>(boardId_, topicId_, style, order_);
  auto op = HVInvocationOperation::create(
      owner_,
      [service, mode] {
        return mode == "favorite" ? service->addFavourWithType("tid") : service->deleteFavourWithType("tid");
      },
      [this, mode](std::shared_ptr<HVBaseModel> reply) {
        // Without a reply nothing is shown and the menu keeps its title. A failed one shows its
        // errorInfo, and a successful one the page's own words unless the reply carries an alert.
        if (!reply) return;
        std::string text = reply->errorInfo.value_or("");
        if (reply->rs) {
          const bool added = mode == "favorite";
          menu_->changeStateWithTag(101,
                                    HVLocalizedString(added ? "HV_Topic_Details_delSave" : "HV_Topic_Details_addSave"));
          if (!reply->alert)
            text = HVLocalizedString(added ? "HV_Topic_Details_add_favorite" : "HV_Topic_Details_del_favorite");
        }
        HVAlertViewShowWithTitleAutoDismiss(text, 1.5);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

void HVTopicContentViewController::loadBottomView() {
  auto* page = view();
  const double w = ui::Screen::main().bounds().width();
  // The first call places the panel, before the bar, so that the bar lies above it. Later calls
  // only swap the bar, and the panel keeps its text and focus.
  if (!bottomBar_) {
    page->addSubview(fastPublish_);
    if (isReplyed) fastPublish_->fastPublishBecomeFirstResponder();
  } else {
    bottomBar_->removeFromSuperview();
    bottomBar_->deleteLater();
  }
  const auto& reply = lastGood_ ? *lastGood_ : HVTopicContentModel{};
  auto* bar = new ui::View(ui::Rect(0, page->h() - kBottomBarHeight, w, kBottomBarHeight));
  bar->setBackgroundColor(ui::Color::white());
  page->addSubview(bar);
  bottomBar_ = bar;
  const auto half = [&](double x, double width, const char* icon, const std::string& count) {
    auto* button = new ui::Button(ui::Rect(x, 0, width, kBottomBarHeight));
    button->setBackgroundColor(ui::Color::white());
    auto* image = new ui::ImageView(ui::Rect(w / 4 - 22, kBottomBarHeight / 2 - 9, 22, 18));
    image->setImage(ui::Image::named(std::string(icon) + ".png"));
    button->addSubview(image);
    auto* label = getLabelWithRect(ui::Rect(image->right() + 2, image->y(), w / 2, 18),
                                   ui::Color::fromHexString("#888888"), ui::Font::systemFont(14));
    label->setText(count);
    button->addSubview(label);
    bar->addSubview(button);
    return std::tuple{button, image, label};
  };
  // The old bar is on its way out, so its views must not be used again. For a topic without likes
  // these stay null, and doSuport then returns early.
  likeIcon_ = nullptr;
  likeCount_ = nullptr;
  if (reply.hasSupport) {
    auto [like, icon, count] = half(0, w / 2, "fr_forum_detail_foot_zan_n", std::to_string(reply.recommendAdd));
    icon->setHighlightedImage(ui::Image::named("fr_forum_detail_foot_zan_h.png"));
    icon->setHighlighted(reply.isHasRecommendAdd);
    like->addAction([this](ui::Control&) { doSuport(); }, ui::TouchUpInside);
    likeIcon_ = icon;
    likeCount_ = count;
  }
  // Without a like button the comment button starts at 0 and takes the whole width instead of the
  // right half.
  auto [comment, commentIcon, commentCount] =
      half(reply.hasSupport ? w / 2 : 0, reply.hasSupport ? w / 2 : w, "fr_forum_detail_foot_comment", reply.replies);
  comment->addAction([this](ui::Control&) { doReply(); }, ui::TouchUpInside);
  commentCount_ = commentCount;
  auto* top = hairlineView(ui::Rect(0, 0, w, 1));
  top->setAutoresizingMask(ui::FlexibleTopMargin);
  bar->addSubview(top);
  auto* middle = hairlineView(ui::Rect(w / 2, 0, ui::Screen::main().hairline(), kBottomBarHeight));
  middle->setAutoresizingMask(ui::FlexibleTopMargin);
  bar->addSubview(middle);
}

void HVTopicContentViewController::doSuport() {
  // A highlighted icon means the member has already liked the topic, so a second tap sends
  // nothing.
  if (HVNavigationHelper::cheakNeedLogin() || !likeIcon_ || likeIcon_->isHighlighted()) return;
  if (liking_ && liking_->isRunning()) return;
  // A reload can replace the bar while the request runs; these pointers then turn null and the
  // answer changes nothing on screen.
  QPointer<ui::ImageView> icon(likeIcon_);
  QPointer<ui::Label> count(likeCount_);
  // Worked out at the tap from the last good reply: 12 likes show as 13 once the site agrees.
  const auto liked = countPlus<std::int64_t>(lastGood_ ? lastGood_->recommendAdd : 0, 1);
  liking_ = HVTopicDetailFunctionHelper::initDoSupportWithMainTopicId(topicId_, std::string(), "thread",
                                                                      [icon, count, liked](const HVBaseModel&) {
                                                                        if (icon) icon->setHighlighted(true);
                                                                        if (count)
                                                                          count->setText(std::to_string(liked));
                                                                      });
}

void HVTopicContentViewController::doReply() { fastPublish_->fastPublishBecomeFirstResponder(); }

void HVTopicContentViewController::topNavBarButtonClick(const std::string& type) {
  if (type == "goBack") {
    HVNotificationCenter::removeObserverHVTopicDetailNotificationWithTaget(this);
  } else if (type == "share") {
    HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(shareMode, [](int, bool) {});
  } else if (type == "more") {
    // The jump bar is closed first, so it does not stay open together with the menu.
    jumpPage_->ClosePage();
    menu_->setHidden(!menu_->isHidden());
  }
}

void HVTopicContentViewController::onMenuChoice(const std::string& title) {
  // The menu reports the shown title, so the choice is found by comparing localized words. Two
  // keys with the same translation would both lead to the branch that comes first.
  const auto is = [&title](const char* key) { return title == HVLocalizedString(key); };
  if (is("HV_Topic_Details_Hreply")) {
    HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(boardId_, topicId_, std::nullopt, false);
  } else if (is("HV_Topic_Details_addSave")) {
    requestUserfavorite("favorite");
  } else if (is("HV_Topic_Details_delSave")) {
    requestUserfavorite("delfavorite");
  } else if (is("HV_Topic_Details_JPage")) {
    // With no keyboard to rise above, the bar ends where the bottom bar is, and must be in front of it.
    view()->bringSubviewToFront(jumpPage_);
    jumpPage_->WantGoPageBecomeActive();
  } else if (is("HV_Topic_Details_showDesc")) {
    loadDateWithString("orderDesc");
    // The entry now offers the opposite order. This happens at the choice and not at the reply, so
    // it does not wait for the load.
    menu_->changeStateWithTag(103, HVLocalizedString("HV_Topic_Details_showAsc"));
  } else if (is("HV_Topic_Details_showAsc")) {
    loadDateWithString("orderAsc");
    menu_->changeStateWithTag(103, HVLocalizedString("HV_Topic_Details_showDesc"));
  } else if (is("HV_Topic_Details_copyUrl")) {
    ui::Pasteboard::general().setString(HVFormatText("%@ %@", {topicTitle, topicUrl}));
    HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("webView_copy_seccess"), 1.5);
  } else if (is("HV_Topic_Details_safari")) {
    HVTopicLinkOpener::open(topicUrl);
  }
}

void HVTopicContentViewController::topicDetailNotificationWith(const std::string& object,
                                                               const boost::json::object& userInfo) {
  // Commands from another page's rows are not for this one.
  const auto* target = userInfo.if_contains("target");
  // A notification without a target is ignored like one for another page.
  if (!target || textOf(target) != target_) return;
  if (object == "showAll") {
    // The filter is changed before the load, which copies it; the other way round the load would
    // still ask for one author.
    authorFilter_.reset();
    loadDateWithString("showAll");
  } else if (object == "showOne") {
    authorFilter_ = textIfPresent(userInfo.if_contains("uid"));
    loadDateWithString("showOne");
  } else if (object == "tabelReload") {
    tableView_->reloadData();
  } else if (object == "JumpPage") {
    jumpTo_ = textOf(userInfo.if_contains("page"));
    loadDateWithString("JumpPage");
  }
}

void HVTopicContentViewController::loadTopicCache() {
  // The drafts stay stored while the input shows them, so a run ended now still has them. A draft another open page
  // of the topic holds (the topic was opened again over it) stays in that page's input alone, so it goes once.
  auto drafts = HVPublishDraft::getReplyDraftsWithTopicId(topicId_);
  // Must run before heldDrafts_ is filled: it looks through the open pages of the topic, this one
  // included, and drops drafts that are being sent or already sit in an input.
  std::erase_if(drafts, [this](const HVPublishDraftModel& draft) { return topicSendsOrHolds(draft.draftId); });
  heldDrafts_ = std::move(drafts);
  std::string text;
  std::vector<ui::PhotoAsset> photos;
  std::optional<std::string> clip;
  for (const auto& draft : heldDrafts_) {
    // Drafts are joined in the order given, one line break between them: "a" and "b" become
    // "a\nb". Empty ones add no blank line.
    if (!isEmpty(draft.content)) text += (text.empty() ? "" : "\n") + *draft.content;
    auto [found, unseen] = HVPublishDraft::photosOf(draft);
    photos.insert(photos.end(), found.begin(), found.end());
    // Photos that could not be found are remembered by name, so the next save writes them back
    // into the draft instead of losing them.
    unseenPhotos_.insert(unseenPhotos_.end(), unseen.begin(), unseen.end());
    if (!isEmpty(draft.mp3File)) clip = draft.mp3File;
  }
  if (!text.empty()) fastPublish_->fastPublishViewResetText(text);
  if (!photos.empty()) addToStrip(photos);
  if (clip) fastPublish_->fastPublishViewResetClip(clip);
}

// The strip takes the quick reply's five photos at most: a draft's others wait in the topic's reply draft, and the
// member is told, since nothing may go with a send that the strip does not show.
void HVTopicContentViewController::addToStrip(const std::vector<ui::PhotoAsset>& photos) {
  // Taken before the call below, which changes the strip. A rejected photo that was already shown,
  // or that already waits, is a duplicate and not a new one left over.
  const auto shown = fastPublish_->photos();
  std::size_t left = 0;
  // The call returns the photos that the strip did not take. With three shown and four new ones,
  // two fit and two come back to wait.
  for (const auto& photo : fastPublish_->fastPublishViewAddImages(photos)) {
    if (std::find(shown.begin(), shown.end(), photo) != shown.end() ||
        std::find(waitingPhotos_.begin(), waitingPhotos_.end(), photo.url()) != waitingPhotos_.end())
      continue;
    waitingPhotos_.push_back(photo.url());
    ++left;
  }
  // No message when nothing new has to wait. When there is one, it gives the total now waiting,
  // not just the photos added by this call.
  if (left == 0) return;
  // A failed send tells the member first, maybe with an alert to close.
  HVAlertViewShowWithTitleAutoDismissAfterPanels(
      HVFormatText(HVLocalizedString("HV_Topic_reply_photos_wait"),
                   {std::to_string(FR_ImagePickView::kMaxPhotos), std::to_string(waitingPhotos_.size())}),
      3);
}

// Gathers the photos a draft must keep although the strip lacks them: those not found in the
// library and those that had no room.
std::vector<std::string> HVTopicContentViewController::keptUnshown() const {
  auto kept = unseenPhotos_;
  kept.insert(kept.end(), waitingPhotos_.begin(), waitingPhotos_.end());
  return kept;
}

void HVTopicContentViewController::HV_FastPublishViewChangeHightWith(double height) {
  // A keyboard that takes no room leaves a focused input at the bar's own height, still open.
  const bool open = height > 40 || (fastPublish_ && fastPublish_->toolView()->textView()->isFirstResponder());
  if (bottomBar_) bottomBar_->setHidden(open);
  // A swipe over an open input would leave the page mid-sentence.
  if (auto* nav = dynamic_cast<HVSlipNavigationController*>(navigationController())) nav->setCanDragBack(*this, !open);
}

void HVTopicContentViewController::HV_FastPublishViewDoSendWithText(
    const std::string& text, const HVAssetArray& images, const std::shared_ptr<const TSLLocationModel>& location) {
  // The clip is not among the arguments, so it is read before the panel is told that its content
  // has been sent.
  const auto clip = fastPublish_->clip();
  fastPublish_->fastPublishViewSendSucceed();
  // Goes before the held drafts are dropped: the send stores its own draft first, so at no point
  // is the reply kept nowhere. The panel is already cleared, so a failure puts the text back into
  // an empty input.
  sendQuickReply(text, images ? *images : std::vector<ui::PhotoAsset>{}, clip, location);
  // What the input held went with this send, whose own draft brings it back if it fails; the photos that found no
  // room in the strip stay the topic's reply draft.
  heldDrafts_ = HVPublishDraft::saveReplyDraft(topicId_, "", {}, std::nullopt, heldDrafts_, waitingPhotos_);
  unseenPhotos_.clear();
}

void HVTopicContentViewController::HV_FastPublishViewRecordingEndWithFileUrl(const std::string& fileUrl) {
  // A recording is sent as soon as it ends, without text. What is typed in the input and the
  // drafts it holds stay as they are.
  sendQuickReply(std::nullopt, {}, fileUrl, nullptr);
}

HVPublishInput HVTopicContentViewController::quickReplyInput(const std::optional<std::string>& text,
                                                             const std::vector<ui::PhotoAsset>& photos,
                                                             const std::optional<std::string>& fileUrl,
                                                             const TSLLocationModel* location) const {
  HVPublishInput in;
  in.boardId = boardId_;
  in.act = "reply";
  in.tid = topicId_;
  in.r = 0;
  in.sendType = 0;
  in.isShowTopicTitle = false;
  in.mp3File = fileUrl;
  // Without text the input carries the clip alone, with no photos or location. An empty string
  // counts as text and goes on, so photos can be sent without a word.
  if (!text) return in;
  in.content = text;
  if (!photos.empty()) in.images = photos;
  if (location) {
    in.longitude = HVTopicContentViewControllerCoordinate(location->lng);
    in.latitude = HVTopicContentViewControllerCoordinate(location->lat);
    in.location = location->simpleAddress;
  }
  return in;
}

void HVTopicContentViewController::sendQuickReply(const std::optional<std::string>& text,
                                                  const std::vector<ui::PhotoAsset>& photos,
                                                  const std::optional<std::string>& fileUrl,
                                                  const std::shared_ptr<const TSLLocationModel>& location) {
  // The pending rows show the thumbnails the strip already has; nothing decodes here.
  std::vector<ui::Image> shown;
  // A photo without a cached thumbnail is missing from the pending rows, but it is still sent,
  // since the send takes the assets themselves.
  for (const auto& asset : photos)
    if (auto thumbnail = ui::PhotoLibrary::shared().cachedThumbnail(asset)) shown.push_back(*thumbnail);
  const auto footer = insertTempCellWithText(text, shown, fileUrl);
  markTemporaryReply(footer, "HV_Topic_reply_pending");
  // The send's own draft, as its outcome leaves it.
  auto kept = std::make_shared<std::shared_ptr<const HVPublishDraftModel>>();
  // Built before the send has returned its draft, which is why it reads the draft through the
  // shared slot that is filled below.
  auto finish = [this, footer, text, photos, kept](std::shared_ptr<HVBaseModel> result) {
    // The draft leaves the list of running sends first; on failure restoreFailedReply then makes
    // it a held one.
    std::erase(replying_, *kept);
    // The send has told the member why it failed.
    const bool sent = result && result->rs;
    // The footer is captured and not looked up, so its state is right even if its row has been
    // replaced meanwhile.
    markTemporaryReply(footer, sent ? "HV_Topic_reply_sent" : "HV_Topic_reply_failed");
    if (sent) countSentReply();
    if (!sent && *kept) restoreFailedReply(text.value_or(""), {photos, {}}, **kept);
  };
  *kept = HVSendTopicHelper::HVSendTopicHelperSendTopicWithImages(quickReplyInput(text, photos, fileUrl, location.get()),
                                                                  owner_.guard(std::move(finish)));
  // While a draft is listed here, takeUpFailedReply leaves it alone on every page of this topic.
  // The failure then comes back once, through finish, and not a second time through the
  // notification.
  replying_.push_back(*kept);
}

// A reply to this topic failed: an input holds it at once, as the failure's word says, and only one, also with the
// topic open twice (a link in a floor led to it again). The page whose quick reply it was takes it through its
// completion, a page whose input holds it keeps it; else, for a reply from the composer, the topic's topmost page.
void HVTopicContentViewController::takeUpFailedReply(const boost::json::object& info) {
  const auto* id = info.if_contains(HVSendTopicHelper::kKeptDraftId);
  // Without a whole-number id there is no draft to look up.
  if (!id || !id->is_int64()) return;
  const auto draftId = id->get_int64();
  if (topicSendsOrHolds(draftId)) return;
  // Each open page of the topic runs this same search and finds the same taker, so one of them
  // goes on. The loop does not stop at a match: the last one is the topmost page. Pages outside a
  // navigation controller are being left and do not count.
  const HVTopicContentViewController* taker = nullptr;
  for (const auto* page : livePages())
    if (page->topicId_ == topicId_ && page->fastPublish_ && page->navigationController()) taker = page;
  if (taker != this) return;
  if (const auto kept = HVPublishDraft::getReplyDraft(topicId_, static_cast<int>(draftId)))
    restoreFailedReply(kept->content.value_or(""), HVPublishDraft::photosOf(*kept), *kept);
}

// Asks all open pages of this topic, this one included, so that no draft gets into two inputs.
bool HVTopicContentViewController::topicSendsOrHolds(std::int64_t draftId) const {
  return std::any_of(livePages().begin(), livePages().end(), [&](const auto* page) {
    return page->topicId_ == topicId_ && page->sendsOrHolds(draftId);
  });
}

bool HVTopicContentViewController::sendsOrHolds(std::int64_t draftId) const {
  const auto same = [draftId](const HVPublishDraftModel& draft) { return draft.draftId == draftId; };
  // A draft counts from the start of its send or from the moment an input shows it, whichever list
  // it is in.
  return std::any_of(replying_.begin(), replying_.end(), [&](const auto& sending) { return same(*sending); }) ||
         std::any_of(heldDrafts_.begin(), heldDrafts_.end(), same);
}

// The bar counts a reply the site took at once, as it counts a like; the next reload brings the site's own count.
void HVTopicContentViewController::countSentReply() {
  if (!commentCount_) return;
  const std::string shown = commentCount_->text();
  std::int64_t count = 0;
  const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), count);
  // The label's text is raised only if the whole of it is a number: "12" becomes "13", while an
  // empty text or one with letters after the digits stays as it is.
  if (error != std::errc() || end != shown.data() + shown.size() || count < 0) return;
  commentCount_->setText(std::to_string(countPlus<std::int64_t>(count, 1)));
}

// The failed reply goes back even while the member writes another: its text and photos ahead of the new ones and
// its clip, so nothing is lost. The input holds the failed reply's draft from now on. The input carries one clip:
// a stored reply with another keeps its own draft, which a later visit takes up once the input's clip has gone.
void HVTopicContentViewController::restoreFailedReply(const std::string& text, const HVPublishDraft::Photos& photos,
                                                      const HVPublishDraftModel& kept) {
  if (!fastPublish_ || (text.empty() && photos.found.empty() && photos.unseen.empty() && isEmpty(kept.mp3File))) return;
  const auto clip = fastPublish_->clip();
  // Returns before anything is changed, so text, photos and clip of the stored reply stay together
  // in its draft.
  if (kept.draftId != 0 && !isEmpty(kept.mp3File) && clip && *clip != *kept.mp3File) return;
  // Goes to the front, as its text does in the input. A draft with id 0 is not listed, because
  // there is no stored entry to drop later.
  if (kept.draftId != 0) heldDrafts_.insert(heldDrafts_.begin(), kept);
  unseenPhotos_.insert(unseenPhotos_.end(), photos.unseen.begin(), photos.unseen.end());
  const std::string typed = fastPublish_->text();
  // A failed "hello" with "wait" typed since gives "hello\nwait". If the input already holds the
  // same text, it is not doubled.
  if (!text.empty()) fastPublish_->toolView()->resetText(typed.empty() || typed == text ? text : text + "\n" + typed);
  if (!isEmpty(kept.mp3File) && !clip) fastPublish_->fastPublishViewResetClip(kept.mp3File);
  if (!photos.found.empty()) addToStrip(photos.found);
}

void HVTopicContentViewController::markTemporaryReply(const std::shared_ptr<HVReplyBottomModel>& footer,
                                                      const char* stateKey) {
  // The footer's time line tells how the send is going; the rows may have been replaced meanwhile.
  if (!footer) return;
  footer->postDate = HVLocalizedString(stateKey);
  // The row is found by the model's address. If a load has replaced the rows, nothing matches and
  // only the unused model has changed.
  reloadRowOf(footer.get());
}

// Appends rows that stand in for the reply until a load replaces them, and scrolls to them. The
// returned footer is the handle for later state changes; it is null if the rows contain none.
std::shared_ptr<HVReplyBottomModel> HVTopicContentViewController::insertTempCellWithText(
    const std::optional<std::string>& text, const std::vector<ui::Image>& images,
    const std::optional<std::string>& fileUrl) {
  std::vector<std::any> photos(images.begin(), images.end());
  auto temporary = HVTopicDetailService::addTempDataWithContent(text.value_or(""), photos, fileUrl, topicScreenWidth());
  std::shared_ptr<HVReplyBottomModel> footer;
  for (const auto& row : temporary) {
    if (const auto* bottom = std::get_if<std::shared_ptr<HVReplyBottomModel>>(&row)) footer = *bottom;
  }
  rows_.insert(rows_.end(), temporary.begin(), temporary.end());
  tableView_->reloadData();
  // Rows are measured as they come into view, so the end moves until the last ones are in it.
  for (int pass = 0; pass < 8; ++pass) {
    const double content = tableView_->contentSize().height, height = tableView_->h();
    if (content <= height || tableView_->contentOffset().y == content - height) break;
    tableView_->setContentOffset({0, content - height});
  }
  return footer;
}

void HVTopicContentViewController::reloadRowOf(const void* model) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Rows hold different model types, so the address is compared and not the content. Two equal
    // rows stay distinct, and a model that is no longer in rows_ matches none.
    const bool found = std::visit([model](const auto& row) { return row.get() == model; }, rows_[i]);
    if (!found) continue;
    tableView_->beginUpdates();
    tableView_->reloadRowsAtIndexPaths({ui::IndexPath(0, static_cast<int>(i))}, ui::TableViewRowAnimation::Automatic);
    tableView_->endUpdates();
    return;
  }
}

// Static, so rows can be measured without a page. The models are passed on as changeable, which
// lets a cell keep its measured height there, as the quote cell does in textHight. A missing row
// or a null model counts as 80.
double HVTopicContentViewController::heightOfRow(const HVTopicRow* row, const std::optional<std::string>& titleStyle) {
  if (!row) return 80;
  return std::visit(
      [&titleStyle](const auto& model) -> double {
        using T = typename std::decay_t<decltype(model)>::element_type;
        if (!model) return 80;
        if constexpr (std::is_same_v<T, HVMainTopicTitleModel>) {
          return HVMainTopicTopTableViewCell::getMainTopicTopHightWithItem(*model, titleStyle);
        } else if constexpr (std::is_same_v<T, HVContentTextInfo>) {
          return HVContentTextCell::getHVContentTextCellHightWithItem(*model);
        } else if constexpr (std::is_same_v<T, HVContentImageInfo>) {
          return HVContentImageCell::getContentImageHightWithItem(*model);
        } else if constexpr (std::is_same_v<T, HVMainTopicBottomModel>) {
          return HVMainTopicBottomTableViewCell::getMainTopicBottomTableViewCellHight(*model);
        } else if constexpr (std::is_same_v<T, HVMainTopicActivityInfo>) {
          return HVMainTopicActivityCell::getMainTopicActivityCellHight(*model);
        } else if constexpr (std::is_same_v<T, HVMainTopicVoteInfo>) {
          return HVMainTopicVoteCell::getVoteCellHightWithItem(*model);
        } else if constexpr (std::is_same_v<T, HVMainTopicRateModel>) {
          return HVMainTopicRateCell::getRateHeightWithCellItem(*model);
        } else if constexpr (std::is_same_v<T, HVReplyBottomModel>) {
          return HVReplyBottomCell::getReplyBottomCellHightWithItem(*model);
        } else if constexpr (std::is_same_v<T, HVReplyTopModel>) {
          return HVReplyTopCell::getReplyTopCellHight();
        } else if constexpr (std::is_same_v<T, HVContentVideoInfo>) {
          return HVVideoInfoCell::getVideoCellHight();
        } else if constexpr (std::is_same_v<T, HVContentAudioInfo>) {
          return HVAudioInfoCell::getAudioCellHight();
        } else if constexpr (std::is_same_v<T, HVContentUrlInfo>) {
          return HVUrlInfoCell::getUrlCellHightWithItems(*model);
        } else {
          // The branch for what is left, which are the quotes. A new row type needs a branch of
          // its own above, or it would end up here.
          return HVReplyQuoteCell::getQuoteCellHightWithItems(*model);
        }
      },
      *row);
}

std::optional<double> HVTopicContentViewController::pullTableViewHeightForRowAtIndexPath(HVPullTableView&,
                                                                                         const ui::IndexPath& path) {
  const auto index = static_cast<std::size_t>(path.row);
  // A negative row turns into a huge index by the cast, so the one comparison covers both ends. An
  // empty titleStyle falls back to the page's style.
  return heightOfRow(index < rows_.size() ? &rows_[index] : nullptr, isEmpty(titleStyle) ? style : titleStyle);
}

ui::TableViewCell* HVTopicContentViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
  const auto index = static_cast<std::size_t>(path.row);
  // The table can still ask for a row that a replaced list no longer has; it gets an empty cell
  // instead of a read past the end.
  if (index >= rows_.size()) return new ui::TableViewCell;
  // Cells call back with their model once they learn a new height, perhaps long after this call,
  // so the callback is bound to the page's owner_ and not left with a bare pointer to the page.
  const HVTopicRowCellSetup setup{style, titleStyle, owner_.guard([this](const void* model) { reloadRowOf(model); })};
  return topicRowCell(&table, rows_[index], setup);
}

}  // namespace hv
