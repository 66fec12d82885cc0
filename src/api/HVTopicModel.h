#pragma once
#include <boost/json/fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

// One topic row of the topic lists. Ids are absent (never "(null)") when the reply lacks
// them, because they are sent back to the server and used to match repeats.
struct HVTopicModel {
  std::optional<std::string> boardName;
  std::optional<std::string> boardId;
  std::optional<std::string> type;
  std::optional<std::string> title;
  std::optional<std::string> userId;
  std::optional<std::string> userNickName;
  std::optional<std::string> lastReplyDate;
  std::optional<std::string> subject;
  std::string hits;
  std::string replies;
  std::uint64_t vote = 0;
  std::uint64_t hot = 0;
  std::uint64_t top = 0;
  std::uint64_t essence = 0;
  std::string ratio;
  std::optional<std::string> fId;
  std::string sourceType;
  std::optional<std::string> sourceId;
  std::optional<std::string> picPath;
  std::optional<std::string> redirectUrl;
  std::optional<std::string> userAvatar;
  std::uint64_t recommendAdd = 0;
  bool isHasRecommendAdd = false;
  std::vector<std::string> imageList;
  std::optional<std::string> location;
  std::optional<std::string> distance;
  std::optional<std::string> forumTopicUrl;
  std::string gender;
  double cellHight = 0;
  std::optional<std::string> special;

  // A board's topic list (request code 49).
  static std::shared_ptr<HVTopicModel> fromBoardListDic(const boost::json::value& element);
  // A user's own topics, replies or favourites (request code 79).
  static std::shared_ptr<HVTopicModel> fromUserCentDic(const boost::json::value& element);
};

}  // namespace hv
