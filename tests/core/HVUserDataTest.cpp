/*
 * Checks the store of user sessions: what a login or logout changes in memory, in the session
 * file, in the notifications and in the fetched settings. The fixture gives the shared store a
 * temporary root, a main thread that runs tasks only when pumped, and a fetcher that counts its
 * calls. Tests therefore act first, then pump with settle or runPending, then look at the results.
 * Reloading from the file stands for a new start of the program. The last tests use a second
 * process and queue threads to check crashes in mid-write and concurrent readers.
 */
#include "core/HVUserData.h"

#include "core/HVAtomicFile.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVPaths.h"
#include "core/HVSecretStore.h"
#include "core/HVUserDefaults.h"
#include "core/ManualMainThread.h"

#include "support/HelperProcess.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace hv {
namespace {

using namespace std::chrono_literals;

boost::json::object jsonObject(std::string_view text) { return parseJson(text)->as_object(); }

class HVUserDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root and the main thread must be in place before the store loads, because the store is
    // one shared object that outlives each test and would otherwise read another folder.
    HVPaths::setRootForTesting(root_.path());
    MainThread::setInstance(&mainThread_);
    HVUserDefaults::resetForTesting();
    HVUserData::setUserSettingFetcher([this]() -> std::optional<boost::json::object> {
      // The fetcher captures the fixture, so TearDown has to remove it before the fixture goes
      // away.
      ++fetches_;
      return reply_;
    });
    store().reloadFromFile();
    HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
        this, [this](const HVNotification& n) { notifications_.push_back(n.object.value_or("")); });
  }
  void TearDown() override {
    // Queued work may still use the fetcher, the main thread and the temporary folder, so it is
    // drained first; the tasks it left for the main thread run next, and only then are the shared
    // objects reset.
    HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    mainThread_.runPending();
    HVNotificationCenter::resetForTesting();
    HVUserData::setUserSettingFetcher(nullptr);
    store().resetForTesting();
    HVUserDefaults::resetForTesting();
    MainThread::setInstance(nullptr);
    HVPaths::setRootForTesting(std::nullopt);
  }

  static HVUserData& store() { return HVUserData::sharedInstance(); }
  std::optional<std::string> fileText() const { return HVAtomicFile::read(root_.path() / "Documents" / "hvuserInfo.dat"); }
  // Needs an existing file with a JSON object in it; use fileText where the file may be absent.
  boost::json::object fileJson() const { return parseJson(*fileText())->as_object(); }
  void writeFile(std::string_view text) const { HVAtomicFile::write(root_.path() / "Documents" / "hvuserInfo.dat", text); }
  // Waits for the queue and the main thread to be empty at the same moment, since work on one can
  // add work to the other. Gives false after five seconds.
  bool settle() {
    return mainThread_.pumpUntil([&] { return HVOperationQueue::GlobalQueue().operationCount() == 0 && mainThread_.pendingCount() == 0; }, 5s);
  }
  // Reads the copy in memory, not the file. A missing record or key comes back as "(null)", which
  // the tests use to tell a removed value from an emptied one.
  std::string recordValue(std::string_view uid, std::string_view key) {
    return textOf(hv_getObjectForKey(hv_getObjectForKey(boost::json::value(store().data()), uid), key));
  }

  hvtest::TempDir root_;
  ManualMainThread mainThread_;
  // Atomic so that a fetch may be counted on a queue thread while the test reads the number.
  std::atomic<int> fetches_{0};
  // What the next fetch returns; resetting it makes the fetch fail.
  std::optional<boost::json::object> reply_ = jsonObject(R"({"plugin":{"qqconnect":"1"}})");
  std::vector<std::string> notifications_;
};

