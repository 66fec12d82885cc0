/*
 * Exercises the local message table: saving fetched and outgoing messages, paging, unread counts,
 * updating a sent message, and deleting a conversation. The fixture points the storage root at a
 * temporary directory and creates the table for user 9; tests then build models with fetched or
 * outgoing, save them and read rows back as text. In a row, source 1 is a received message and 0
 * an own one. Saving, marking as read and updating report success as a bool, so a refused write
 * shows without reading the table.
 */
#include "api/HVMsgDBHelper.h"
#include "core/HVDatabase.h"
#include "core/HVPaths.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <tuple>

namespace {

using hv::HVMsgDBHelper;
using Message = std::tuple<std::int64_t, int, int>;  // time, source, status

class HVMsgDBHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root has to move before the first use of the database, or the table would be created
    // outside the temporary directory.
    hv::HVPaths::setRootForTesting(temp_.path());
    ASSERT_TRUE(db().createMsgTableWithUserId(kMe));
  }
  // TearDown runs before temp_ is destroyed, so the root stops pointing at the directory before
  // that goes away.
  void TearDown() override { hv::HVPaths::setRootForTesting(std::nullopt); }

  static HVMsgDBHelper& db() { return HVMsgDBHelper::sharedInstance(); }

  // One fetched conversation with `partner`.
  static hv::HVMsgListModel fetched(const std::string& partner, const std::vector<Message>& messages) {
    auto pm = std::make_shared<hv::HVPmModel>();
    pm->fromUid = partner;
    pm->plid = boost::json::value(7);
    for (const auto& [time, source, status] : messages) {
      auto msg = std::make_shared<hv::HVMsgModel>();
      // The id is the time plus 1000, so time 100 gets id 1100 and a mix-up of the two columns
      // would show.
      msg->pmid = boost::json::value(time + 1000);
      msg->time = boost::json::value(std::to_string(time));
      msg->content = boost::json::value(std::string("m").append(std::to_string(time)));
      msg->type = boost::json::value("text");
      msg->source = source;
      msg->status = status;
      pm->msgList.push_back(msg);
    }
    hv::HVMsgListModel model;
    model.pmList.push_back(pm);
    return model;
  }

  // Source and status keep the model's defaults and no server id is set, as for a message that has
  // not reached the site yet.
  static std::shared_ptr<hv::HVMsgModel> outgoing(const std::string& partner, const std::string& time) {
    auto msg = std::make_shared<hv::HVMsgModel>();
    msg->fromUid = partner;
    msg->time = boost::json::value(time);
    msg->content = boost::json::value("hi");
    msg->type = boost::json::value("text");
    return msg;
  }

  static std::vector<std::string> times(const std::optional<std::vector<HVMsgDBHelper::Row>>& rows) {
    std::vector<std::string> result;
    // value() throws when the query gave no result, so a failed read cannot pass for an empty
    // page.
    for (const auto& row : rows.value()) result.push_back(row.at("time"));
    return result;
  }

  static constexpr const char* kMe = "9";
  hvtest::TempDir temp_;
};

// The user id becomes part of a table name, and SQL cannot bind a name as a parameter, so the id
// itself has to be checked before any statement is built.
TEST_F(HVMsgDBHelperTest, TableNamesComeOnlyFromDigits) {
  EXPECT_TRUE(db().createMsgTableWithUserId(kMe));  // a second time keeps the table
  // The full-width digits look like 12 but are not ASCII, and thirty ones are refused although
  // each is an ordinary digit.
  const std::vector<std::string> badIds{"", "-1", "1 OR 1=1", "9; DROP TABLE x", "１２", "9\"x", std::string(30, '1')};
  for (const auto& bad : badIds) {
    EXPECT_FALSE(db().createMsgTableWithUserId(bad)) << bad;
    EXPECT_FALSE(db().saveMsgArrayWithUserId(bad, fetched("12", {{1, 1, 1}}), false)) << bad;
    // A refused id gives no result at all, unlike an unknown partner, who gets an empty list.
    EXPECT_EQ(db().getCacheMsgArrayWithUserId(bad, "12", std::nullopt, false), std::nullopt) << bad;
    EXPECT_TRUE(db().getCacheUserNumberNewMsagWithUserId(bad).empty()) << bad;
  }
}

TEST_F(HVMsgDBHelperTest, LatestTimesCountSentAndReceivedRows) {
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("12", {{100, 1, 1}, {200, 1, 1}, {150, 0, 0}}), false));
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("34", {{50, 0, 0}}), false));
  ASSERT_TRUE(db().saveMsgWithUserId(kMe, {outgoing("34", "999")}));  // still sending: not counted

  const auto latest = db().getCacheLatestTimeWithUserId(kMe, {"12", "34", "56"});
  ASSERT_EQ(latest.size(), 2u);
  // The pair is the newest received time and the number of rows. Partner 12 has 200 and 3 rows;
  // partner 34 has just an own message at 50, so the time is "0" and the count 1. Partner 56 has
  // no rows and no entry.
  EXPECT_EQ(latest.at("12"), std::make_pair(std::string("200"), std::string("3")));
  EXPECT_EQ(latest.at("34"), std::make_pair(std::string("0"), std::string("1")));
  EXPECT_TRUE(db().getCacheLatestTimeWithUserId(kMe, {}).empty());
  // Unlike the count above, this one includes the message still being sent: the rows at 50 and 999
  // make 2.
  EXPECT_EQ(db().getCacheMsgIdsWithUserId(kMe, {"34"}).size(), 2u);
}

