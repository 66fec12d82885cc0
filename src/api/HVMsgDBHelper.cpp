/*
 * Keeps private messages in one SQLite table per member, named after the member's id. Every access
 * goes through the database queue, and methods that take a user id first turn it into a table name
 * and give up if that fails. Own messages are inserted as sending and later updated to sent or
 * failed; fetched ones are inserted in a batch. In a row, source 0 is an own message with status 0
 * sent, 1 sending or 2 failed; source 1 is a received one, where status 1 means unread and 0 read.
 */
#include "api/HVMsgDBHelper.h"

#include "core/HVJson.h"

#include <algorithm>
#include <charconv>

namespace hv {

namespace {

// Both INSERT statements bind by position against this list of ten columns, so a change of order
// here must be made in their VALUES and bound values too.
constexpr const char* kColumns = "(mid, ouid, ouicon, sid, time, content, contenttype, source, status, audioflag)";

// Only an all-digits user id names a table, so the id can never change a statement.
std::optional<std::string> tableOf(const std::string& userId) {
  // "42" gives msg_list_42, while "", "4x2" and a text of 21 digits give nothing. Leading zeros
  // count: "042" names another table than "42".
  if (userId.empty() || userId.size() > 20 || userId.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return HVDatabase::quoteIdentifier("msg_list_" + userId);
}

// Ids and times are numbers in the table; a text that is not one is bound as it stands.
HVSqlValue numberValue(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  std::int64_t number = 0;
  // The whole text must be used up: "120" is bound as the number 120, but "12ab" stops at the "a"
  // and stays text, as does a number too large for 64 bits.
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
  if (error == std::errc() && end == text->data() + text->size()) return number;
  return *text;
}

HVSqlValue numberValue(const std::optional<boost::json::value>& value) {
  return numberValue(value ? textIfPresent(&*value) : std::nullopt);
}

HVSqlValue textValue(const std::optional<boost::json::value>& value) {
  return HVSqlValue(value ? textIfPresent(&*value) : std::nullopt);
}

// A count of 3 gives "?,?,?". A count of 0 gives an empty text, which the callers avoid by
// returning early on an empty list.
std::string placeholders(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += i ? ",?" : "?";
  return text;
}

std::vector<HVSqlValue> numbers(const std::vector<std::string>& ids) {
  std::vector<HVSqlValue> values;
  for (const auto& id : ids) values.push_back(numberValue(std::optional<std::string>(id)));
  return values;
}

}  // namespace

HVMsgDBHelper& HVMsgDBHelper::sharedInstance() {
  static HVMsgDBHelper instance;
  return instance;
}

bool HVMsgDBHelper::createMsgTableWithUserId(const std::string& userId) {
  const auto table = tableOf(userId);
  if (!table) return false;
  bool created = false;
  // The result is read from a captured local right after the call, so inDatabase has to finish the
  // lambda before it returns. The other methods rely on this too.
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    // An existing table also counts as success. No column is unique, so saving a message twice
    // leaves two rows; getCacheMsgIdsWithUserId tells a caller which ids are already stored.
    created = db.executeUpdate("CREATE TABLE IF NOT EXISTS " + *table +
                               "(mid long not null,ouid long,ouicon varchar(1000),sid long,time long,content text,"
                               "contenttype varchar(100),source int,status int,audioflag int)");
  });
  return created;
}

std::map<std::string, std::pair<std::string, std::string>> HVMsgDBHelper::getCacheLatestTimeWithUserId(
    const std::string& userId, const std::vector<std::string>& otherUserIds) {
  std::map<std::string, std::pair<std::string, std::string>> latest;
  const auto table = tableOf(userId);
  if (!table || otherUserIds.empty()) return latest;
  // Per partner: the count of sent and received rows, and the newest received time.
  const std::string sql = "SELECT a.ouid AS ouid, b.time AS time, a.count AS count FROM (SELECT ouid, count(1) AS count FROM " +
                          *table + " WHERE (source = 0 AND status = 0) OR source = 1 GROUP BY ouid) a LEFT JOIN " +
                          "(SELECT ouid, max(time) AS time FROM " + *table +
                          " WHERE source = 1 GROUP BY ouid) b ON a.ouid = b.ouid WHERE a.ouid IN (" +
                          placeholders(otherUserIds.size()) + ")";
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    auto rs = db.executeQuery(sql, numbers(otherUserIds));
    while (rs.next()) {
      // The left join keeps partners who never wrote back: two sent rows and none received give
      // the time "0" and the count "2". A partner with only unsent rows has no entry at all.
      latest[rs.text("ouid").value_or("")] = {rs.text("time").value_or("0"), rs.text("count").value_or("0")};
    }
  });
  return latest;
}

