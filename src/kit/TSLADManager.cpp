/*
 * Fetches ads and square modules through a queue and hands them to registered observers.
 * startWithAppKey queues "haveAd", whose reply holds the rules for each position; when its rs is
 * 1, getAd fetches the ads and sets a timer to fetch them again. Replies arrive in
 * completionWithType, which files the ads by dt in activeLists_. getAdWithPosition then matches a
 * position against the rules, draws ads at random and notifies the observers. Until both replies
 * are in, a request for a position not yet cached is answered without ads.
 */
#include "kit/TSLADManager.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "api/kit/TSLADService.h"
#include "api/kit/TSLADServiceHelper.h"
#include "api/kit/TSLHttpClientUtil.h"
#include "api/kit/TSLKitSettings.h"
#include "api/kit/TSLSquareService.h"
#include "core/HVClock.h"
#include "core/HVGlobal.h"
#include "core/HVUserDefaults.h"
#include "platform/Timer.h"
#include "platform/WebView.h"

namespace hv {
namespace {

// The dt values that takeAdList files for drawing. An ad of another dt stays in adModelList_ but
// is not drawn.
constexpr int kActiveTypes[] = {kkADDTLongText,  kkADDTShortText, kkADDTLongImage,   kkADDTShortImage,
                                kkADDTBigImage,  kkADDTLinkText,  kkADDTImageOrText, kkADDTSearch,
                                kkADDTWebBanner, kkADDTWebList,   kkADDTWebContent,  kkADDTBigImageList};
// The active types without kkADDTWebBanner, kkADDTWebList and kkADDTWebContent: ads of those three
// stay drawable after consumedAdWithAid.
constexpr int kConsumableTypes[] = {kkADDTLongText,    kkADDTShortText, kkADDTLongImage,
                                    kkADDTShortImage,  kkADDTBigImage,  kkADDTLinkText,
                                    kkADDTImageOrText, kkADDTSearch,    kkADDTBigImageList};

bool isOneOf(int dt, const auto& types) { return std::find(std::begin(types), std::end(types), dt) != std::end(types); }

// The manager has to be owned by a shared_ptr, because queueCall and the refresh timer use
// weak_from_this. Keeping the pointer in a slot also lets resetForTesting swap the instance, after
// which references from sharedInstance to the old one must not be used.
std::shared_ptr<TSLADManager>& instanceSlot() {
  static std::shared_ptr<TSLADManager> instance = std::make_shared<TSLADManager>();
  return instance;
}

std::shared_ptr<TSLADAnswer> answerOf(TSLADList ads, int dt) {
  auto answer = std::make_shared<TSLADAnswer>();
  answer->ADArray = std::move(ads);
  answer->ADDt = dt;
  return answer;
}

}  // namespace

TSLADManager& TSLADManager::sharedInstance() { return *instanceSlot(); }

void TSLADManager::resetForTesting() {
  auto& slot = instanceSlot();
  if (slot->refreshTimer_) slot->refreshTimer_->invalidate();
  // Lets queued calls finish on the old manager before it is replaced, so they do not run on into
  // the next test.
  slot->queue_.waitUntilAllOperationsAreFinished();
  slot = std::make_shared<TSLADManager>();
}

TSLADManager::TSLADManager() : baseUrl_(TSLKitSettings::shared().adBaseUrl()) {}

TSLADManager::~TSLADManager() {
  if (refreshTimer_) refreshTimer_->invalidate();
}

void TSLADManager::startWithAppKey(const std::string& appKey, const std::string& channelNo, std::int64_t userId) {
  appKey_ = appKey;
  channelNo_ = channelNo;
  userId_ = userId;
  baseUrl_ = TSLKitSettings::shared().adBaseUrl();
  TSLADService service(baseUrl_, appKey_, channelNo_, userId_);
  // The service is captured by value, so the queued call works with the key, channel and user of
  // this start even if the fields change later.
  queueCall("haveAd", [service] { return std::any(service.haveAd()); });
  captureUserAgent();
}

// Read from the engine itself once it runs, started for a first web ad and never for this: the ad requests never
// wait for it, and until then, on a first start, go without it.
void TSLADManager::captureUserAgent() {
  const auto stored = HVUserDefaults::standardUserDefaults().stringForKey(kUserAgentKey);
  if (stored && !isEmpty(std::string_view(*stored))) return;
  ui::WebView::whenEngineLoaded([] {
    HVUserDefaults::standardUserDefaults().setObject(boost::json::string(ui::WebView::engineUserAgent()),
                                                     kUserAgentKey);
  });
}

// The type travels with the call and tells completionWithType how to read the result. The weak
// pointer keeps a queued call from prolonging the manager's life.
void TSLADManager::queueCall(const std::string& type, std::function<std::any()> call) {
  queue_.addOperation(std::make_shared<TSLInvocationOperation>(
      [call = std::move(call)](const std::string&) { return call(); }, type, weak_from_this()));
}

// Turns minutes into seconds: 0 gives the default of 300, 30 gives 1800, and 2000 is cut to 1440
// minutes, or 86400 seconds.
double TSLADManager::refreshDelayForCycle(int cycleMinutes) {
  if (cycleMinutes < 1) return 5 * 60.0;
  return std::min(cycleMinutes, 24 * 60) * 60.0;
}

void TSLADManager::getAd() {
  TSLADService service(baseUrl_, appKey_, channelNo_, userId_);
  queueCall("getAd", [service] { return std::any(service.getAd()); });
  const int cycle = adPositionModel_ ? adPositionModel_->cycle : 0;
  // Each call replaces the pending one-shot timer, so a single refresh chain runs however often
  // getAd is called. The timer is set with the request and not with the reply, so a failed fetch
  // is still followed by another.
  if (refreshTimer_) refreshTimer_->invalidate();
  refreshTimer_ = ui::Timer::scheduledTimerWithTimeInterval(refreshDelayForCycle(cycle), false,
                                                            [weak = weak_from_this()](ui::Timer&) {
                                                              if (const auto manager = weak.lock()) manager->getAd();
                                                            });
}

void TSLADManager::completionWithType(const std::string& type, const std::any& data) {
  if (type == "haveAd") {
    // The pointer form of any_cast gives null when the stored type differs, so the type named here
    // must match exactly what the queued call returned.
    const auto* position = std::any_cast<std::shared_ptr<TSLADPositionModel>>(&data);
    if (!position || !*position) return;
    adPositionModel_ = *position;
    if (adPositionModel_->rs == 1) getAd();
  } else if (type == "getAd") {
    const auto* ads = std::any_cast<std::optional<TSLADList>>(&data);
    // A fetch without a list leaves the previous ads in place; an empty list replaces them.
    if (ads && *ads) takeAdList(**ads);
  } else if (type == "getSquare") {
    const auto* modules = std::any_cast<std::optional<TSLSquareList>>(&data);
    if (!modules || !*modules) return;
    // Loops over a copy, so a callback may add or remove square observers without invalidating the
    // iteration.
    const auto observers = squareObservers_;
    for (const auto& [target, callback] : observers) callback(**modules);
  }
}

// Starts afresh from the new list: consumed ads are forgotten, and one that is sent again can be
// drawn again. currentAdCache_ is not touched, so tagged requests keep the answers they already
// have.
void TSLADManager::takeAdList(const TSLADList& ads) {
  adModelList_ = ads;
  activeLists_.clear();
  consumedLists_.clear();
  for (const auto& ad : ads) {
    if (isOneOf(ad->dt, kActiveTypes)) activeLists_[ad->dt].push_back(ad);
  }
}

// Takes the replies in directly, without the queue, the rs check or the refresh timer.
void TSLADManager::loadRepliesForTesting(const std::string& haveAdReply, const std::string& getAdReply) {
  adPositionModel_ = TSLADServiceHelper::getAdPositionWithJson(haveAdReply);
  if (const auto ads = TSLADServiceHelper::getAdListWithJson(getAdReply)) takeAdList(*ads);
}

void TSLADManager::addObserver(const void* observer, Observer callback) {
  // Registering the same observer again replaces its callback, so it is not called twice.
  removeObserver(observer);
  observers_.emplace_back(observer, std::move(callback));
}

void TSLADManager::removeObserver(const void* observer) {
  std::erase_if(observers_, [observer](const auto& entry) { return entry.first == observer; });
}

void TSLADManager::notificationWithDictionary(const Answer& answer, int position) {
  if (answer) answer->ADPosition = position;
  // Observers are told even when there is no answer: they then get one without ads that still
  // names the position.
  TSLADAnswer named = answer ? *answer : TSLADAnswer{};
  named.ADPosition = position;
  std::vector<const void*> targets;
  for (const auto& [target, callback] : observers_) targets.push_back(target);
  // A callback may add or remove observers, so the loop runs over saved targets and looks each one
  // up again; one removed by an earlier callback is skipped. The callback is copied because it may
  // erase its own entry while it runs.
  for (const void* target : targets) {
    const auto it =
        std::find_if(observers_.begin(), observers_.end(), [target](const auto& e) { return e.first == target; });
    if (it == observers_.end()) continue;
    const Observer callback = it->second;
    callback(named);
  }
}

void TSLADManager::getAdWithPosition(int position, const std::optional<std::string>& tag) {
  Answer answer;
  if (!tag) {
    answer = getAdDic(position);
  } else {
    const auto cached = currentAdCache_.find(*tag);
    if (cached != currentAdCache_.end()) {
      answer = cached->second;
    } else {
      answer = getAdDic(position);
      // Only a real answer is kept, so a tag that got nothing draws again next time. The tag alone
      // is the key, and a repeated tag gets the same ads whatever the position.
      if (answer) currentAdCache_[*tag] = answer;
    }
    if (answer) answer->showTime = static_cast<std::int64_t>(HVClock::now());
  }
  notificationWithDictionary(answer, position);
}

bool TSLADManager::isBelongDt(const std::vector<std::string>& ids, int position) {
  return std::any_of(ids.begin(), ids.end(), [position](const std::string& id) {
    char* end = nullptr;
    const long value = std::strtol(id.c_str(), &end, 10);
    // An id without leading digits is ignored; otherwise strtol's 0 for "" or "abc" would match
    // position 0.
    return end != id.c_str() && value == position;
  });
}

// The first rule list that holds the position decides the kind of ad. The calls with 0 retries
// stay with the one kind they name, while those given 10 may fall back to other random kinds. For
// dt1, ten rounds of ten tries make at most 100.
std::shared_ptr<TSLADAnswer> TSLADManager::getAdDic(int position) {
  const auto& rules = adPositionModel_;
  if (!rules) return nullptr;
  const auto upTo10 = [](auto pick) {
    for (int i = 0; i < 10; ++i) {
      if (auto answer = pick()) return answer;
    }
    return Answer();
  };
  if (isBelongDt(rules->dt1, position)) return upTo10([this] { return getMultiAdDic(10); });
  if (isBelongDt(rules->dt2, position)) return getMultiAdDicWithType(99, 0);
  if (isBelongDt(rules->dt4, position)) return getImageOrTextOrLinkAdDicWithType(1, 0);
  if (isBelongDt(rules->dt5, position)) return getImageOrTextOrLinkAdDicWithType(0, 0);
  if (isBelongDt(rules->dt6, position)) return getSearchAdDic();
  if (isBelongDt(rules->dt7, position)) return upTo10([this] { return getImageOrTextOrLinkAdDic(10); });
  if (isBelongDt(rules->dt8, position)) return getListAdDic(10);
  return nullptr;
}

std::uint32_t TSLADManager::random() {
  // A random_ function, when set, replaces the engine and makes the draws predictable.
  if (random_) return random_();
  static thread_local std::mt19937 engine{std::random_device{}()};
  return static_cast<std::uint32_t>(engine());
}

// Picks with replacement: the ad stays in its list and can come up again. An unknown or empty dt
// gives null.
std::shared_ptr<TSLADModel> TSLADManager::draw(int dt) {
  const auto it = activeLists_.find(dt);
  if (it == activeLists_.end() || it->second.empty()) return nullptr;
  return it->second[random() % it->second.size()];
}

std::shared_ptr<TSLADModel> TSLADManager::drawUpTo10(int dt) {
  for (int i = 0; i < 10; ++i) {
    if (auto ad = draw(dt)) return ad;
  }
  return nullptr;
}

// Up to 10 draws, stopping at the first whose group differs from every given one; the last draw stands.
std::shared_ptr<TSLADModel> TSLADManager::drawDiffering(int dt, const std::vector<std::int64_t>& gids) {
  std::shared_ptr<TSLADModel> ad;
  for (int i = 0; i < 10; ++i) {
    ad = draw(dt);
    if (ad && std::find(gids.begin(), gids.end(), ad->gid) == gids.end()) return ad;
  }
  return ad;
}

// Counts this try, so getMultiAdDic(10) makes at most ten: the retries passed on run from 9 down
// to 0, where the chain stops.
TSLADManager::Answer TSLADManager::getMultiAdDic(int retries) {
  return getMultiAdDicWithType(static_cast<int>(random() % 5), retries - 1);
}

// Random kinds run from 0 to 4, and 0 falls to the default, a long image. Kind 99, a pair of short
// texts, is reached only by asking for it and returns without a retry. When another kind cannot be
// filled, the retry rolls a new one.
TSLADManager::Answer TSLADManager::getMultiAdDicWithType(int kind, int retries) {
  const auto pairOf = [this](int dt) -> Answer {
    const auto first = drawUpTo10(dt);
    if (!first) return nullptr;
    const auto second = drawDiffering(dt, {first->gid});
    // drawDiffering returns its last draw even when the group repeats, so the groups are compared
    // again. A list with a single group yields no pair.
    if (!second || second->gid == first->gid) return nullptr;
    return answerOf({first, second}, dt);
  };
  Answer answer;
  switch (kind) {
    case 1:
      if (const auto ad = drawUpTo10(kkADDTLongText)) answer = answerOf({ad}, kkADDTLongText);
      break;
    case 2:
      answer = pairOf(kkADDTShortImage);
      break;
    case 3: {
      const auto first = drawUpTo10(kkADDTShortText);
      const auto second = first ? drawDiffering(kkADDTShortText, {first->gid}) : nullptr;
      const auto third = second ? drawDiffering(kkADDTShortText, {first->gid, second->gid}) : nullptr;
      // All three groups must differ pairwise; two short texts are not shown as a partial answer.
      if (third && first->gid != second->gid && third->gid != first->gid && third->gid != second->gid) {
        answer = answerOf({first, second, third}, kkADDTShortText);
      }
      break;
    }
    case 4:
      if (const auto ad = drawUpTo10(kkADDTWebBanner)) answer = answerOf({ad}, kkADDTWebBanner);
      break;
    case 99:
      return pairOf(kkADDTShortText);
    default:
      if (const auto ad = drawUpTo10(kkADDTLongImage)) answer = answerOf({ad}, kkADDTLongImage);
      break;
  }
  if (!answer && retries >= 1) return getMultiAdDic(retries);
  return answer;
}

TSLADManager::Answer TSLADManager::getImageOrTextOrLinkAdDic(int retries) {
  return getImageOrTextOrLinkAdDicWithType(static_cast<int>(random() % 3), retries - 1);
}

TSLADManager::Answer TSLADManager::getImageOrTextOrLinkAdDicWithType(int kind, int retries) {
  const int dt = kind == 1 ? kkADDTLinkText : kind == 2 ? kkADDTWebContent : kkADDTImageOrText;
  if (const auto ad = drawUpTo10(dt)) return answerOf({ad}, dt);
  return retries >= 1 ? getImageOrTextOrLinkAdDic(retries) : nullptr;
}

TSLADManager::Answer TSLADManager::getSearchAdDic() {
  const auto ad = drawUpTo10(kkADDTSearch);
  return ad ? answerOf({ad}, kkADDTSearch) : nullptr;
}

TSLADManager::Answer TSLADManager::getListAdDic(int retries) {
  const int dt = (random() & 1) ? kkADDTBigImageList : kkADDTWebList;
  if (const auto ad = drawUpTo10(dt)) return answerOf({ad}, dt);
  // Rolls the dt again on each try; started with 10, it stops after the tenth.
  return retries - 1 >= 1 ? getListAdDic(retries - 1) : nullptr;
}

// A try succeeds when its first ad's group differs from every given one.
TSLADManager::Answer TSLADManager::groupTry(int position, const std::vector<std::int64_t>& gids) {
  for (int i = 0; i < 10; ++i) {
    const auto answer = getAdDic(position);
    if (!answer || answer->ADArray.empty()) continue;
    if (std::find(gids.begin(), gids.end(), answer->ADArray.front()->gid) == gids.end()) return answer;
  }
  return nullptr;
}

void TSLADManager::getAdGroupWithPosition(int position) { getAdGroupWithPosition(position, position, position); }

// Builds one answer of up to three ads, taking only the first ad of each position's answer.
// Without a first ad the observers are not notified at all; a missing second or third just
// shortens the group. The answer is sent under position1.
void TSLADManager::getAdGroupWithPosition(int position1, int position2, int position3) {
  const auto first = getAdDic(position1);
  if (!first || first->ADArray.empty()) return;
  const auto& firstAd = first->ADArray.front();
  const auto second = groupTry(position2, {firstAd->gid});
  // Without a second answer 0 takes its place, so the third ad is then also refused if its group
  // is 0.
  const std::int64_t secondGid = second ? second->ADArray.front()->gid : 0;
  const auto third = groupTry(position3, {firstAd->gid, secondGid});
  auto group = std::make_shared<TSLADAnswer>();
  for (const auto& answer : {first, second, third}) {
    if (answer) group->ADArray.push_back(answer->ADArray.front());
  }
  notificationWithDictionary(group, position1);
}

void TSLADManager::consumedAdWithAid(std::int64_t aid) {
  const auto it =
      std::find_if(adModelList_.begin(), adModelList_.end(), [aid](const auto& ad) { return ad->aid == aid; });
  if (it == adModelList_.end()) return;
  const auto ad = *it;
  if (!isOneOf(ad->dt, kConsumableTypes)) return;
  consumedLists_[ad->dt].push_back(ad);
  auto& active = activeLists_[ad->dt];
  // Removed from the drawable list only; adModelList_ keeps the ad until the next list arrives.
  const auto same = std::find_if(active.begin(), active.end(), [aid](const auto& a) { return a->aid == aid; });
  if (same != active.end()) active.erase(same);
}

void TSLADManager::addSquareObserver(const void* observer, SquareObserver callback) {
  removeSquareObserver(observer);
  squareObservers_.emplace_back(observer, std::move(callback));
}

void TSLADManager::removeSquareObserver(const void* observer) {
  std::erase_if(squareObservers_, [observer](const auto& entry) { return entry.first == observer; });
}

// The reply comes back under "getSquare" and goes to the square observers, so register before
// calling.
void TSLADManager::getSquareData() {
  TSLSquareService service(baseUrl_, appKey_, userId_);
  queueCall("getSquare", [service] { return std::any(service.getSquare()); });
}

// The link carries appKey_ and userId_, so it depends on the latest startWithAppKey.
std::string TSLADManager::getSquareLinkUrlWithMid(std::int64_t mid) const {
  return TSLADHttpClientUtil::getRequestWithUrl("clientapi/m/linkModule.do", baseUrl_,
                                                boost::json::object{{"ak", appKey_}, {"uid", userId_}, {"mid", mid}});
}

}  // namespace hv
