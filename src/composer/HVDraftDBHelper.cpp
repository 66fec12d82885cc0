/*
 * Keeps members' drafts as rows of one SQLite table, reached through the shared database queue. A
 * draft is never updated with new content: storing deletes the rows it replaces and inserts a
 * fresh one in a single transaction, so the draft's id changes with each store and callers go on
 * with the returned one. A row being sent carries this run's mark, which shields it from the
 * deletes that use kSettled until settleDraft clears it. Lists show the current member's rows
 * only.
 */
#include "composer/HVDraftDBHelper.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "core/HVUserData.h"

namespace hv {

namespace {

// The insert in store() gives its values by position, so the column order here and there must
// agree. An existing table is left as it is, so a column added here would not reach it.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS hvDraft_box_list(draftId INTEGER PRIMARY KEY AUTOINCREMENT,draftTime text,"
    "newDraft bool,topId text,typeId text,classified text,boardId text,title text,content text,longitude text,"
    "latitude text,location text,aid text,isHiddent text,isAnonymous text,isOnlyAuthor text,act text,tid text,"
    "replyId text,isQuote text,r text,sendType INTEGER,mp3File text,isShowTopicTitle bool,extend1 text,"
    "extend2 text,extend3 text,extend4 text,extend5 text,extend6 text,extend7 text)";

// The spare columns: extend1 holds whose draft a row is, extend2 a poll's options as JSON, extend3 the board's name,
// extend4 the run whose send it is on its way with. A run's mark is its own, so what a run ended mid-send left
// behind reads as a plain draft at the next start.
std::string currentMember() { return HVUserData::sharedInstance().currentUid(); }

// Seconds since 1970 with six decimals, such as "1700000000.250000". The column is text and sorts
// as text, which follows time as long as the whole seconds have the same number of digits.
std::string now() {
  const auto seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  char text[32];
  std::snprintf(text, sizeof text, "%f", seconds);
  return text;
}

// Made on first use and then the same until the process ends, so the marks written and those
// compared with agree.
const std::string& runMark() {
  static const std::string mark = [] {
    std::random_device entropy;
    return "sending " + std::to_string(entropy()) + "-" + std::to_string(entropy());
  }();
  return mark;
}

// Needs runMark() bound as the statement's last value. The NULL test is required because in SQL
// NULL != ? is not true, and plain drafts have NULL here.
constexpr const char* kSettled = "(extend4 IS NULL OR extend4 != ?)";

struct Store {
  std::vector<int> replaced;
  bool replacesTopicsReply = false;
  bool onItsWay = false;
};

// One transaction: the rows it replaces go (those on their way stay), then the draft's row comes.
std::optional<int> store(const HVPublishDraftModel& d, const Store& how) {
  // Without the table nothing is stored and the caller gets no id.
  if (!HVDraftDBHelper::creatDraftBox()) return std::nullopt;
  const auto member = d.member.value_or(currentMember());
  std::optional<int> stored;
  const bool done = HVBaseDBHelper::helperGetDatabaseQueue()->inTransaction([&](HVDatabase& db, bool& rollback) {
    bool ok = true;
    // Id 0 stands for a draft that has no row yet. After a failed delete the rest is skipped and
    // the rollback brings back the rows already removed.
    for (const int id : how.replaced) {
      if (ok && id != 0)
        ok = db.executeUpdate(std::string("DELETE FROM hvDraft_box_list WHERE draftId = ? AND ") + kSettled,
                              {id, runMark()});
    }
    // Keeps one settled reply draft for each topic and member: a reply to topic 42 replaces that
    // member's earlier one even when its id differs.
    if (ok && how.replacesTopicsReply && d.act == "reply" && d.tid) {
      ok = db.executeUpdate(
          std::string("DELETE FROM hvDraft_box_list WHERE act = 'reply' AND tid = ? AND extend1 = ? AND ") + kSettled,
          {*d.tid, member, runMark()});
    }
    const HVSqlValue mark = how.onItsWay ? HVSqlValue(runMark()) : HVSqlValue(nullptr);
    // The first NULL lets SQLite choose the id, the 27 bound values fill draftTime to extend4, and
    // the last three NULLs are extend5 to extend7.
    ok = ok && db.executeUpdate(
                   "INSERT INTO hvDraft_box_list VALUES(NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                   "NULL,NULL,NULL)",
                   {now(), d.newDraft ? 1 : 0, d.topId, d.typeId, d.classified, d.boardId, d.title, d.content,
                    d.longitude, d.latitude, d.location, d.aid, d.isHiddent, d.isAnonymous, d.isOnlyAuthor, d.act,
                    d.tid, d.replyId, d.isQuote, d.r, d.sendType, d.mp3File, d.isShowTopicTitle ? 1 : 0, member,
                    d.poll, d.boardName, mark});
    if (ok) stored = static_cast<int>(db.lastInsertRowId());
    rollback = !ok;
  });
  // An id taken inside the transaction counts only if the transaction itself succeeded.
  return done ? stored : std::nullopt;
}

// Reads the row the result set stands on, by column name.
HVPublishDraftModel modelOf(const HVResultSet& rs) {
  HVPublishDraftModel d;
  d.draftId = rs.int32("draftId");
  d.draftTime = rs.text("draftTime").value_or("");
  d.newDraft = rs.boolean("newDraft");
  d.sendType = rs.int32("sendType");
  d.isShowTopicTitle = rs.boolean("isShowTopicTitle");
  d.topId = rs.text("topId");
  d.typeId = rs.text("typeId");
  d.classified = rs.text("classified");
  d.boardId = rs.text("boardId");
  d.title = rs.text("title");
  d.content = rs.text("content");
  d.longitude = rs.text("longitude");
  d.latitude = rs.text("latitude");
  d.location = rs.text("location");
  d.aid = rs.text("aid");
  d.isHiddent = rs.text("isHiddent");
  d.isAnonymous = rs.text("isAnonymous");
  d.isOnlyAuthor = rs.text("isOnlyAuthor");
  d.act = rs.text("act");
  d.tid = rs.text("tid");
  d.replyId = rs.text("replyId");
  d.isQuote = rs.text("isQuote");
  d.r = rs.text("r");
  d.mp3File = rs.text("mp3File");
  d.member = rs.text("extend1");
  d.poll = rs.text("extend2");
  d.boardName = rs.text("extend3");
  // A NULL or another run's mark gives false.
  d.sending = rs.text("extend4") == runMark();
  return d;
}

}  // namespace

