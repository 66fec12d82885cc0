// Kept replies (the whole-reply cache, the kept conversation list) are data, not verdicts:
// read back, their envelope logs nobody out, and a live reply that carries the
// expired-token code is never kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "api/HVBoardListService.h"
#include "api/HVConfigService.h"
#include "api/HVMsgService.h"
#include "api/HVPortalsListService.h"
#include "api/HVTopicListService.h"
#include "api/HVTopicPhotoListService.h"
#include "core/HVAtomicFile.h"
#include "core/HVCache.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "support/DemoMembers.h"
#include "support/SiteTest.h"

namespace {

namespace json = boost::json;

constexpr const char* kLayoutRoute = "URL_SUFFIX_APP_INIT_CONFIG";
constexpr const char* kSessionListRoute = "/ferrun/app/web/index.php?r=message/pmsessionlist";

// Replaces the whole head but leaves rs and the data as they were, so the reply still reads as a
// success that happens to carry the expired-token code. The reply is taken by value, so the
// caller's copy does not change.
json::value withExpiredToken(json::value reply) {
  reply.as_object()["head"] = {{"errCode", "00100001"}, {"errInfo", "登录已过期"}, {"alert", 1}};
  return reply;
}

// Used up by one request. The next one on the same route gets the site's own answer again.
forumsite::Injection answer(const json::value& reply) { return {.body = json::serialize(reply), .times = 1}; }

forumsite::Injection offline() { return {.dropConnection = true, .times = 1}; }

std::string sessionListKey() { return hv::HVUserDefaults::msgUserListKey("2"); }

// Empty both when nothing is stored under the key and when the stored text does not parse.
std::optional<json::value> keptSessionList() {
  const auto text = hv::HVUserDefaults::standardUserDefaults().stringForKey(sessionListKey());
  return text ? hv::parseJson(*text) : std::nullopt;
}

// One kind of kept reply: how the site's answer is fetched and kept, and how the kept copy
// is read back in place of the network.
struct Store {
  // The name only labels failures. The route is where a test injects a reply in place of the
  // site's own.
  const char* name;
  const char* route;
  std::function<bool()> fetchLive;   // true when the answer was a success
  std::function<bool()> readStored;  // true when the kept copy gave its data
};

// Every test starts with the member logged in and a count of login pages opened. The helpers below
// read, alter and clear both places where replies are kept: the cache folder and the user
// defaults.
class HVStoredReplyTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    hv::HVBaseModel::setLoginPageOpener([this] { ++loginPagesOpened_; });
    ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  }

  // The member is still the current user once every queued expired-token reaction has run.
  bool stillLoggedIn() {
    mainThread().runPending();
    return hv::HVUserData::sharedInstance().currentUid() == "2";
  }

  // What an earlier run could have kept: every stored reply now carries the expired-token code.
  static void markEveryKeptReplyExpired() {
    const auto folder = hv::HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("ListCaches");
    ASSERT_TRUE(folder);
    for (const auto& file : std::filesystem::directory_iterator(*folder)) {
      auto map = hv::parseJson(*hv::HVAtomicFile::read(file.path()));
      ASSERT_TRUE(map && map->is_object()) << file.path();
      // A cache file is one object whose values are whole replies, so the code goes into each
      // value and not into the file's top level.
      for (auto& entry : map->as_object()) entry.value() = withExpiredToken(entry.value());
      ASSERT_TRUE(hv::HVAtomicFile::write(file.path(), hv::prettyJson(*map)));
    }
    const auto kept = keptSessionList();
    ASSERT_TRUE(kept);
    // The conversation list is stored as a string that holds JSON text, not as an object. It is
    // therefore serialized first and then wrapped as a string value, the form that keptSessionList
    // reads back.
    hv::HVUserDefaults::standardUserDefaults().setObject(json::value(json::serialize(withExpiredToken(*kept))),
                                                         sessionListKey());
  }

  // Every kept reply by file and entry, the kept conversation list under "conversations".
  static json::object keptReplies() {
    // Keys join the file name and the entry name, so entries of the same name in two files do not
    // overwrite each other.
    json::object kept;
    const auto folder = hv::HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("ListCaches");
    for (const auto& file : std::filesystem::directory_iterator(*folder)) {
      const auto map = hv::parseJson(hv::HVAtomicFile::read(file.path()).value_or(""));
      // A file that cannot be read or does not hold an object adds nothing, so only real kept
      // replies are counted.
      if (!map || !map->is_object()) continue;
      for (const auto& entry : map->as_object())
        kept[file.path().filename().string() + "/" + std::string(entry.key())] = entry.value();
    }
    if (const auto conversations = keptSessionList()) kept["conversations"] = *conversations;
    return kept;
  }

  // The conversation list sits in the user defaults, apart from the cache files, and has to be
  // removed by its own key.
  static void forgetEveryKeptReply() {
    hv::HVCache::clearCache();
    hv::HVUserDefaults::standardUserDefaults().removeObjectForKey(sessionListKey());
  }

  // The expired head also sets alert to 1. A kept copy counts as data only if that alert does not
  // reach the model along with the rest.
  static bool isData(const std::shared_ptr<hv::HVBaseModel>& model) { return model && model->rs && !model->alert; }

  // Each callback builds its service anew, so what readStored returns comes from storage and not
  // from an object that remembers the live fetch. Layout and custom page fall back to the kept
  // copy when the connection drops, so their readers inject a dropped connection first; the others
  // ask for the cache through a flag.
  std::vector<Store> stores() {
    return {
        {"layout", kLayoutRoute, [] { return !hv::HVConfigService().getConfigModel()->moduleList.empty(); },
         [this] {
           site().inject(kLayoutRoute, offline());
           const auto model = hv::HVConfigService().getConfigModel();
           return isData(model) && !model->moduleList.empty();
         }},
        {"custom page", "URL_SUFFIX_MODULECONFIG",
         [] { return bool(hv::HVConfigService().getCustomModel("7", false)); },
         [this] {
           site().inject("URL_SUFFIX_MODULECONFIG", offline());
           // Reads the page both ways: with the cache flag set, and with the flag fetchLive uses
           // while a dropped connection is waiting on the route.
           return hv::HVConfigService().getCustomModel("7", true) && hv::HVConfigService().getCustomModel("7", false);
         }},
        {"topic list", "URL_SUFFIX_TOPICLIST",
         [] { return hv::HVTopicListService("2", 20).getTopicListModelWithCache(false)->rs; },
         [] {
           const auto model = hv::HVTopicListService("2", 20).getTopicListModelWithCache(true);
           return isData(model) && !model->topicList.empty();
         }},
        {"board list", "URL_SUFFIX_BOARDLIST", [] { return hv::HVBoardListService().getBoardList()->rs; },
         [] {
           // The kept board list has two readers, the cached list and the picker's list, and both
           // must give boards.
           const hv::HVBoardListService service;
           const auto cached = service.getBoardListWithCache(true);
           const auto picker = service.getCacheBoardList();
           return isData(cached) && !cached->boardList.empty() && isData(picker) && !picker->boardList.empty();
         }},
        {"portal list", "URL_SUFFIX_HOLVAN_PORTALS_LIST",
         [] { return hv::HVPortalsListService("3").getPortalsListModelWithPage(1, false)->rs; },
         [] {
           const auto model = hv::HVPortalsListService("3").getPortalsListModelWithPage(1, true);
           return isData(model) && !model->contentArr.empty();
         }},
        {"picture wall", "URL_SUFFIX_TOPICLIST",
         [] { return hv::HVTopicPhotoListService("2", true).getTopicPhotoListModelWithCache(false)->rs; },
         [] {
           const auto model = hv::HVTopicPhotoListService("2", true).getTopicPhotoListModelWithCache(true);
           return isData(model) && model->photoList && !model->photoList->empty();
         }},
        {"conversation list", kSessionListRoute, [] { return hv::HVMsgService().getPmSessionlistModel(false)->rs; },
         [] { return isData(hv::HVMsgService().getPmSessionlistModel(true)); }},
    };
  }

  int loginPagesOpened_ = 0;
};

