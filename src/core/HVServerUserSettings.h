#pragma once
// Answers about the server's per-user settings (the "userSetting" of the current record),
// each with its fixed default for settings that never arrived or a value that is absent.
// A snapshot: it reads only the dictionary it was made with.
#include "core/HVfilterItem.h"
#include "core/TopicPropertyItems.h"

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class HVServerUserSettings {
 public:
  explicit HVServerUserSettings(std::optional<boost::json::object> settings);

  // The stored form of a settings reply's body: its top-level null values removed.
  static boost::json::object fromReplyBody(const boost::json::object& body);

  bool hasSettings() const { return settings_.has_value(); }

  bool forumSummaryShow() const;
  bool portalSummaryShow() const;
  bool postlistOrderby() const;
  bool isShowLocationTopic() const;
  bool isShowLocationPost() const;
  bool boardSummaryShow() const;
  bool allowAt() const;
  bool allowRegister() const;
  std::string wapRegisterUrl() const;
  bool allowUsageWeather() const;
  bool allowCityQueryWeather() const;
  bool plugcheckOK() const;
  bool plugcheckQQ() const;
  bool plugcheckWeChat() const;
  bool plugcheckMobileTest() const;
  bool plugcheckCloseEmail() const;
  bool isFastRegister() const;
  bool isCustomUserSetting() const;
  std::string userSettingUrl() const;
  std::optional<boost::json::value> threadTemplate() const;
  std::string aboutUrl() const;
  bool isInviteActivity() const;
  std::int64_t activityId() const;
  std::optional<std::string> foundUrl() const;
  bool webviewTopbarMore() const;

  // Per board (entries of "postInfo" whose "fid" as text is the board id, in order).
  // The store starts a refresh itself when there are no settings.
  std::optional<TopicPropertyItems> getTopicPropertyWith(std::string_view boardId, bool forPost) const;
  std::optional<boost::json::value> getPostInfoNewTopicPannelWithBoardID(std::string_view boardId) const;
  std::vector<HVfilterItem> getFilterInfoNewTopicPannelWithBoardID(std::string_view boardId) const;
  std::vector<HVfilterItem> getClassificationTypeListInfoWithBoardID(std::string_view boardId) const;
  std::string getClassificationTypeNameListInfoWithBoardID(std::string_view boardId, std::string_view typeId) const;
  bool getIsOnlyTopicTypeListInfoWithBoardID(std::string_view boardId) const;
  bool getAllowPostImageWithType(std::string_view type, std::string_view fid, std::string_view topicOrPost) const;

 private:
  const boost::json::value* at(std::string_view section, std::string_view key) const;
  bool flagOr(std::string_view section, std::string_view key, bool withoutSettings, bool absent) const;
  bool summaryGatedFlag(std::string_view key) const;
  std::string textOr(std::string_view section, std::string_view key) const;
  std::vector<const boost::json::value*> boardEntries(std::string_view boardId) const;

  std::optional<boost::json::value> settings_;
};

}  // namespace hv