// Own messages that were not sent are listed too, with the id 0 they were inserted with.
std::vector<std::int64_t> HVMsgDBHelper::getCacheMsgIdsWithUserId(const std::string& userId,
                                                                   const std::vector<std::string>& otherUserIds) {
  std::vector<std::int64_t> ids;
  const auto table = tableOf(userId);
  if (!table || otherUserIds.empty()) return ids;
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    auto rs = db.executeQuery("SELECT mid FROM " + *table + " WHERE ouid IN (" + placeholders(otherUserIds.size()) + ")",
                              numbers(otherUserIds));
    while (rs.next()) ids.push_back(rs.int64("mid"));
  });
  return ids;
}

// Partners without unread messages are missing from the map rather than listed with "0".
std::map<std::string, std::string> HVMsgDBHelper::getCacheUserNumberNewMsagWithUserId(const std::string& userId) {
  std::map<std::string, std::string> counts;
  const auto table = tableOf(userId);
  if (!table) return counts;
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    auto rs = db.executeQuery("SELECT ouid, count(1) AS count FROM " + *table +
                              " WHERE status = 1 AND source = 1 GROUP BY ouid");
    while (rs.next()) counts[rs.text("ouid").value_or("")] = rs.text("count").value_or("0");
  });
  return counts;
}

int HVMsgDBHelper::getCacheAllUserNumberNewMsgWithUserId(const std::string& userId) {
  int count = 0;
  const auto table = tableOf(userId);
  if (!table) return count;
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    auto rs = db.executeQuery("SELECT count(1) AS count FROM " + *table + " WHERE status = 1 AND source = 1");
    // A count without GROUP BY yields one row even for an empty table, so no unread messages gives
    // 0.
    if (rs.next()) count = rs.int32("count");
  });
  return count;
}

bool HVMsgDBHelper::readCacheMsgWithUserId(const std::string& userId, const std::string& otherUserId) {
  const auto table = tableOf(userId);
  if (!table) return false;
  bool changed = false;
  const auto partner = numberValue(std::optional<std::string>(otherUserId));
  const bool committed = getDatabaseQueue()->inTransaction([&](HVDatabase& db, bool&) {
    auto unread = db.executeQuery("SELECT 1 FROM " + *table + " WHERE status = 1 AND ouid = ? AND source = 1", {partner});
    // With nothing unread there is no write and the answer is false, so true tells the caller that
    // rows really changed from unread to read.
    if (!unread.next()) return;
    changed = db.executeUpdate("UPDATE " + *table + " SET status = 0 WHERE status = 1 AND ouid = ? AND source = 1",
                               {partner});
  });
  return committed && changed;
}

std::optional<std::vector<HVMsgDBHelper::Row>> HVMsgDBHelper::getCacheMsgArrayWithUserId(
    const std::string& userId, const std::string& otherUserId, const std::optional<std::string>& time,
    bool isHistory) {
  const auto table = tableOf(userId);
  // Nothing means that the user id names no table; a conversation without matching rows gives an
  // empty list.
  if (!table) return std::nullopt;
  const auto partner = numberValue(std::optional<std::string>(otherUserId));
  std::string sql;
  // Values are bound in the order of the question marks; the partner comes first in all three
  // statements.
  std::vector<HVSqlValue> values{partner};
  if (!time) {
    // The inner query picks the newest rows, the outer one puts them back in ascending order. With
    // times 1 to 5 and a page of 3, the inner gives 5, 4, 3 and the result is 3, 4, 5.
    sql = "SELECT * FROM (SELECT * FROM " + *table + " WHERE ouid = ? ORDER BY time DESC LIMIT ?) ORDER BY time";
    values.push_back(kPageSize);
  } else if (isHistory) {
    // The page just before the given time, again oldest first; the strict comparison keeps the row
    // at that time from coming back.
    sql = "SELECT * FROM (SELECT * FROM " + *table +
          " WHERE ouid = ? AND time < ? ORDER BY time DESC LIMIT ?) ORDER BY time";
    values.push_back(numberValue(time));
    values.push_back(kPageSize);
  } else {
    // Everything newer than the given time, without a page limit, so a caller catching up gets no
    // gap.
    sql = "SELECT * FROM " + *table + " WHERE ouid = ? AND time > ? ORDER BY time";
    values.push_back(numberValue(time));
  }
  std::vector<Row> rows;
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    auto rs = db.executeQuery(sql, values);
    while (rs.next()) {
      Row row;
      for (const auto& [column, value] : convertDictionaryWithRs(rs)) row[std::string(column)] = textOf(&value);
      rows.push_back(std::move(row));
    }
  });
  return rows;
}