TEST_F(HVMsgDBHelperTest, UnreadCountsFollowTheReadFlag) {
  // The last argument says whether the rows are saved as already read. The own message at 3 is
  // never unread, so partner 12 gets 2 and not 3.
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("12", {{1, 1, 1}, {2, 1, 1}, {3, 0, 0}}), false));
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("34", {{4, 1, 1}}), true));
  // Partner 34 has nothing unread and is left out of the map instead of being listed with 0.
  EXPECT_EQ(db().getCacheUserNumberNewMsagWithUserId(kMe), (std::map<std::string, std::string>{{"12", "2"}}));
  EXPECT_EQ(db().getCacheAllUserNumberNewMsgWithUserId(kMe), 2);
  // Marking as read reports false when no row changes, as here, where the rows of 34 were saved as
  // read.
  EXPECT_FALSE(db().readCacheMsgWithUserId(kMe, "34"));
  EXPECT_TRUE(db().readCacheMsgWithUserId(kMe, "12"));
  EXPECT_EQ(db().getCacheAllUserNumberNewMsgWithUserId(kMe), 0);
}

TEST_F(HVMsgDBHelperTest, PagesComeOldestFirst) {
  std::vector<Message> rows;
  for (int i = 1; i <= 25; ++i) rows.emplace_back(i, 1, 0);
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("12", rows), true));
  // Without a time the newest 20 of the 25 rows are taken and then given in ascending order, so
  // the page runs from 6 to 25.
  const auto newest = times(db().getCacheMsgArrayWithUserId(kMe, "12", std::nullopt, false));
  ASSERT_EQ(newest.size(), 20u);
  EXPECT_EQ(newest.front(), "6");
  EXPECT_EQ(newest.back(), "25");
  // With a time, true asks for older rows and false for newer ones. The row at that time is not
  // repeated: before 6 come 1 to 5, after 23 come 24 and 25.
  EXPECT_EQ(times(db().getCacheMsgArrayWithUserId(kMe, "12", "6", true)),
            (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(times(db().getCacheMsgArrayWithUserId(kMe, "12", "23", false)), (std::vector<std::string>{"24", "25"}));
  EXPECT_TRUE(db().getCacheMsgArrayWithUserId(kMe, "77", std::nullopt, false)->empty());
}

TEST_F(HVMsgDBHelperTest, HostileTextsAreStoredAsWritten) {
  const std::string texts[] = {"it's", "a'); DROP TABLE msg_list_9; --", "100% & \"quotes\" 😀",
                               std::string(100000, 'x')};
  auto model = fetched("12", {});
  std::int64_t time = 1;
  for (const auto& text : texts) {
    auto msg = std::make_shared<hv::HVMsgModel>();
    msg->pmid = boost::json::value(time);
    // The id above used the same number before this increment. Rising times matter because rows
    // come back oldest first, which lets rows[i] be compared with texts[i].
    msg->time = boost::json::value(time++);
    msg->content = boost::json::value(text);
    msg->type = boost::json::value("text");
    msg->avatar = boost::json::value("http://a/'b'.png");
    model.pmList.front()->msgList.push_back(msg);
  }
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, model, false));
  const auto rows = db().getCacheMsgArrayWithUserId(kMe, "12", std::nullopt, false).value();
  ASSERT_EQ(rows.size(), std::size(texts));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].at("content"), texts[i]);
  EXPECT_EQ(rows[0].at("ouicon"), "http://a/'b'.png");
}

TEST_F(HVMsgDBHelperTest, OwnMessageMovesFromSendingToSentOrFailed) {
  ASSERT_TRUE(db().saveMsgWithUserId(kMe, {outgoing("12", "5000"), outgoing("12", "5001")}));
  // A received message that happens to carry the same time is never touched.
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("12", {{5000, 1, 1}}), false));

  hv::HVMsgModel sent = *outgoing("12", "6000");
  // tempTimeId finds the row by the time it was saved with, 5000, while time carries the new value
  // 6000. The row therefore sorts after the failed one at 5001 and is expected last.
  sent.tempTimeId = "5000";
  sent.pmid = boost::json::value(77);
  sent.plid = boost::json::value(3);
  EXPECT_TRUE(db().updateMsgWithUserId(kMe, sent));
  hv::HVMsgModel failed = *outgoing("12", "5001");
  failed.tempTimeId = "5001";
  failed.status = 2;
  EXPECT_TRUE(db().updateMsgWithUserId(kMe, failed));
  // Without tempTimeId there is nothing to find the row by, so the update must report failure.
  failed.tempTimeId.reset();
  EXPECT_FALSE(db().updateMsgWithUserId(kMe, failed));

  const auto rows = db().getCacheMsgArrayWithUserId(kMe, "12", std::nullopt, false).value();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("source"), "1");  // the received one at 5000 kept its id and state
  // The id is 5000 plus 1000 from fetched; 77 here would mean the update had hit the received row
  // as well.
  EXPECT_EQ(rows[0].at("mid"), "6000");
  EXPECT_EQ(rows[0].at("status"), "1");
  EXPECT_EQ(rows[1].at("mid"), "0");  // failed without a server id: 0 kept
  EXPECT_EQ(rows[1].at("status"), "2");
  EXPECT_EQ(rows[2].at("mid"), "77");
  EXPECT_EQ(rows[2].at("sid"), "3");
  EXPECT_EQ(rows[2].at("status"), "0");
}