bool HVDraftDBHelper::creatDraftBox() {
  bool made = false;
  HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([&](HVDatabase& db) { made = db.executeUpdate(kCreate); });
  return made;
}

// With isNewDraft only rows still flagged new come, in no set order; without it the flagged and
// unflagged ones both come.
std::vector<HVPublishDraftModel> HVDraftDBHelper::selectDraftBoxListWith(const std::string& act, bool isNewDraft) {
  std::vector<HVPublishDraftModel> drafts;
  if (!creatDraftBox()) return drafts;
  // Newest first by the row's own order too: two saves in one microsecond still list the later first.
  const char* sql = isNewDraft
                        ? "SELECT * FROM hvDraft_box_list WHERE act = ? AND extend1 = ? AND newDraft = 1"
                        : "SELECT * FROM hvDraft_box_list WHERE act = ? AND extend1 = ? "
                          "ORDER BY draftTime DESC, draftId DESC";
  HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    auto rs = db.executeQuery(sql, {act, currentMember()});
    while (rs.next()) drafts.push_back(modelOf(rs));
  });
  return drafts;
}

std::vector<HVPublishDraftModel> HVDraftDBHelper::getDraftBoxList() { return selectDraftBoxListWith("new", false); }

std::vector<HVPublishDraftModel> HVDraftDBHelper::getNewDraftBoxList() { return selectDraftBoxListWith("new", true); }

