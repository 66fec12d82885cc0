// The shared list load contract against the local site, with a topic list service and a pumped main thread.
#include <gtest/gtest.h>

#include <vector>

#include "api/HVTopicListService.h"
#include "core/HVCache.h"
#include "core/HVGlobal.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"
#include "topics/HVListLoader.h"

namespace {

using hv::HVListFooterState;
using hv::HVListLoadMode;

// Runs the loader with a real list service against the local site, while the view's side is
// replaced by callbacks that write into the fields below. Those callbacks hold a pointer to the
// fixture, so a loader must not outlive it; each test keeps its loader as a local variable.
class HVListLoaderTest : public hvtest::SiteTest {
 protected:
  // What the loader told its client, in order of arrival. rowCounts holds the running total after
  // each applied page, not the size of the page.
  struct Seen {
    std::vector<std::size_t> rowCounts;
    std::vector<HVListFooterState> footers;
    std::vector<std::string> errors;
    std::vector<bool> fromCache;
    int refreshesEnded = 0;
  };

  // Builds a loader over a new service for board 2 with 20 topics a page. The flag says whether
  // the first open goes through the cache.
  std::unique_ptr<hv::HVListLoader<hv::HVTopicListModel>> makeLoader(bool cached) {
    // The service is shared with the fetch callback, which keeps it alive after this function
    // returns. It also keeps the paging position between calls, so one loader must stay with one
    // service.
    auto service = std::make_shared<hv::HVTopicListService>("2", 20, "all");
    hv::HVListLoaderClient<hv::HVTopicListModel> client;
    client.fetch = [this, service](const hv::HVListRequest& request) {
      seen.fromCache.push_back(request.fromCache);
      // The filter is taken from the request and not from the loader, so a filter changed while a
      // load is running cannot leak into that load.
      service->filterType = request.filter.filterType;
      service->filterId = request.filter.filterId;
      // A reload names page 1 itself; for more rows the service works out the page.
      return request.mode == HVListLoadMode::Reload ? service->getTopicListModelWithPage(1, request.fromCache)
                                                    : service->getTopicListModel();
    };
    client.endRefresh = [this] { ++seen.refreshesEnded; };
    // A reload starts the total again from zero, while a further page adds to it. The total goes
    // back to the loader, and zero rows is the case that leads to the no data footer.
    client.apply = [this](HVListLoadMode mode, const hv::HVTopicListModel& model) {
      if (mode == HVListLoadMode::Reload) rows = 0;
      rows += model.topicList.size();
      seen.rowCounts.push_back(rows);
      return rows;
    };
    client.setFooterState = [this](HVListFooterState state) { seen.footers.push_back(state); };
    client.showError = [this](const std::string& text) { seen.errors.push_back(text); };
    hv::HVListLoaderEnvironment environment;
    // Delayed calls are kept instead of timed. A test reads the delay from one list and runs the
    // call from the other when it wants, so nothing depends on real waiting.
    environment.after = [this](double seconds, std::function<void()> call) {
      delays.push_back(seconds);
      later.push_back(std::move(call));
    };
    return std::make_unique<hv::HVListLoader<hv::HVTopicListModel>>(std::move(client), environment, cached);
  }

  // Two waits are needed: the first lets the background work finish, the second pumps the main
  // thread for 20 ms so that results handed over to it are applied. The second condition is never
  // true, so it runs its full time.
  void settle() {
    pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; });
    pumpUntil([] { return false; }, std::chrono::milliseconds(20));
  }
  std::size_t listRequests() { return site().requestsTo("URL_SUFFIX_TOPICLIST").size(); }

  Seen seen;
  // Lives outside Seen, so clearing the record leaves it as it was; the next applied reload sets
  // it back to zero.
  std::size_t rows = 0;
  std::vector<double> delays;
  std::vector<std::function<void()>> later;
};

TEST_F(HVListLoaderTest, FirstOpenReadsTheCacheThenTheServerAndRevealsTheHeaderOnlyWithoutRows) {
  auto loader = makeLoader(true);
  std::vector<bool> triggers;
  // The loader only says when to load and whether silently; the load itself is started here, as a
  // view would do it. If the callback did not call load, nothing would be fetched.
  loader->start([&](bool silent) {
    triggers.push_back(silent);
    loader->load(HVListLoadMode::Reload);
  });
  settle();
  EXPECT_EQ(listRequests(), 0u) << "the first reload reads the cache alone";
  EXPECT_TRUE(seen.errors.empty()) << "a cache miss passes silently";
  // One call is waiting, 0.2 seconds after the start. Running it by hand below starts the second
  // load, the one that goes to the server.
  ASSERT_EQ(delays, std::vector<double>{0.2});
  later.front()();
  settle();
  // The second trigger is not silent because the cache gave no rows, so the user has nothing to
  // look at while waiting.
  EXPECT_EQ(triggers, (std::vector<bool>{true, false}));
  EXPECT_EQ(seen.fromCache, (std::vector<bool>{true, false}));
  EXPECT_EQ(listRequests(), 1u);
  EXPECT_EQ(seen.rowCounts.back(), 21u);

  // Opened again, the cached page shows before the server answers, and the second start is silent.
  seen = {};
  // The first loader's call is still in the list after it ran. Without clearing, front() would run
  // that one again and not the new loader's.
  later.clear();
  // With the server dropping connections, the 21 rows expected below can only come from the cached
  // page.
  site().inject("URL_SUFFIX_TOPICLIST", {.dropConnection = true});
  auto again = makeLoader(true);
  std::vector<bool> againTriggers;
  again->start([&](bool silent) {
    againTriggers.push_back(silent);
    again->load(HVListLoadMode::Reload);
  });
  settle();
  EXPECT_EQ(seen.rowCounts, std::vector<std::size_t>{21});
  later.front()();
  settle();
  // Rows from the cache are already showing, so this time the second trigger stays silent too. Its
  // failure is still reported to the user.
  EXPECT_EQ(againTriggers, (std::vector<bool>{true, true}));
  EXPECT_EQ(seen.errors, std::vector<std::string>{hv::HVLocalizedString("request_error_normal")});
  EXPECT_EQ(seen.rowCounts, std::vector<std::size_t>{21}) << "a failure keeps the rows";
}

