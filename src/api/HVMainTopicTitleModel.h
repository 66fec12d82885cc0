#pragma once
#include <optional>
#include <string>

namespace hv {

// The title block of a topic's main post.
struct HVMainTopicTitleModel {
  std::string topicId;
  std::optional<std::string> title;
  std::optional<std::string> topicType;  // "activity" and "vote" add their blocks
  std::optional<std::string> sortId;
  std::optional<std::string> userId;
  std::optional<std::string> userNickName;
  std::optional<std::string> flow;  // not filled by the topic page
  std::string replies;
  std::string hits;
  std::optional<std::string> type;
  bool isHot = false;  // not filled by the topic page
  bool isTop = false;
  bool essence = false;
  bool isFavourites = false;
  std::optional<std::string> userIconUrl;
  std::optional<std::string> userTitle;
  std::optional<std::string> createDate;
  std::optional<std::string> level;  // not filled by the topic page
  std::optional<std::string> status;
  bool showAll = false;  // only one author's posts are listed
};

}  // namespace hv
