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

// The groups of the discover component: banner, fixed rows, module rows.
boost::json::array discoverGroups();
// The image-text list and the page of secondary tabs.
boost::json::array moreModules();
// The picks page: rows of layout blocks, each holding its items.
boost::json::array picksPage();
// Every "icon" that is a path on this site becomes its address.
void resolvePictures(boost::json::value& value, const std::string& siteBase);

}  // namespace layout
}  // namespace forumsite