TEST_F(HVListLoaderTest, TriggersDuringALoadFoldIntoOneNextLoad) {
  auto loader = makeLoader(false);
  // The 300 ms delay keeps the first load running while the other triggers arrive. It applies
  // once, so the follow-up load is not slowed.
  site().inject("URL_SUFFIX_TOPICLIST", {.delay = std::chrono::milliseconds(300), .times = 1});
  loader->load(HVListLoadMode::Reload);
  // The loading state is set before load returns; otherwise the next triggers would start loads of
  // their own.
  EXPECT_TRUE(loader->isLoading());
  loader->load(HVListLoadMode::LoadMore);
  loader->load(HVListLoadMode::Reload);
  loader->load(HVListLoadMode::Reload);
  settle();
  // Four calls make two requests: the running one and a single follow-up for the three that came
  // during it. Both ask for page 1, so the waiting load more gave way to the reload.
  EXPECT_EQ(listRequests(), 2u);
  for (const auto& request : site().requestsTo("URL_SUFFIX_TOPICLIST"))
    EXPECT_EQ(hvtest::sentField(request, "page"), "1");
  // Each load that ran ends the refresh once; folded triggers do not add to the count.
  EXPECT_EQ(seen.refreshesEnded, 2);
  EXPECT_FALSE(loader->isLoading());
}

TEST_F(HVListLoaderTest, LoadMoreAppendsAndTheFooterFollowsTheReply) {
  auto loader = makeLoader(false);
  loader->load(HVListLoadMode::Reload);
  settle();
  ASSERT_EQ(seen.rowCounts.size(), 1u);

  // A dropped page 2 toasts, keeps the rows, and the next pull-up asks page 2 again.
  site().inject("URL_SUFFIX_TOPICLIST", {.dropConnection = true, .times = 1});
  loader->load(HVListLoadMode::LoadMore);
  settle();
  EXPECT_EQ(seen.errors, std::vector<std::string>{hv::HVLocalizedString("request_error_normal")});
  EXPECT_EQ(rows, seen.rowCounts[0]);
  loader->load(HVListLoadMode::LoadMore);
  settle();
  // The failed attempt must not move the page on. If it had, this retry would ask for page 3 and
  // the topics of page 2 would be lost.
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_TOPICLIST", "page"), "2");
  ASSERT_EQ(seen.rowCounts.size(), 2u);
  EXPECT_GT(seen.rowCounts[1], seen.rowCounts[0]);

  // has_next 0 marks the last page. The list still has rows, so the footer can say that all is
  // loaded.
  site().inject("URL_SUFFIX_TOPICLIST", {.body = R"({"rs":1,"has_next":0,"list":[{"topic_id":999,"title":"x"}]})"});
  loader->load(HVListLoadMode::LoadMore);
  settle();
  EXPECT_EQ(seen.footers.back(), HVListFooterState::AllLoaded);

  // A successful reload without rows empties the list: the footer says no data, which wins over all loaded.
  site().inject("URL_SUFFIX_TOPICLIST", {.body = R"({"rs":1,"has_next":0,"list":[]})"});
  // The empty reply also has has_next 0, so both footers would fit. The total falls to 0 here, and
  // that decides it.
  loader->load(HVListLoadMode::Reload);
  settle();
  EXPECT_EQ(rows, 0u);
  EXPECT_EQ(seen.footers.back(), HVListFooterState::NoData);
}

TEST_F(HVListLoaderTest, TheFilterTravelsWithTheRequestItWasSetFor) {
  auto loader = makeLoader(false);
  site().inject("URL_SUFFIX_TOPICLIST", {.delay = std::chrono::milliseconds(200), .times = 1});
  loader->load(HVListLoadMode::Reload);
  // Set while the unfiltered request is still held back by the site, so the filter may show up
  // only in the load queued after it.
  loader->setFilter({"typeid", "4"});
  loader->load(HVListLoadMode::Reload);
  settle();
  const auto sent = site().requestsTo("URL_SUFFIX_TOPICLIST");
  ASSERT_EQ(sent.size(), 2u);
  // The helper returns this text for a field that was not sent, which differs from one sent empty.
  EXPECT_EQ(hvtest::sentField(sent[0], "filterId"), "<absent>");
  EXPECT_EQ(hvtest::sentField(sent[1], "filterType"), "typeid");
  EXPECT_EQ(hvtest::sentField(sent[1], "filterId"), "4");
}

TEST_F(HVListLoaderTest, ALoaderThatWentAwayIsNotCalledBack) {
  auto loader = makeLoader(false);
  site().inject("URL_SUFFIX_TOPICLIST", {.delay = std::chrono::milliseconds(100), .times = 1});
  loader->load(HVListLoadMode::Reload);
  // The loader goes while its request is still held for 100 ms. The fixture that the callbacks
  // write to lives on, so a late call would leave a trace in seen.
  loader.reset();
  // Lets the reply arrive and be handled; checking at once would prove nothing.
  settle();
  EXPECT_EQ(seen.refreshesEnded, 0);
  EXPECT_TRUE(seen.rowCounts.empty());
}

}  // namespace