// A chat stamps what it sends with the conversation's last message id; a failure keeps the row's own id, so
// every later outcome of the same message still lands in its row, and only a sent one is marked sent.
TEST_F(HVMsgDBHelperTest, AFailedMessageStampedWithTheLastIdTakesEveryLaterOutcome) {
  ASSERT_TRUE(db().saveMsgWithUserId(kMe, {outgoing("12", "5000")}));
  hv::HVMsgModel msg = *outgoing("12", "5000");
  msg.tempTimeId = "5000";
  msg.pmid = boost::json::value(41);  // the conversation's last message
  // Two failures and then a success go to the same row. A failure must store neither the id 41 nor
  // a new time, or the next update by tempTimeId 5000 would miss; the success then stores 88 and
  // 9000.
  for (const int status : {2, 2, 0}) {
    SCOPED_TRACE(status);
    msg.status = status;
    if (status == 0) {
      msg.pmid = boost::json::value(88);
      msg.time = boost::json::value("9000");
    }
    EXPECT_TRUE(db().updateMsgWithUserId(kMe, msg));
    const auto rows = db().getCacheMsgArrayWithUserId(kMe, "12", std::nullopt, false).value();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("status"), std::to_string(status));
    EXPECT_EQ(rows[0].at("mid"), status == 0 ? "88" : "0");
  }
}

TEST_F(HVMsgDBHelperTest, DeletingAConversationRemovesBothDirections) {
  // One received and one own message are saved, so a delete that matched a single direction would
  // leave a row behind.
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("12", {{1, 1, 1}, {2, 0, 0}}), false));
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("34", {{3, 1, 1}}), false));
  EXPECT_TRUE(db().deleteAllMsgWithUserId(kMe, "12"));
  EXPECT_TRUE(db().getCacheMsgArrayWithUserId(kMe, "12", std::nullopt, false)->empty());
  EXPECT_EQ(db().getCacheMsgArrayWithUserId(kMe, "34", std::nullopt, false)->size(), 1u);
}

TEST_F(HVMsgDBHelperTest, TheDatabaseIsPrivateToTheUserLikeEveryOtherStore) {
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("12", {{1, 1, 1}}), false));
  const auto mode = [](const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits,
    // so the comparison is exact.
    return info.st_mode & 07777;
  };
  const auto file = hv::HVBaseDBHelper::databasePath().value();
  EXPECT_EQ(mode(file), 0600u);
  EXPECT_EQ(mode(file.parent_path()), 0700u);
  EXPECT_EQ(mode(temp_.path() / "Library"), 0700u);
}

TEST_F(HVMsgDBHelperTest, ABusyDatabaseStoresNothingAndSaysSo) {
  ASSERT_TRUE(db().saveMsgArrayWithUserId(kMe, fetched("12", {{1, 1, 1}}), false));
  // Refused writes give up after 50 ms instead of the usual wait. The setting is shared, so it is
  // put back below.
  hv::HVDatabase::setBusyTimeoutForTesting(50);
  hv::HVDatabase other(hv::HVBaseDBHelper::databasePath());
  // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first write
  // and block nobody.
  ASSERT_TRUE(other.executeUpdate("BEGIN IMMEDIATE"));  // another connection holds the write lock
  hvtest::LogLines log;

  EXPECT_FALSE(db().saveMsgArrayWithUserId(kMe, fetched("12", {{2, 1, 1}}), false));
  EXPECT_FALSE(db().saveMsgWithUserId(kMe, {outgoing("12", "5000")}));
  EXPECT_FALSE(db().readCacheMsgWithUserId(kMe, "12"));
  // One line for each of the three refused writes above.
  EXPECT_EQ(log.count("nothing stored: database is locked"), 3u);
  EXPECT_TRUE(db().saveMsgWithUserId(kMe, {}));  // nothing to store needs no lock

  ASSERT_TRUE(other.executeUpdate("COMMIT"));
  hv::HVDatabase::setBusyTimeoutForTesting(std::nullopt);
  // With the lock gone, the first message alone is stored, and the unread count of 1 below shows
  // that the refused marking as read changed nothing either.
  EXPECT_EQ(times(db().getCacheMsgArrayWithUserId(kMe, "12", std::nullopt, false)), std::vector<std::string>{"1"});
  EXPECT_EQ(db().getCacheAllUserNumberNewMsgWithUserId(kMe), 1);
}

}  // namespace
