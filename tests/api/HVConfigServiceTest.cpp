/*
 * Checks how the app layout and custom pages are fetched, parsed, cached and replaced by a cached
 * copy when the site fails. Most tests inject a reply into the test site, call the service, then
 * compare the model with the cache and the requests sent. Service objects are made anew in many
 * places, so what carries over between calls is the cache. A test that needs a cached layout must
 * fetch a good one before it injects a bad reply.
 */
#include "api/HVConfigService.h"

#include "api/HVConfigConstants.h"
#include "core/HVCache.h"
#include "core/HVJson.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

#include <map>

namespace hv {
namespace {

constexpr const char* kLayoutKey = "URL_SUFFIX_APP_INIT_CONFIG";
constexpr const char* kCustomKey = "URL_SUFFIX_MODULECONFIG";

forumsite::Injection answer(std::string body) {
  forumsite::Injection injection;
  injection.body = std::move(body);
  return injection;
}

// The layout is stored under data type 5 without an id, while custom pages use type 7 together
// with their module id.
std::optional<json::object> cachedLayout() { return HVCache::getCacheWidthDataType(5, std::nullopt); }

class HVConfigServiceTest : public hvtest::SiteTest {
 protected:
  // A good layout from the site, now cached.
  std::shared_ptr<HVConfigModel> fetchGoodLayout() {
    auto model = HVConfigService().getConfigModel();
    EXPECT_TRUE(model->rs);
    EXPECT_TRUE(cachedLayout());
    // The requests are cleared so that a test counts only those it causes itself.
    site().clearRequests();
    return model;
  }
};

TEST_F(HVConfigServiceTest, FetchesParsesAndCachesTheLayout) {
  const auto model = HVConfigService().getConfigModel();
  ASSERT_TRUE(model->rs);
  ASSERT_TRUE(model->navigationModel);
  EXPECT_FALSE(model->navigationModel->navigationItemList.empty());
  EXPECT_FALSE(model->moduleList.empty());
  const auto requests = site().requestsTo(kLayoutKey);
  ASSERT_EQ(requests.size(), 1u);
  // The common body alone.
  EXPECT_EQ(hvtest::sentKeys(requests[0]), (std::set<std::string>{"sdkVersion", "forumKey", "apphash"}));
  const auto cached = cachedLayout();
  ASSERT_TRUE(cached);
  EXPECT_TRUE(cached->contains("body"));
}

// Module 1 has discover only in a top bar, and module 3 has it as a component but no tab points
// there. Neither counts, so a tab and a module are added: two tabs become three and three modules
// become four.
TEST_F(HVConfigServiceTest, AddsADiscoverTabWhenNoTabHoldsOne) {
  site().inject(kLayoutKey, answer(R"({"rs":1,"head":{"version":"2.4.0"},"body":{
      "navigation":{"navItemList":[{"moduleId":1,"title":"首页"},{"moduleId":2,"title":"我的"}]},
      "moduleList":[{"id":1,"type":"full","rightTopbars":[{"type":"discover"}],"componentList":[{"type":"topiclist"}]},
                    {"id":2,"type":"full","componentList":[{"type":"userinfo"}]},
                    {"id":3,"type":"full","componentList":[{"type":"discover"}]}]}})"));
  const auto model = HVConfigService().getConfigModel();
  const auto& tabs = model->navigationModel->navigationItemList;
  ASSERT_EQ(tabs.size(), 3u);
  // The added tab and module share the id -9999, which is how the tab finds its module. Both are
  // placed last, so the site's own order is kept.
  EXPECT_EQ(tabs.back().moduleId, -9999);
  EXPECT_EQ(tabs.back().title, "发现");
  EXPECT_EQ(tabs.back().icon, "fr_forum_main_bar_button5");
  ASSERT_EQ(model->moduleList.size(), 4u);
  const auto& discover = *model->moduleList.back();
  EXPECT_EQ(discover.moduleId, -9999);
  EXPECT_EQ(discover.type, HVConfigModuleTypeFull);
  EXPECT_EQ(discover.title, "发现");
  ASSERT_EQ(discover.componentList.size(), 1u);
  EXPECT_EQ(discover.componentList[0]->type, HVConfigComponentTypeDiscover);
  EXPECT_FALSE(discover.componentList[0]->extParams);
  EXPECT_TRUE(model->componentModuleWithId(-9999, HVConfigComponentTypeDiscover));
}

// The search for discover goes down through nested components. One inside a layoutLine is enough,
// and adding a tab here would show discover twice.
TEST_F(HVConfigServiceTest, KeepsTheTabsWhenATabHoldsDiscoverDeepDown) {
  site().inject(kLayoutKey, answer(R"({"rs":1,"body":{"navigation":{"navItemList":[{"moduleId":1}]},
      "moduleList":[{"id":1,"componentList":[{"type":"layoutLine","componentList":[{"type":"discover"}]}]}]}})"));
  const auto model = HVConfigService().getConfigModel();
  EXPECT_EQ(model->navigationModel->navigationItemList.size(), 1u);
  EXPECT_EQ(model->moduleList.size(), 1u);
}