bool HVMsgDBHelper::saveMsgArrayWithUserId(const std::string& userId, const HVMsgListModel& msgListModel,
                                           bool isReaded) {
  const auto table = tableOf(userId);
  if (!table) return false;
  // Also true for a list without conversations, so a reply with nothing new succeeds without
  // opening a transaction.
  const bool empty = std::all_of(msgListModel.pmList.begin(), msgListModel.pmList.end(),
                                 [](const auto& pm) { return pm->msgList.empty(); });
  if (empty) return true;
  const std::string sql = "INSERT INTO " + *table + kColumns + " VALUES (?,?,?,?,?,?,?,?,?,1)";
  // Committed means stored: a busy file or a failed insert rolls the whole batch back.
  return getDatabaseQueue()->inTransaction([&](HVDatabase& db, bool& rollback) {
    for (const auto& pm : msgListModel.pmList) {
      for (const auto& msg : pm->msgList) {
        const auto mid = numberValue(msg->pmid);
        // The mid column is NOT NULL, so a message without an id is stored with 0. With isReaded
        // the status becomes 0 whatever the message says, which keeps it out of the unread counts.
        rollback = !db.executeUpdate(sql, {std::holds_alternative<std::nullptr_t>(mid.storage()) ? HVSqlValue(0) : mid,
                                           numberValue(std::optional<std::string>(pm->fromUid)), textValue(msg->avatar),
                                           numberValue(pm->plid), numberValue(msg->time), textValue(msg->content),
                                           textValue(msg->type), msg->source, isReaded ? 0 : msg->status});
        if (rollback) return;
      }
    }
  });
}

bool HVMsgDBHelper::saveMsgWithUserId(const std::string& userId,
                                      const std::vector<std::shared_ptr<HVMsgModel>>& msgArray) {
  const auto table = tableOf(userId);
  if (!table) return false;
  if (msgArray.empty()) return true;
  // The fixed values mark an own message being sent: mid 0 as there is no server id yet, source 0,
  // status 1. The sender field fills ouid, the column other methods match against the partner, so
  // it must hold the partner's id here.
  const std::string sql = "INSERT INTO " + *table + kColumns + " VALUES (0,?,?,?,?,?,?,0,1,1)";
  return getDatabaseQueue()->inTransaction([&](HVDatabase& db, bool& rollback) {
    for (const auto& msg : msgArray) {
      rollback = !db.executeUpdate(sql, {numberValue(std::optional<std::string>(msg->fromUid)), textValue(msg->avatar),
                                         numberValue(msg->plid), numberValue(msg->time), textValue(msg->content),
                                         textValue(msg->type)});
      if (rollback) return;
    }
  });
}

bool HVMsgDBHelper::updateMsgWithUserId(const std::string& userId, const HVMsgModel& msgModel) {
  const auto table = tableOf(userId);
  if (!table || !msgModel.tempTimeId) return false;
  bool updated = false;
  // Only an own message not sent (sending or failed) carries the temporary time. Only a sent one has its
  // server id: a failed one carries the conversation's last id, which would make its row look sent to the
  // next resend.
  const HVSqlValue mid = msgModel.status == 0 ? numberValue(msgModel.pmid) : HVSqlValue(nullptr);
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    // The row is found by its temporary time, which this statement replaces with the final one. A
    // null mid or sid keeps the stored value through coalesce: a message that failed with status 2
    // keeps its old mid, while one sent with id 57 gets mid 57. Once the status is 0 the row no
    // longer matches.
    updated = db.executeUpdate("UPDATE " + *table +
                                   " SET content = ?, time = ?, mid = coalesce(?, mid), sid = coalesce(?, sid), status = ? "
                                   "WHERE time = ? AND source = 0 AND status <> 0",
                               {textValue(msgModel.content), numberValue(msgModel.time), mid,
                                numberValue(msgModel.plid), msgModel.status, numberValue(msgModel.tempTimeId)});
  });
  return updated;
}

