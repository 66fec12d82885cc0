#pragma once
// The configured pages beyond the tabs: the discover page's groups, the pages it leads to (the picks page of
// layout blocks, an image-text list, a page of secondary tabs) and the blocks of the picks page.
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