// A reply with rs true but no modules is returned as it came, not swapped for the cached layout.
// It must not be stored either, or later failures would fall back to an empty layout.
TEST_F(HVConfigServiceTest, AReplyWithoutModulesNeverReplacesTheCachedLayout) {
  fetchGoodLayout();
  const auto good = cachedLayout();
  site().inject(kLayoutKey,
                answer(R"({"rs":1,"body":{"navigation":{"navItemList":[{"moduleId":1}]},"moduleList":[]}})"));
  const auto model = HVConfigService().getConfigModel();
  EXPECT_TRUE(model->rs);
  EXPECT_TRUE(model->moduleList.empty());
  EXPECT_EQ(model->navigationModel->navigationItemList.size(), 1u);  // no discover tab without modules
  EXPECT_EQ(cachedLayout(), good);
}

// One null module id makes the whole tree unusable, but the envelope is still read. As rs is true
// the cached layout does not step in, so callers must expect a model with rs true and no
// navigationModel.
TEST_F(HVConfigServiceTest, AWrongKindDropsTheTreeAndLeavesTheCache) {
  fetchGoodLayout();
  const auto good = cachedLayout();
  site().inject(kLayoutKey, answer(R"({"rs":1,"head":{"version":"2.9.0"},"body":{"moduleList":[{"id":null}]}})"));
  const auto model = HVConfigService().getConfigModel();
  EXPECT_TRUE(model->rs);
  EXPECT_EQ(model->version, "2.9.0");
  EXPECT_FALSE(model->navigationModel);
  EXPECT_TRUE(model->moduleList.empty());
  EXPECT_EQ(cachedLayout(), good);
}

// Whatever way the fetch fails, the caller gets the cached layout with rs true and cannot tell
// from rs that it is old. The cases cover a JSON list in place of an object, a refusal, bodies
// that cannot be parsed, a lost connection and an HTTP error.
TEST_F(HVConfigServiceTest, FailedRepliesFallBackToTheCachedLayout) {
  const auto good = fetchGoodLayout();
  struct Case {
    const char* name;
    forumsite::Injection injection;
  };
  forumsite::Injection truncated;
  truncated.truncate = true;
  forumsite::Injection dropped;
  dropped.dropConnection = true;
  forumsite::Injection serverError = answer("oops");
  serverError.status = 500;
  const Case cases[] = {{"list", answer(R"([{"rs":1}])")},
                        {"rs false", answer(R"({"rs":0,"head":{"errInfo":"维护中"}})")},
                        {"not JSON", answer("<html>")},
                        {"truncated", truncated},
                        {"dropped", dropped},
                        {"status 500", serverError}};
  for (const auto& c : cases) {
    site().inject(kLayoutKey, c.injection);
    const auto model = HVConfigService().getConfigModel();
    EXPECT_TRUE(model->rs) << c.name;
    EXPECT_EQ(model->moduleList.size(), good->moduleList.size()) << c.name;
  }
}

TEST_F(HVConfigServiceTest, WithoutCacheAFailedReplyGivesTheEnvelopeOnly) {
  // With no layout to fall back on, the refusal itself reaches the caller, and it is not cached.
  site().inject(kLayoutKey, answer(R"({"rs":0,"head":{"errInfo":"维护中","alert":1}})"));
  const auto model = HVConfigService().getConfigModel();
  EXPECT_FALSE(model->rs);
  EXPECT_FALSE(model->navigationModel);
  EXPECT_FALSE(cachedLayout());
}

// With a cached layout to show, a slow site is given up sooner; without one the longer wait is the
// only way to get a layout.
TEST_F(HVConfigServiceTest, TimeOutIsTwoSecondsWithACachedLayoutAndFiveWithout) {
  EXPECT_EQ(HVConfigService::layoutTimeOut(), 5.0);
  fetchGoodLayout();
  EXPECT_EQ(HVConfigService::layoutTimeOut(), 2.0);
}

TEST_F(HVConfigServiceTest, ASlowSiteGivesTheCachedLayoutAfterOneTry) {
  const auto good = fetchGoodLayout();
  forumsite::Injection slow;
  // 2.6 seconds exceeds the 2 second limit that applies once a layout is cached. A retry would
  // make the user wait a second time, so exactly one request is expected.
  slow.delay = std::chrono::milliseconds(2600);
  site().inject(kLayoutKey, slow);
  const auto model = HVConfigService().getConfigModel();
  EXPECT_EQ(model->moduleList.size(), good->moduleList.size());
  EXPECT_EQ(site().requestsTo(kLayoutKey).size(), 1u);  // no retry
}

