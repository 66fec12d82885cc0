#pragma once
// The local private-message table: one table "msg_list_<uid>" per user of the device.
// The table name is made only from an all-digits user id and quoted; every value is bound,
// so no text of a message or a reply can change a statement.
#include "api/HVMsgListModel.h"
#include "api/HVMsgModel.h"
#include "core/HVBaseDBHelper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class HVMsgDBHelper : public HVBaseDBHelper {
 public:
  // Column name to text; NULL columns are absent.
  using Row = std::map<std::string, std::string>;

  static HVMsgDBHelper& sharedInstance();

  // False (and no table) for a user id that is not all digits.
  bool createMsgTableWithUserId(const std::string& userId);
  // Partner id -> (newest received time or "0", count of sent and received rows).
  std::map<std::string, std::pair<std::string, std::string>> getCacheLatestTimeWithUserId(
      const std::string& userId, const std::vector<std::string>& otherUserIds);
  std::vector<std::int64_t> getCacheMsgIdsWithUserId(const std::string& userId,
                                                     const std::vector<std::string>& otherUserIds);
  // Partner id -> number of unread received messages, as text.
  std::map<std::string, std::string> getCacheUserNumberNewMsagWithUserId(const std::string& userId);
  int getCacheAllUserNumberNewMsgWithUserId(const std::string& userId);
  // True when something was unread and is now read.
  bool readCacheMsgWithUserId(const std::string& userId, const std::string& otherUserId);
  // Oldest first: without a time the newest 20; with a time and history the 20 before it;
  // with a time and no history everything after it. Nothing when the table cannot be read.
  std::optional<std::vector<Row>> getCacheMsgArrayWithUserId(const std::string& userId,
                                                             const std::string& otherUserId,
                                                             const std::optional<std::string>& time, bool isHistory);
  // Fetched conversations; with isReaded every row is stored as read.
  bool saveMsgArrayWithUserId(const std::string& userId, const HVMsgListModel& msgListModel, bool isReaded);
  // Own messages being sent, keyed by their temporary time.
  bool saveMsgWithUserId(const std::string& userId, const std::vector<std::shared_ptr<HVMsgModel>>& msgArray);
  // Moves an own message from sending to sent or failed; its row is found by the temporary time.
  bool updateMsgWithUserId(const std::string& userId, const HVMsgModel& msgModel);
  // An own message fetched from the site that a failed row of the partner's stands for (same kind and content,
  // the oldest such row): the send reached the site though its answer was lost. The row becomes that message,
  // sent; its temporary time comes back. Nothing when no failed row matches.
  std::optional<std::string> claimFailedMsgWithUserId(const std::string& userId, const std::string& otherUserId,
                                                      const HVMsgModel& fetched);
  // Own messages still marked sending become failed: nothing of an earlier run sends them any more.
  bool failSendingMsgWithUserId(const std::string& userId);
  // Every row of the conversation with that partner.
  bool deleteAllMsgWithUserId(const std::string& userId, const std::string& otherUserId);
  // The files of every member's own voice messages not sent yet (sending or failed): a resend needs them.
  std::vector<std::string> getUnsentAudioFiles();

  static constexpr int kPageSize = 20;

 private:
  HVMsgDBHelper() = default;
};

}  // namespace hv
