/*
 * Builds the configured pages as trees of JSON components. The small helpers wrap component() for
 * one kind of target each, looks() dresses the result with a caption and picture, and row, block
 * and header assemble the nested layout blocks. The page builders return fixed content in which
 * site pictures are bare paths. resolvePictures then walks a finished tree and puts the site's
 * base before those paths, so the builders need not know the address.
 */
#include "SiteLayoutPages.h"

#include "SitePictures.h"

namespace forumsite {

namespace json = boost::json;

// Leaves and containers share this one shape: every key is present even when empty, and children
// nest through componentList.
json::value component(std::string_view type, std::string_view title, std::string_view style, json::object extParams,
                      json::array children) {
  return json::object{{"type", type},
                      {"title", title},
                      {"desc", ""},
                      {"icon", ""},
                      {"iconStyle", ""},
                      {"style", style},
                      {"componentList", std::move(children)},
                      {"extParams", std::move(extParams)}};
}

namespace layout {
namespace {

// Takes the item by value, overwrites these three fields and returns it, so it can wrap any
// component() result inside an initializer list. Type, title, style and target stay as they were.
json::value looks(json::value item, std::string_view desc, std::string_view icon, std::string_view iconStyle = "") {
  auto& object = item.as_object();
  object["desc"] = desc;
  object["icon"] = icon;
  object["iconStyle"] = iconStyle;
  return item;
}

// Small drawn pictures: the page shows many at once.
std::string picture(std::uint32_t seed) { return SitePictures::pathOf(seed); }

// The id in extParams picks the topic and the title is just a label: topic(1, "新版上线") and topic(1,
// kFeaturedTopics[0]) lead to the same one.
json::value topic(int topicId, std::string_view title) {
  return component("postlist", title, "flat", {{"topicId", topicId}});
}

json::value board(int forumId, std::string_view title) {
  return component("topiclistSimple", title, "card", {{"forumId", forumId}});
}

// The module is the same for every call; callers vary only the title and the style it is shown in.
json::value news(std::string_view title, std::string_view style) {
  return component("newslist", title, style, {{"newsModuleId", kFeedModule}});
}

// Refers to a module by id instead of nesting its content. moreModules() builds the ones with ids
// 8 to 11.
json::value moduleRef(int moduleId, std::string_view title) {
  return component("moduleRef", title, "flat", {{"moduleId", moduleId}});
}

// The styleHeader key is left out altogether when no header is given, rather than written as an
// empty object.
json::value row(std::string_view style, json::array blocks, json::object header = {}) {
  json::object extParams;
  if (!header.empty()) extParams["styleHeader"] = std::move(header);
  return component("layout", "", style, std::move(extParams), std::move(blocks));
}

// Has the same "layout" type as a row; the style code and the nesting depth tell the two apart.
json::value block(std::string_view code, json::array items) {
  return component("layout", "", code, {}, std::move(items));
}

json::object header(std::string_view title, int position, json::value more = nullptr) {
  // isShowMore must be worked out before `more` is moved from below. Both it and moreComponent
  // depend on the same null test, so the flag is 1 exactly when the component is there.
  json::object header{{"isShow", 1}, {"position", position}, {"title", title}, {"isShowMore", more.is_null() ? 0 : 1}};
  if (!more.is_null()) header["moreComponent"] = std::move(more);
  return header;
}

}  // namespace

// One group per style: the slider opens topics 1 and 2, the default group holds fixed entries, and
// the custom group leads to modules 7 to 11 and the live list.
json::array discoverGroups() {
  return {
      component("group", "", "discoverSlider", {},
                {looks(topic(1, "新版上线"), "霍尔凡社区新版上线", picture(61)),
                 looks(topic(2, "摄影大赛"), "春季摄影大赛开始报名", picture(62))}),
      component("group", "", "discoverDefault", {},
                {component("userinfo", "我的主页", "flat"), component("userlist", "附近的人", "flat"),
                 component("surroudingPostlist", "附近的帖子", "flat"),
                 component("userlist", "推荐用户", "flat", {{"filter", "recommend"}}),
                 component("setting", "设置", "flat"), component("webapp", "不在广场显示", "flat")}),
      component("group", "", "discoverCustom", {},
                {looks(moduleRef(kPicksModule, "精选"), "", SitePictures::pathOf(71)),
                 looks(moduleRef(kGuideModule, "服务指南"), "", SitePictures::pathOf(72)),
                 looks(moduleRef(kChannelsModule, "频道"), "", SitePictures::pathOf(73)),
                 looks(moduleRef(kGalleryModule, "图集"), "", SitePictures::pathOf(74)),
                 looks(moduleRef(kNewsModule, "资讯"), "", SitePictures::pathOf(75)),
                 looks(component("livelist", "直播", "flat"), "", SitePictures::pathOf(76))}),
  };
}

json::array moreModules() {
  // Fills in the fields that are equal for every module here: no icon and no left top bar buttons.
  // In the secondaryNav modules each entry of `components` is one tab.
  const auto module = [](int id, std::string_view type, std::string_view style, std::string_view title,
                         json::array rightTopbars, json::array components) {
    return json::object{{"id", id},
                        {"type", type},
                        {"style", style},
                        {"title", title},
                        {"icon", ""},
                        {"leftTopbars", json::array{}},
                        {"rightTopbars", std::move(rightTopbars)},
                        {"componentList", std::move(components)}};
  };
  // The news module repeats a single feed in six styles, so its tabs differ in looks and not in
  // content. The first two gallery tabs do the same with board 5.
  return {
      module(kGuideModule, "imageTextList", "flat", "服务指南",
             {component("fasttext", "发帖", "flat"), component("userinfo", "我", "flat")},
             {looks(component("forumlist", "全部版块", "flat"), "按分类浏览社区的每个版块", SitePictures::pathOf(81)),
              looks(board(2, "茶馆"), "", SitePictures::pathOf(82)),
              looks(news("社区资讯", "flat"), "站务公告与活动消息", ""), looks(topic(3, "新手指南"), "", "")}),
      module(kChannelsModule, "secondaryNav", "card", "频道",
             {component("scan", "扫一扫", "flat"), component("fastimage", "图片", "flat")},
             {component("topiclist", "茶馆", "flat", {{"forumId", 2}, {"orderby", "new"}}),
              component("topiclist", "摄影", "card", {{"forumId", 3}, {"orderby", "new"}}),
              component("forumlist", "版块", "flat")}),
      // Board 5's topics all carry pictures; the tea house's big photos show its text-only topics too.
      module(kGalleryModule, "secondaryNav", "flat", "图集", {},
             {component("topiclistSimple", "图片墙", "image", {{"forumId", 5}}),
              component("topiclistSimple", "瀑布流", "image2", {{"forumId", 5}}),
              component("topiclistSimple", "大图", "imageBig", {{"forumId", 2}})}),
      module(kNewsModule, "secondaryNav", "flat", "资讯", {},
             {news("列表", "flat"), news("卡片", "card"), news("图文", "neteaseNews"), news("大图", "imageBig"),
              news("图片墙", "image"), news("瀑布流", "image2")}),
  };
}

// Each entry nests row, block, item. The layoutLine row holds two blocks and the others one. Topic
// ids are the position in kFeaturedTopics plus one: topic 5 is kFeaturedTopics[4], "湖边晨雾".
json::array picksPage() {
  // Item counts follow the block codes: two under layoutTwoCol_Mid, four under layoutFourCol,
  // three under layoutOneColTwoRow. Of the three headers only "热门版块" passes a component for
  // "more", so it alone has isShowMore 1.
  return {
      row("layoutDefault", {block("layoutSlider", {looks(topic(1, "新版上线"), "霍尔凡社区新版上线", picture(11)),
                                                   looks(topic(2, "摄影大赛"), "春季摄影大赛开始报名", picture(12)),
                                                   looks(topic(4, "夏日茶话会"), "", picture(13))})}),
      row("layoutDefault",
          {block("layoutTwoCol_Mid", {looks(board(2, "茶馆"), "茶馆", picture(21), "textImage"),
                                      looks(board(3, "摄影"), "摄影", picture(22), "textImage")})},
          header("热门版块", 1, component("forumlist", "全部版块", "flat"))),
      row("layoutDefault",
          {block("layoutFourCol", {looks(component("forumlist", "版块", "flat"), "版块", picture(31), "circle"),
                                   looks(news("资讯", "flat"), "资讯", picture(32), "circle"),
                                   looks(moduleRef(kGuideModule, "指南"), "指南", picture(33), "circle"),
                                   looks(component("search", "搜索", "flat"), "", picture(34), "circle")})}),
      row("layoutImage",
          {block("layoutOneColTwoRow", {looks(topic(5, "湖边晨雾"), "湖边晨雾", picture(41), "textOverlapDown"),
                                        looks(topic(6, "街头乐队"), "街头乐队", picture(42), "textOverlapDown_Video"),
                                        looks(topic(7, "航拍古镇"), "", picture(43), "textOverlapUp_Video")})},
          header("精彩图集", 2)),
      row("layoutLine",
          {block("layoutThreeCol_Mid",
                 {looks(board(2, "茶馆"), "茶馆", "", "text"), looks(board(3, "摄影"), "摄影", "", "text"),
                  looks(component("forumlist", "更多", "flat"), "更多", "", "text")}),
           block("layoutTwoCol_Low", {looks(topic(8, "晒晒早餐"), "晒晒早餐", picture(51), "textOverlapDown"),
                                      looks(topic(9, "周末去哪"), "周末去哪", picture(52), "textOverlapDown")})}),
      row("layoutDefault",
          {block("layoutNewsAuto",
                 {looks(topic(1, kFeaturedTopics[0]), "", picture(91)),
                  looks(topic(2, kFeaturedTopics[1]), "", picture(92)), looks(topic(3, kFeaturedTopics[2]), "", "")})},
          header("社区动态", 1)),
  };
}

// Changes the tree in place. It descends into every child and not just componentList, because a
// header's moreComponent sits inside extParams and can hold an icon as well.
void resolvePictures(json::value& value, const std::string& siteBase) {
  if (auto* array = value.if_array()) {
    for (auto& element : *array) resolvePictures(element, siteBase);
    return;
  }
  auto* object = value.if_object();
  // Numbers, nulls and plain strings end the recursion; a string matters only in the loop below,
  // where its key is known.
  if (!object) return;
  for (auto& [key, child] : *object) {
    // Empty icons fail the slash test and stay empty. A resolved icon no longer starts with a
    // slash, unless the base does, so a second pass leaves it alone.
    if (const auto* text = child.if_string(); key == "icon" && text && text->starts_with("/")) {
      // The joined string is complete before the assignment replaces the value that `text` points
      // into.
      child = siteBase + std::string(*text);
    } else {
      resolvePictures(child, siteBase);
    }
  }
}

}  // namespace layout
}  // namespace forumsite
