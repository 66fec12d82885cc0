#pragma once
// What the topic page shows beyond plain posts: activities members sign up for, the admin's manage panel,
// and the demo topics with every kind of block (pictures narrow and wide, video, voice, links, a poll).
#include <boost/json.hpp>
#include <cstdint>
#include <string>

#include "ForumSite.h"

namespace forumsite {

class SiteTopicPage {
 public:
  static constexpr std::int64_t kAdminUid = 1;

  static void createTables(SiteDb& db);
  // The demo topics of every block kind; their ids by title are fixed once seeded.
  static void seed(ForumSite& site);

  // Adds "activityInfo" to an activity topic and the manage panel the viewer may use.
  static void decorateTopic(ForumSite& site, boost::json::object& topic, std::int64_t topicId, std::int64_t viewer);
  static boost::json::array managePanel(ForumSite& site, std::int64_t viewer, std::int64_t topicId,
                                        std::int64_t postId);

  // A topic with this many replies, a picture in every fifth; answers its id.
  static std::int64_t seedLongTopic(ForumSite& site, int replies);
  // The id of a seeded topic by its title, 0 when there is none.
  static std::int64_t topicIdOf(ForumSite& site, const std::string& title);

  // Pictures wider than any phone screen.
  static constexpr const char* kWidePicturePath = "/forum-site/widepic/";
  static std::string widePicturePath(std::uint32_t seed);

  static constexpr const char* kPictureTopic = "图文帖：各种内容都有";
  static constexpr const char* kActivityTopic = "活动：周末骑行报名";
  static constexpr const char* kVoiceTopic = "语音帖：听听这段声音";
};

}  // namespace forumsite
