#pragma once
// The site's topics and posts: tables, demo data, and the reply objects of lists and pages.
// Pictures are stored as site-relative paths and given out as full addresses.
#include "ForumSite.h"
#include "SiteDb.h"

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forumsite {

struct NewTopic {
  std::int64_t boardId = 0, uid = 0;
  std::string userName, title, type = "normal";
  boost::json::array content;  // items {"type", "infor"[, "originalInfo", "url"]}
  std::string sortId, typeId, location;
  std::int64_t pollType = 0;  // most choices a ballot may make
  std::vector<std::string> pollItems;
  std::int64_t pollDeadline = 0;  // ms since 1970; 0: the poll never closes
  bool hidden = false, anonymous = false, onlyAuthor = false;
};

struct NewReply {
  std::int64_t topicId = 0, uid = 0, quotePostId = 0;
  std::string userName, location;
  boost::json::array content;
};

class SiteTopics {
 public:
  // Creates the tables and, when empty, a few hundred demo topics with replies, polls,
  // ratings, quotes and pictures.
  static void createTables(SiteDb& db);

  static std::int64_t insertTopic(SiteDb& db, const NewTopic& topic, std::int64_t created);
  // Nothing when the topic does not exist.
  static std::optional<std::int64_t> insertReply(SiteDb& db, const NewReply& reply, std::int64_t created);

  // A topic row as the topic lists give it.
  static boost::json::object listItem(ForumSite& site, const boost::json::object& topicRow, std::int64_t viewer);
  // The main post as the topic page gives it; nothing for an unknown topic.
  static std::optional<boost::json::object> topicObject(ForumSite& site, std::int64_t topicId, std::int64_t viewer);
  // One reply as the topic page gives it.
  static boost::json::object replyObject(ForumSite& site, const boost::json::object& postRow, std::int64_t viewer);

  // Picture paths in content items become full addresses of the site.
  static boost::json::array contentForReply(ForumSite& site, const std::string& storedContent);
  static std::int64_t nowMs();
};

}  // namespace forumsite