// Pairs a message fetched from the server with an own row marked as failed though it did arrive.
// The row takes over the server's id and time and counts as sent, and the caller gets the time the
// row had before.
std::optional<std::string> HVMsgDBHelper::claimFailedMsgWithUserId(const std::string& userId,
                                                                   const std::string& otherUserId,
                                                                   const HVMsgModel& fetched) {
  const auto table = tableOf(userId);
  if (!table || !fetched.pmid || !fetched.time) return std::nullopt;
  std::optional<std::string> claimed;
  const bool committed = getDatabaseQueue()->inTransaction([&](HVDatabase& db, bool& rollback) {
    {
      // Of several failed rows with the same type and text the oldest is taken, so each call
      // claims one. The inner block destroys the result set before the update runs.
      auto rs = db.executeQuery("SELECT time FROM " + *table +
                                    " WHERE ouid = ? AND source = 0 AND status = 2 AND contenttype = ? AND content = ? "
                                    "ORDER BY time LIMIT 1",
                                {numberValue(std::optional<std::string>(otherUserId)), textValue(fetched.type),
                                 textValue(fetched.content)});
      // No match is no error: the transaction ends without a write and claimed stays empty.
      if (!rs.next()) return;
      claimed = rs.text("time");
    }
    rollback = !claimed || !db.executeUpdate("UPDATE " + *table +
                                                 " SET mid = ?, time = ?, sid = coalesce(?, sid), status = 0 "
                                                 "WHERE time = ? AND source = 0 AND status = 2",
                                             {numberValue(fetched.pmid), numberValue(fetched.time),
                                              numberValue(fetched.plid), numberValue(claimed)});
  });
  // A claim that was not committed is reported as none, since the row is still marked as failed.
  return committed ? claimed : std::nullopt;
}

bool HVMsgDBHelper::failSendingMsgWithUserId(const std::string& userId) {
  const auto table = tableOf(userId);
  if (!table) return false;
  bool updated = false;
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    // Moves rows left as sending to failed, the only state claimFailedMsgWithUserId looks at. A
    // send that still succeeds afterwards is not lost, because updateMsgWithUserId accepts both
    // states.
    updated = db.executeUpdate("UPDATE " + *table + " SET status = 2 WHERE source = 0 AND status = 1");
  });
  return updated;
}

bool HVMsgDBHelper::deleteAllMsgWithUserId(const std::string& userId, const std::string& otherUserId) {
  const auto table = tableOf(userId);
  if (!table) return false;
  bool deleted = false;
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    // Removes both directions of the conversation, unsent messages included; the table itself
    // stays.
    deleted = db.executeUpdate("DELETE FROM " + *table + " WHERE ouid = ?",
                               {numberValue(std::optional<std::string>(otherUserId))});
  });
  return deleted;
}

// Goes through the tables of all members, not just the current one, and returns the content of
// each audio message still sending or failed.
std::vector<std::string> HVMsgDBHelper::getUnsentAudioFiles() {
  std::vector<std::string> files;
  getDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    std::vector<std::string> tables;
    auto names = db.executeQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'msg_list_%'");
    while (names.next()) tables.push_back(names.text("name").value_or(""));
    for (const auto& name : tables) {
      // The id is cut from the table name and checked again, so a table whose name does not end in
      // a valid id is skipped.
      const auto table = tableOf(name.substr(std::string_view("msg_list_").size()));
      if (!table) continue;
      auto rs = db.executeQuery("SELECT content FROM " + *table +
                                " WHERE source = 0 AND status != 0 AND contenttype = 'audio'");
      while (rs.next()) {
        if (auto content = rs.text("content")) files.push_back(std::move(*content));
      }
    }
  });
  return files;
}

}  // namespace hv