std::vector<HVPublishDraftModel> HVDraftDBHelper::getDraftBoxListWithActTypeReply() {
  return selectDraftBoxListWith("reply", false);
}

// Takes the new flag off the current member's drafts; they stay in the full list.
bool HVDraftDBHelper::updateDraftListNewdraftType() {
  return HVBaseDBHelper::helperGetDatabaseQueue()->inTransaction([](HVDatabase& db, bool& rollback) {
    rollback = !db.executeUpdate("UPDATE hvDraft_box_list SET newDraft = 0 WHERE newDraft = 1 AND extend1 = ?",
                                 {currentMember()});
  });
}

bool HVDraftDBHelper::saveDraftBoxWith(const HVPublishDraftModel& d) { return storeDraft(d).has_value(); }

// If draft 7 is on its way, its row stays and this save becomes a second row beside it.
std::optional<int> HVDraftDBHelper::storeDraft(const HVPublishDraftModel& d) {
  return store(d, {{d.draftId}, true, false});
}

// Replaces the draft's own row with a marked one, but leaves other reply drafts to the same topic
// alone.
std::optional<int> HVDraftDBHelper::storeSending(const HVPublishDraftModel& d) {
  return store(d, {{d.draftId}, false, true});
}

std::optional<int> HVDraftDBHelper::storeDraftReplacing(const HVPublishDraftModel& d, const std::vector<int>& replaced) {
  return store(d, {replaced, false, false});
}

// Ends the sending state and keeps the row as a plain draft, which the guarded deletes can then
// remove.
bool HVDraftDBHelper::settleDraft(int draftId, bool newDraft) {
  bool found = false;
  HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    // An update that matches no row still succeeds, so the change count tells whether the draft
    // exists. It is read in the same block, before another statement can alter it.
    found = db.executeUpdate("UPDATE hvDraft_box_list SET newDraft = ?, extend4 = NULL WHERE draftId = ?",
                             {newDraft ? 1 : 0, draftId}) &&
            db.changes() > 0;
  });
  return found;
}

// Has no kSettled guard, so it also removes a row on its way. True means the statement ran, even
// if no row had the id.
bool HVDraftDBHelper::deleteDraftWithDraftID(int draftId) {
  bool done = false;
  HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    done = db.executeUpdate("DELETE FROM hvDraft_box_list WHERE draftId = ?", {draftId});
  });
  return done;
}

// All or nothing on failure; a row on its way is passed over and does not count as one.
bool HVDraftDBHelper::deleteDrafts(const std::vector<int>& draftIds) {
  return HVBaseDBHelper::helperGetDatabaseQueue()->inTransaction([&](HVDatabase& db, bool& rollback) {
    for (const int id : draftIds) {
      if (!db.executeUpdate(std::string("DELETE FROM hvDraft_box_list WHERE draftId = ? AND ") + kSettled,
                            {id, runMark()})) {
        rollback = true;
        return;
      }
    }
  });
}

// Without a member the current one's reply drafts are meant.
bool HVDraftDBHelper::deleteDraftWithTopicID(const std::string& topicId, const std::optional<std::string>& member) {
  bool done = false;
  HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    done = db.executeUpdate(
        std::string("DELETE FROM hvDraft_box_list WHERE act = 'reply' AND tid = ? AND extend1 = ? AND ") + kSettled,
        {topicId, member.value_or(currentMember()), runMark()});
  });
  return done;
}

// Covers every member's rows, including those on their way, unlike the lists above. A path used by
// two drafts comes twice.
std::vector<std::string> HVDraftDBHelper::getDraftMp3Files() {
  std::vector<std::string> files;
  if (!creatDraftBox()) return files;
  HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([&](HVDatabase& db) {
    auto rs = db.executeQuery("SELECT mp3File FROM hvDraft_box_list WHERE mp3File IS NOT NULL AND mp3File != ''");
    while (rs.next()) files.push_back(rs.text("mp3File").value_or(""));
  });
  return files;
}

}  // namespace hv