TEST_F(HVConfigServiceTest, WithoutCacheTheSiteMayTakeLongerThanTwoSeconds) {
  forumsite::Injection slow;
  // 2.3 seconds would fail under the short limit but fits within the 5 seconds allowed without a
  // cache.
  slow.delay = std::chrono::milliseconds(2300);
  site().inject(kLayoutKey, slow);
  const auto model = HVConfigService().getConfigModel();
  EXPECT_TRUE(model->rs);
  EXPECT_FALSE(model->moduleList.empty());
}

TEST_F(HVConfigServiceTest, TheLayoutResourceParsesWithoutTouchingTheCache) {
  const auto model = HVConfigService().getLocalConfigModel();
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->rs);
  EXPECT_FALSE(model->moduleList.empty());
  EXPECT_TRUE(model->isShowMessagelist);
  // Storing the built-in layout would make it look like one from the site, and it would also
  // shorten the next time-out to 2 seconds.
  EXPECT_FALSE(cachedLayout());
  EXPECT_TRUE(site().requests().empty());
}

TEST_F(HVConfigServiceTest, TheBuiltInLayoutAndTheSiteGiveEachTabTheSameIcon) {
  // The discover tab's icon is the one an added discover tab gets; the built-in layout and the site agree on all.
  const auto local = HVConfigService().getLocalConfigModel();
  const auto live = HVConfigService().getConfigModel();
  ASSERT_TRUE(local && live && live->rs);
  std::map<std::string, std::string> siteIcons;
  // Tabs are matched by title, and a missing title or icon is treated as empty text.
  for (const auto& tab : live->navigationModel->navigationItemList) siteIcons[tab.title.value_or("")] = tab.icon.value_or("");
  EXPECT_EQ(siteIcons.at("发现"), "fr_forum_main_bar_button5");
  for (const auto& tab : local->navigationModel->navigationItemList) {
    const auto title = tab.title.value_or("");
    SCOPED_TRACE(title);
    // A built-in tab whose title the site does not have is skipped, as there is no icon to compare
    // it with.
    if (siteIcons.count(title)) {
      EXPECT_EQ(tab.icon.value_or(""), siteIcons.at(title));
    }
  }
}

TEST_F(HVConfigServiceTest, MessageListFlagComesFromAnyParsedComponent) {
  // The flag is given as the text "1" on a top bar component, not in the component list, and must
  // still be found.
  site().inject(kLayoutKey, answer(R"({"rs":1,"body":{"moduleList":[{"id":1,
      "leftTopbars":[{"type":"messagelist","extParams":{"isShowMessagelist":"1"}}]}]}})"));
  EXPECT_TRUE(HVConfigService().getConfigModel()->isShowMessagelist);
  // The second layout has no such component, so the flag must not survive from the layout before
  // it.
  site().inject(kLayoutKey, answer(R"({"rs":1,"body":{"moduleList":[{"id":1,"componentList":[{"type":"a"}]}]}})"));
  EXPECT_FALSE(HVConfigService().getConfigModel()->isShowMessagelist);
}

TEST_F(HVConfigServiceTest, CustomPageFromTheSiteThenFromItsCache) {
  HVConfigService service;
  // False as the second argument asks the site and stores the answer; true reads the cache alone.
  const auto fresh = service.getCustomModel("7", false);
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->empty());
  const auto requests = site().requestsTo(kCustomKey);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(hvtest::sentField(requests[0], "moduleId"), "7");
  EXPECT_TRUE(HVCache::getCacheWidthDataType(7, "7"));

  const auto cached = service.getCustomModel("7", true);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->size(), fresh->size());
  EXPECT_EQ(site().requestsTo(kCustomKey).size(), 1u);  // the cache asks nobody

  // A refused request falls back to the page stored by the first call, even though the cache was
  // not asked for.
  site().inject(kCustomKey, answer(R"({"rs":0})"));
  const auto fallback = service.getCustomModel("7", false);
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->size(), fresh->size());
}

TEST_F(HVConfigServiceTest, CustomPageWithoutUsableReplyOrCacheGivesNothing) {
  HVConfigService service;
  EXPECT_FALSE(service.getCustomModel("404", false));
  EXPECT_FALSE(service.getCustomModel("404", true));
  // The reply says rs true, but a list in place of extParams makes the component tree invalid. It
  // is treated like a failed request and is not stored, so with nothing cached there is no result.
  site().inject(kCustomKey, answer(R"({"rs":1,"body":{"module":{"componentList":[{"extParams":[]}]}}})"));
  EXPECT_FALSE(service.getCustomModel("7", false));
  EXPECT_FALSE(HVCache::getCacheWidthDataType(7, "7"));
}

}  // namespace
}  // namespace hv