TEST_F(HVUserDataTest, LoginIsStoredSealedRefreshesSettingsAndNotifiesOnTheMainThread) {
  store().setUserName("小明", "pa55word", "7", "http://a/7.png", "tok-7", "sec-7");
  EXPECT_EQ(store().currentUid(), "7");
  EXPECT_EQ(store().currentUserValue("token"), "tok-7");
  // The login itself is already visible, but its notification waits until the main thread is
  // pumped.
  EXPECT_TRUE(notifications_.empty());

  ASSERT_TRUE(mainThread_.pumpUntil([&] { return store().userSettings().hasSettings() && !notifications_.empty(); }, 5s));
  EXPECT_EQ(notifications_, std::vector<std::string>{"login"});
  EXPECT_TRUE(store().userSettings().plugcheckQQ());
  EXPECT_EQ(fetches_, 1);

  // The name may stand in the file as plain text, while the token, the secret and the password may
  // not.
  const auto text = *fileText();
  for (const char* secret : {"tok-7", "sec-7", "pa55word"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  EXPECT_NE(text.find("小明"), std::string::npos);

  // Equal data after a reload shows that the sealed values open to exactly what was stored.
  const auto before = store().data();
  store().reloadFromFile();
  EXPECT_EQ(store().data(), before);
  EXPECT_TRUE(store().userSettings().plugcheckQQ());
}

TEST_F(HVUserDataTest, PartialLoginStoresFollowTheirRules) {
  // The silent login credential in place of a name makes the whole call store nothing, not even a
  // file.
  store().setUserName(*HVUserData::silentLoginCredential(), "x", "9", std::nullopt, "t", "s");
  EXPECT_EQ(store().currentUid(), "-1");
  EXPECT_FALSE(fileText());

  // Without a uid the name goes into the record of "-1", the logged-out user.
  store().setUserName("anon", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(store().currentUid(), "-1");
  EXPECT_EQ(recordValue("-1", "userName"), "anon");
  EXPECT_EQ(recordValue("-1", "uid"), "(null)");

  store().setUserName("u", "p", "5", "a1", "tok", "sec");
  // An absent argument leaves the stored value alone: uid 5 keeps the token "tok" and takes the
  // new avatar "a2".
  store().setUserName(std::nullopt, std::nullopt, "5", "a2", std::nullopt, std::nullopt);  // avatar refresh
  store().setUserName(std::nullopt, std::nullopt, "6", std::nullopt, "tok6", "");         // empty secret
  ASSERT_TRUE(settle());
  EXPECT_EQ(recordValue("5", "token"), "tok");
  EXPECT_EQ(recordValue("5", "avator"), "a2");
  EXPECT_EQ(recordValue("6", "token"), "tok6");
  // Of the five calls above, only one may lead to a notification and a settings fetch.
  EXPECT_EQ(notifications_.size(), 1u);
  EXPECT_EQ(fetches_, 1);
}

// A token or secret that would ride along in every request and break them all is never stored.
TEST_F(HVUserDataTest, WhatIsNoCredentialIsNotStored) {
  ASSERT_TRUE(store().setUserName("u", "p", "5", "a", "tok-5", "sec/5+="));
  // One character over the limit, blanks, control characters and text outside ASCII. The zero byte
  // is built with a count, because a "\0" literal would become an empty string, and an empty
  // secret is accepted.
  const std::string refused[] = {std::string(1025, 's'), "has blank", "tab\t",
                                 "line\r\nX: 1",         "令牌",      std::string(1, '\0')};
  for (const auto& odd : refused) {
    EXPECT_FALSE(store().setUserName("v", "q", "6", "b", odd, "sec")) << odd.size();
    EXPECT_FALSE(store().setUserName("v", "q", "6", "b", "tok", odd)) << odd.size();
  }
  // A refused login must leave the earlier user current and that user's secret untouched.
  EXPECT_EQ(store().currentUid(), "5");
  EXPECT_EQ(recordValue("5", "secret"), "sec/5+=");
  // Exactly 1024 characters is still accepted.
  EXPECT_TRUE(store().setUserName("v", "q", "6", "b", std::string(1024, 't'), ""));
  EXPECT_EQ(store().currentUid(), "6");
}

TEST_F(HVUserDataTest, LogoutKeepsTheRecordButNotItsCredentials) {
  HVUserDefaults::standardUserDefaults().setObject("zv-tok", HVUserDefaults::kZVUserToken);
  HVUserDefaults::standardUserDefaults().setObject("88", HVUserDefaults::kZVUserId);
  store().setUserName("小明", "pw", "7", "av", "tok", "sec");
  store().setSex("1", "10", "3", "7");
  store().setReplyNoticeStatus(false);
  ASSERT_TRUE(settle());
  // Drops the login notification, so that what is recorded later comes from the logout alone.
  notifications_.clear();

  const boost::json::value uid("7");
  store().clearUserSetWithUid(&uid);
  EXPECT_EQ(store().currentUid(), "-1");
  for (const char* kept : {"userName", "avator", "sex", "score", "gold", "messageRemind", "userSetting"}) {
    EXPECT_NE(recordValue("7", kept), "(null)") << kept;
  }
  // The token and secret are emptied but keep their keys, whereas the password is removed
  // altogether and reads as "(null)".
  EXPECT_EQ(recordValue("7", "token"), "");
  EXPECT_EQ(recordValue("7", "secret"), "");
  EXPECT_EQ(recordValue("7", "passWord"), "(null)");  // the logout request that needed it is done
  EXPECT_EQ(HVUserDefaults::standardUserDefaults().stringForKey("ZVUserToken"), "");
  EXPECT_EQ(HVUserDefaults::standardUserDefaults().stringForKey("ZVUserSecret"), "");
  EXPECT_EQ(HVUserDefaults::standardUserDefaults().stringForKey("ZVUserId"), "88");
  EXPECT_EQ(textOf(fileJson().if_contains("currentUid")), "-1");
  // Memory and file have changed before clearUserSetWithUid returns; only the notification waits
  // for the main thread.
  EXPECT_TRUE(notifications_.empty());

  mainThread_.runPending();
  EXPECT_EQ(textOf(fileJson().if_contains("currentUid")), "-1");
  EXPECT_EQ(notifications_, std::vector<std::string>{"loginout"});
}

TEST_F(HVUserDataTest, QuietLogoutPostsNothingAndAStartAfterItIsLoggedOut) {
  store().noNotificationSetUserName("u", "p", "7", std::nullopt, "tok", "sec");
  // The uid is a number here and a string in the test above; both must find the record "7".
  const boost::json::value uid(7);
  EXPECT_TRUE(store().noNotificationClearUserSetWithUid(&uid));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(notifications_.empty());
  EXPECT_EQ(store().currentUid(), "-1");
  EXPECT_EQ(textOf(fileJson().if_contains("currentUid")), "-1");
  store().reloadFromFile();  // as the next start reads it
  EXPECT_EQ(store().currentUid(), "-1");
  EXPECT_EQ(recordValue("7", "token"), "");
  EXPECT_EQ(recordValue("7", "passWord"), "(null)");
  // A setting changed after logout belongs to the record "-1" and must not bring user 7 back as
  // the current one.
  store().setSoundAlertShow(true);
  EXPECT_EQ(textOf(fileJson().if_contains("currentUid")), "-1");
  EXPECT_EQ(recordValue("-1", "SoundAlert"), "1");
}

TEST_F(HVUserDataTest, AnUnwritableFolderKeepsTheLoginInMemoryAndSaysSoUntilAWriteSucceeds) {
  const auto documents = root_.path() / "Documents";
  std::filesystem::remove_all(documents);
  // A plain file in the folder's place makes every write fail until it is removed.
  std::ofstream(documents) << "not a folder";  // the session file's folder cannot be made
  hvtest::LogLines log;

  EXPECT_FALSE(store().noNotificationSetUserName("u", "p", "7", std::nullopt, "tok", "sec"));
  EXPECT_FALSE(store().setReferMeStatus(true));
  // Each of the two failed stores logs its own line.
  EXPECT_EQ(log.count("hvuserInfo.dat not written"), 2u);
  EXPECT_EQ(store().currentUid(), "7");
  EXPECT_EQ(store().currentUserValue("token"), "tok");

  std::filesystem::remove(documents);
  // Storing one unrelated setting writes the whole state, so the login and the AtRemind value that
  // failed before reach the file as well.
  EXPECT_TRUE(store().setSoundAlertShow(true));
  store().reloadFromFile();
  EXPECT_EQ(store().currentUid(), "7");
  EXPECT_EQ(store().currentUserValue("token"), "tok");
  EXPECT_EQ(store().currentUserValue("AtRemind"), "1");
}

TEST_F(HVUserDataTest, StoringWhatTheFileHoldsWritesNothingWhileAChangeOrAnEarlierFailureWrites) {
  const auto file = root_.path() / "Documents" / "hvuserInfo.dat";
  // Each write replaces the file by a new one.
  const auto fileId = [&] {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
  };
  ASSERT_TRUE(store().setSex("1", "10", "5", "7"));
  const auto first = fileId();
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(store().setSex("1", "10", "5", "7"));
  EXPECT_EQ(fileId(), first) << "the same figures again";

  EXPECT_TRUE(store().setSex("1", "11", "5", "7"));
  EXPECT_NE(fileId(), first);
  EXPECT_EQ(textOf(hv_getObjectForKey(hv_getObjectForKey(boost::json::value(fileJson()), "7"), "score")), "11");

  const auto documents = root_.path() / "Documents";
  std::filesystem::remove_all(documents);
  std::ofstream(documents) << "not a folder";
  EXPECT_FALSE(store().setSex("1", "12", "5", "7"));
  std::filesystem::remove(documents);
  // The figures equal those in memory, yet the file still holds a score of 11 at most, so
  // comparing with memory alone would wrongly skip this write.
  EXPECT_TRUE(store().setSex("1", "12", "5", "7")) << "what the failed write missed goes out now";
  EXPECT_EQ(textOf(hv_getObjectForKey(hv_getObjectForKey(boost::json::value(fileJson()), "7"), "score")), "12");
}

TEST_F(HVUserDataTest, TwoUsersKeepTheirOwnRecords) {
  store().noNotificationSetUserName("a", "p", "1", std::nullopt, "t1", "s1");
  // Applies to the current user, 1. It must survive the switch to user 2 and the second login of
  // user 1, which replaces only that user's credentials.
  store().setUserLocationShow(false);
  store().noNotificationSetUserName("b", "p", "2", std::nullopt, "t2", "s2");
  store().noNotificationSetUserName("a", "p", "1", std::nullopt, "t3", "s3");
  EXPECT_EQ(store().currentUid(), "1");
  EXPECT_EQ(store().currentUserValue("locationShow"), "0");
  EXPECT_EQ(recordValue("2", "token"), "t2");
  store().reloadFromFile();
  EXPECT_EQ(recordValue("1", "token"), "t3");
  EXPECT_EQ(recordValue("2", "userName"), "b");
}

TEST_F(HVUserDataTest, RefreshesThatFailKeepSettingsAndBoardOptionsAskForOne) {
  // Without settings there is no answer, but each of the two lookups asks for a refresh, hence two
  // fetches.
  EXPECT_FALSE(store().getTopicPropertyWith("7", false));
  EXPECT_FALSE(store().getTopicPropertyWith("7", false));
  ASSERT_TRUE(settle());
  EXPECT_EQ(fetches_, 2);
  EXPECT_TRUE(store().userSettings().plugcheckQQ());
  EXPECT_EQ(recordValue("-1", "userSetting"), R"({"plugin":{"qqconnect":"1"}})");

  // Changed only after settle, when no fetch can be reading it.
  reply_.reset();
  store().loadData();
  ASSERT_TRUE(settle());
  EXPECT_EQ(fetches_, 3);
  EXPECT_TRUE(store().userSettings().plugcheckQQ());
}

TEST_F(HVUserDataTest, BrokenSessionFilesStartLoggedOutWithDefaults) {
  store().noNotificationSetUserName("u", "p", "7", std::nullopt, "tok", "sec");
  const std::string whole = *fileText();
  for (const std::string& broken : {std::string(), std::string("[1,2]"), std::string("not json \xff"),
                                    whole.substr(0, whole.size() / 2), std::string(R"({"currentUid":{"x":1}})"),
                                    std::string(R"({"currentUid":"7","7":"not a record"})")}) {
    writeFile(broken);
    store().reloadFromFile();
    // Only the last text has a usable currentUid. It keeps uid 7, but its record is no object, so
    // token and settings are still absent.
    EXPECT_EQ(store().currentUid(), broken.starts_with("{\"currentUid\":\"7\"") ? "7" : "-1") << broken;
    EXPECT_FALSE(store().currentUserValue("token")) << broken;
    EXPECT_FALSE(store().userSettings().hasSettings()) << broken;
    EXPECT_TRUE(store().userSettings().allowRegister()) << broken;
  }
}

TEST_F(HVUserDataTest, SecretsThatNoLongerOpenReadAsNeverStored) {
  store().noNotificationSetUserName("u", "p", "7", std::nullopt, "tok", "sec");
  HVSecretStore::instance().remove("session.key");
  // The reload is needed because memory still holds the opened values; only reading the file again
  // meets the missing key.
  store().reloadFromFile();
  EXPECT_EQ(store().currentUid(), "7");
  EXPECT_EQ(store().currentUserValue("userName"), "u");
  EXPECT_FALSE(store().currentUserValue("token"));
  EXPECT_FALSE(store().currentUserValue("passWord"));
}

// Stores logins without end; says so on the given pipe once a few are on disk.
TEST(DISABLED_HelperProcess, SessionWriter) {
  const auto root = hvtest::helperSetting("HV_HELPER_ROOT");
  // Without the root setting, the test was not started as a helper and must not enter the endless
  // loop below.
  if (root.empty()) GTEST_SKIP();
  HVPaths::setRootForTesting(root);
  HVUserData::sharedInstance().reloadFromFile();
  const int ready = std::stoi(hvtest::helperSetting("HV_HELPER_READY_FD"));
  for (int i = 1;; ++i) {
    HVUserData::sharedInstance().noNotificationSetUserName("u", "p", "7", std::nullopt, "tok-" + std::to_string(i), "sec");
    // Sent after the third store has returned, so "tok-3" is on disk before the other process
    // learns of it.
    if (i == 3) (void)!::write(ready, "x", 1);
  }
}

TEST_F(HVUserDataTest, ASessionWrittenWholeSurvivesACrashInTheMiddleOfTheNextWrite) {
  store().noNotificationSetUserName("u", "p", "7", std::nullopt, "tok-0", "sec");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = hvtest::startHelperProcess(
      "SessionWriter", {{"HV_HELPER_ROOT", root_.path().string()}, {"HV_HELPER_READY_FD", std::to_string(ready[1])}});
  char byte;
  // Blocks until the writer reports, so the kill lands while it is storing one login after
  // another.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(writer, SIGKILL);
  hvtest::waitForProcess(writer);
  ::close(ready[0]);
  ::close(ready[1]);
  const auto documents = root_.path() / "Documents";
  // The first name has the six-character ending of a temporary copy and must be cleared away by
  // the reload; the second does not match and must stay.
  std::ofstream(documents / ".hvuserInfo.dat.Xy12Zw") << "a full sealed copy a killed write left";
  std::ofstream(documents / ".hvuserInfo.dat.keep") << "not a writer's name";

  store().reloadFromFile();
  std::vector<std::string> hidden;
  for (const auto& entry : std::filesystem::directory_iterator(documents)) {
    if (entry.path().filename().string().starts_with(".")) hidden.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(hidden, std::vector<std::string>{".hvuserInfo.dat.keep"});
  EXPECT_EQ(store().currentUid(), "7");
  const auto token = store().currentUserValue("token");
  ASSERT_TRUE(token);
  EXPECT_TRUE(token->starts_with("tok-")) << *token;
  // The number after "tok-" must be at least 3, because that login was complete before the kill. A
  // later one is just as good.
  EXPECT_GE(std::stoi(token->substr(4)), 3);
}

// Reads the store over and over on a queue thread until told to stop.
class ReaderOperation : public HVOperation {
 public:
  explicit ReaderOperation(const std::atomic<bool>& stop) : stop_(stop) {}
  void main() override {
    auto& store = HVUserData::sharedInstance();
    while (!stop_) {
      const auto data = store.data();
      EXPECT_TRUE(data.contains("currentUid"));
      // The token may be absent before the first login, but a present one must be whole.
      if (const auto token = store.currentUserValue("token")) {
        EXPECT_TRUE(token->starts_with("tok")) << *token;
      }
      (void)store.currentUid();
      (void)store.userSettings().allowAt();
    }
  }

 private:
  // Refers to the flag of the test, which must therefore outlive the operation.
  const std::atomic<bool>& stop_;
};

TEST_F(HVUserDataTest, ReadersOnQueueThreadsAlwaysSeeWholeCopies) {
  std::atomic<bool> stop{false};
  for (int r = 0; r < 4; ++r) HVOperationQueue::GlobalQueue().addOperation(std::make_shared<ReaderOperation>(stop));
  for (int i = 0; i < 60; ++i) {
    // The uids go round 0, 1, 2, so the readers meet new records, changed records and switches of
    // the current user.
    const std::string uid = std::to_string(i % 3);
    store().setUserName("u" + uid, "p", uid, std::nullopt, "tok" + std::to_string(i), "sec");
    store().setReferMeStatus(i % 2 == 0);
    mainThread_.runPending();
  }
  // Must come before settle: the readers leave the queue only once they see the flag.
  stop = true;
  ASSERT_TRUE(settle());
}

}  // namespace
}  // namespace hv
