#pragma once
// The configured pages beyond the tabs: the discover page's groups, the pages it leads to (the picks page of
// layout blocks, an image-text list, a page of secondary tabs) and the blocks of the picks page.
#include <array>
#include <boost/json.hpp>
#include <string>
#include <string_view>

namespace forumsite {

boost::json::value component(std::string_view type, std::string_view title, std::string_view style,
                             boost::json::object extParams = {}, boost::json::array children = {});

namespace layout {

constexpr int kPicksModule = 7;
constexpr int kGuideModule = 8;
constexpr int kChannelsModule = 9;
constexpr int kGalleryModule = 10;
constexpr int kNewsModule = 11;
// The portal module of 45 items.
constexpr int kFeedModule = 4;
// The titles of the demo's first topics (ids 1, 2, …), which the banners and blocks open under these titles or
// shorter ones.
inline constexpr std::array kFeaturedTopics{"霍尔凡社区新版上线：看看有哪些变化",
                                            "春季摄影大赛开始报名，奖品丰厚",
                                            "新手指南：发帖、回帖与签到",
                                            "夏日茶话会",
                                            "湖边晨雾",
                                            "街头乐队",
                                            "航拍古镇",
                                            "晒晒早餐",
                                            "周末去哪"};

// The groups of the discover component: banner, fixed rows, module rows.
boost::json::array discoverGroups();
// The image-text list, the page of secondary tabs, and the picture and news pages whose tabs show the picture
// walls, the big-photo rows and the portal list's looks.
boost::json::array moreModules();
// The picks page: rows of layout blocks, each holding its items.
boost::json::array picksPage();
// Every "icon" that is a path on this site becomes its address.
void resolvePictures(boost::json::value& value, const std::string& siteBase);

}  // namespace layout
}  // namespace forumsite
