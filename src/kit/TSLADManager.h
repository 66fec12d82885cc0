#pragma once
// The centre of the ad system: asks the ad server which display types each position may show, fetches
// the ad list and refreshes it every cycle, keeps the last good replies as a fallback, and answers a
// position by choosing ads at random under fixed rules, broadcasting the answer to every ad view.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/kit/TSLADModel.h"
#include "api/kit/TSLInvocationOperation.h"
#include "api/kit/TSLSquareModel.h"
#include "core/HVOperationQueue.h"

namespace ui {
class Timer;
}

namespace hv {

// An answer for one position: the ads to show in order, the display type the picker produced, and when a
// tagged answer was last handed out. No ads means the position has none now.
struct TSLADAnswer {
  TSLADList ADArray;
  std::optional<int> ADDt;
  int ADPosition = 0;
  std::optional<std::int64_t> showTime;
};

class TSLADManager : public TSLInvocationOperationDelegate, public std::enable_shared_from_this<TSLADManager> {
 public:
  using Observer = std::function<void(const TSLADAnswer&)>;
  using RandomSource = std::function<std::uint32_t()>;
  static constexpr const char* kUserAgentKey = "Ad-User-Agent";

  static TSLADManager& sharedInstance();
  // A fresh manager (empty lists, no timer), the old one's work left to finish.
  static void resetForTesting();

  void startWithAppKey(const std::string& appKey, const std::string& channelNo, std::int64_t userId);

  // Observers hear every answer, synchronously, before the request call returns.
  void addObserver(const void* observer, Observer callback);
  void removeObserver(const void* observer);

  void getAdWithPosition(int position, const std::optional<std::string>& tag = std::nullopt);
  void getAdGroupWithPosition(int position);
  void getAdGroupWithPosition(int position1, int position2, int position3);
  void consumedAdWithAid(std::int64_t aid);
  std::shared_ptr<TSLADAnswer> getAdDic(int position);

  // The square page's modules: each list the server gives (even an empty one) reaches every observer.
  using SquareObserver = std::function<void(const TSLSquareList&)>;
  void addSquareObserver(const void* observer, SquareObserver callback);
  void removeSquareObserver(const void* observer);
  void getSquareData();
  // The square page's module page; no request is made.
  std::string getSquareLinkUrlWithMid(std::int64_t mid) const;

  void completionWithType(const std::string& type, const std::any& data) override;

  const std::string& appKey() const { return appKey_; }
  std::int64_t userId() const { return userId_; }
  const std::string& baseUrl() const { return baseUrl_; }
  HVOperationQueue& queue() { return queue_; }
  const TSLADList& adModelList() const { return adModelList_; }
  std::shared_ptr<const TSLADPositionModel> adPositionModel() const { return adPositionModel_; }

  // Refresh delay in seconds for a cycle in minutes: under 1 gives 5 minutes, at most a day.
  static double refreshDelayForCycle(int cycleMinutes);

  void setRandomSourceForTesting(RandomSource random) { random_ = std::move(random); }
  // Takes the two replies as if the server had sent them, so a test shows ads without a server.
  void loadRepliesForTesting(const std::string& haveAdReply, const std::string& getAdReply);

  TSLADManager();
  ~TSLADManager() override;

 private:
  using Answer = std::shared_ptr<TSLADAnswer>;

  void queueCall(const std::string& type, std::function<std::any()> call);
  void getAd();
  void captureUserAgent();
  void takeAdList(const TSLADList& ads);
  void notificationWithDictionary(const Answer& answer, int position);

  std::uint32_t random();
  std::shared_ptr<TSLADModel> draw(int dt);
  std::shared_ptr<TSLADModel> drawUpTo10(int dt);
  std::shared_ptr<TSLADModel> drawDiffering(int dt, const std::vector<std::int64_t>& gids);
  Answer getMultiAdDic(int retries);
  Answer getMultiAdDicWithType(int kind, int retries);
  Answer getImageOrTextOrLinkAdDic(int retries);
  Answer getImageOrTextOrLinkAdDicWithType(int kind, int retries);
  Answer getSearchAdDic();
  Answer getListAdDic(int retries);
  Answer groupTry(int position, const std::vector<std::int64_t>& gids);
  static bool isBelongDt(const std::vector<std::string>& ids, int position);

  HVOperationQueue queue_{10};
  std::string appKey_, channelNo_, baseUrl_;
  std::int64_t userId_ = 0;
  std::shared_ptr<const TSLADPositionModel> adPositionModel_;
  TSLADList adModelList_;
  std::map<int, TSLADList> activeLists_;
  std::map<int, TSLADList> consumedLists_;
  std::map<std::string, Answer> currentAdCache_;
  std::vector<std::pair<const void*, Observer>> observers_;
  std::vector<std::pair<const void*, SquareObserver>> squareObservers_;
  std::shared_ptr<ui::Timer> refreshTimer_;
  RandomSource random_;
};

}  // namespace hv