TEST_F(HVStoredReplyTest, AnExpiredTokenLayoutIsNeverCachedSoAnOfflineStartKeepsTheMember) {
  const auto good = hv::HVConfigService().getConfigModel();
  // Type 5 with no further key is where the layout reply is kept. It serves as the body of the
  // injected reply and as the value the cache must still hold afterwards.
  const auto cached = hv::HVCache::getCacheWidthDataType(5, std::nullopt);
  ASSERT_TRUE(cached);

  site().inject(kLayoutRoute, answer(withExpiredToken(*cached)));
  // The live reply still counts as a success because its rs is untouched; only the session is
  // ended by the code in its head.
  EXPECT_TRUE(hv::HVConfigService().getConfigModel()->rs);
  EXPECT_FALSE(stillLoggedIn()) << "a live expired-token reply ends the session";
  EXPECT_EQ(loginPagesOpened_, 1);
  EXPECT_EQ(hv::HVCache::getCacheWidthDataType(5, std::nullopt), cached);

  ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  site().inject(kLayoutRoute, offline());
  const auto offlineStart = hv::HVConfigService().getConfigModel();
  EXPECT_TRUE(offlineStart->rs);
  // The same number of modules as the first load shows that the offline start used the good layout
  // kept earlier.
  EXPECT_EQ(offlineStart->moduleList.size(), good->moduleList.size());
  EXPECT_TRUE(stillLoggedIn());
  EXPECT_EQ(loginPagesOpened_, 1);
}

TEST_F(HVStoredReplyTest, KeptCopiesThatCarryAnExpiredTokenAreReadAsData) {
  const auto all = stores();
  // All stores are filled before any is altered, because markEveryKeptReplyExpired needs the
  // conversation list to be there already.
  for (const auto& store : all) ASSERT_TRUE(store.fetchLive()) << store.name;
  markEveryKeptReplyExpired();
  for (const auto& store : all) {
    EXPECT_TRUE(store.readStored()) << store.name;
    // Checked inside the loop, since it runs the queued reactions: a logout is then blamed on the
    // store whose read caused it.
    EXPECT_TRUE(stillLoggedIn()) << store.name;
  }
  EXPECT_EQ(loginPagesOpened_, 0);
}

TEST_F(HVStoredReplyTest, LiveRepliesThatCarryAnExpiredTokenAreNeverKept) {
  for (const auto& store : stores()) {
    forgetEveryKeptReply();
    ASSERT_TRUE(store.fetchLive()) << store.name;
    const auto kept = keptReplies();
    // Exactly one entry means that it is this store's own reply, which makes the first element
    // below the right one to send back.
    ASSERT_EQ(kept.size(), 1u) << store.name;

    forgetEveryKeptReply();
    // The injected body is the reply that was kept a moment ago with only its head changed, so the
    // expired-token code is the sole reason for it not to be kept this time.
    site().inject(store.route, answer(withExpiredToken(kept.begin()->value())));
    store.fetchLive();
    EXPECT_TRUE(keptReplies().empty()) << store.name;
    EXPECT_FALSE(stillLoggedIn()) << store.name;
    // The live reply ended the session, and the next store in the loop needs a logged-in member to
    // fetch its data.
    ASSERT_TRUE(hvtest::logInAs(hvtest::kXiaoMing)->rs);
  }
}

}  // namespace
