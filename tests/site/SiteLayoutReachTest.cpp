// The demo layout leads a member from the bottom tabs to every list look, each fed by a list that has items.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/HVHttpRequest.h"
#include "core/HVJson.h"
#include "support/SiteTest.h"

namespace {

namespace json = boost::json;

// Walks the layout depth first during set-up and notes the component types, list looks, news
// modules and boards it meets. The tests work from these sets, so a component that no tab leads to
// is missing from them.
class SiteLayoutReachTest : public hvtest::SiteTest {
 protected:
  // Fills modules_ completely before the first visit, because visitModule() drops an id it can't
  // find there and a module loaded later would never be walked.
  void SetUp() override {
    SiteTest::SetUp();
    const json::value reply = hv::HVHttpRequest::requestURLWithPath(27, {});
    const auto* body = hv::hv_getObjectForKey(reply, "body");
    ASSERT_NE(body, nullptr);
    for (const auto& module : hv::hv_getObjectForKey(body, "moduleList")->as_array())
      modules_[hv::integerOf(hv::hv_getObjectForKey(module, "id"))] = module;
    for (const auto& item :
         hv::hv_getObjectForKey(hv::hv_getObjectForKey(body, "navigation"), "navItemList")->as_array())
      visitModule(hv::integerOf(hv::hv_getObjectForKey(item, "moduleId")));
  }

  // A missing key gives an empty string, so an absent style or id is recorded as "" and doesn't
  // stop the walk.
  static std::string text(const json::value& component, const char* key) {
    return hv::textIfPresent(hv::hv_getObjectForKey(component, key)).value_or("");
  }
  // Like text(), but reads from the component's extParams object.
  static std::string param(const json::value& component, const char* key) {
    const auto* ext = hv::hv_getObjectForKey(component, "extParams");
    return hv::textIfPresent(hv::hv_getObjectForKey(ext, key)).value_or("");
  }

  void visitModule(std::int64_t id) {
    // The id is marked before its children are walked, so modules that link to each other end the
    // recursion: with A to B to A, the second visit to A returns here. An id with no module is
    // skipped, which keeps at() from throwing.
    if (!seenModules_.insert(id).second || !modules_.contains(id)) return;
    visitAll(modules_.at(id));
  }
  void visitAll(const json::value& parent) {
    const auto* children = hv::hv_getObjectForKey(parent, "componentList");
    // A component without a componentList array is a leaf, and this is where the descent through
    // children stops.
    if (!children || !children->is_array()) return;
    for (const auto& component : children->as_array()) visit(component);
  }
  // Components, their children (the discover page's groups, layout blocks) and the modules they link to.
  void visit(const json::value& component) {
    const auto type = text(component, "type");
    types_.insert(type);
    // A moduleRef holds only the id of its target, so the walk goes on through modules_.
    if (type == "moduleRef")
      visitModule(hv::integerOf(hv::hv_getObjectForKey(hv::hv_getObjectForKey(component, "extParams"), "moduleId")));
    // Type and style are kept as a pair, since the same style name, such as "image", occurs under
    // both list types and each must be reached by itself.
    if (type == "topiclistSimple" || type == "newslist") lists_.insert({type, text(component, "style")});
    if (type == "newslist") newsModules_.insert(param(component, "newsModuleId"));
    if (type == "topiclistSimple") boards_.insert(param(component, "forumId"));
    visitAll(component);
    // The component behind a header's "more" link sits in extParams.styleHeader.moreComponent,
    // outside componentList, so visitAll() doesn't come across it.
    if (const auto* more = hv::hv_getObjectForKey(hv::hv_getObjectForKey(component, "extParams"), "styleHeader"))
      if (const auto* link = hv::hv_getObjectForKey(*more, "moreComponent")) visit(*link);
  }

  // Not changed once the walk begins, so the references visitModule() passes down stay valid
  // through the recursion.
  std::map<std::int64_t, json::value> modules_;
  std::set<std::int64_t> seenModules_;
  std::set<std::pair<std::string, std::string>> lists_;
  std::set<std::string> newsModules_, boards_, types_;
};

TEST_F(SiteLayoutReachTest, EveryPictureWallBigPhotoAndPortalLookIsReachedFromTheTabs) {
  for (const auto& look : std::set<std::pair<std::string, std::string>>{{"topiclistSimple", "image"},
                                                                        {"topiclistSimple", "image2"},
                                                                        {"topiclistSimple", "imageBig"},
                                                                        {"newslist", "flat"},
                                                                        {"newslist", "card"},
                                                                        {"newslist", "neteaseNews"},
                                                                        {"newslist", "imageBig"},
                                                                        {"newslist", "image"},
                                                                        {"newslist", "image2"}}) {
    EXPECT_TRUE(lists_.contains(look)) << look.first << " " << look.second;
  }
}

TEST_F(SiteLayoutReachTest, TheLiveListIsReachedFromTheTabs) { EXPECT_TRUE(types_.contains("livelist")); }

TEST_F(SiteLayoutReachTest, EveryReachedListHasItems) {
  // Without this check a walk that found no news list would run the loop below zero times and
  // pass.
  ASSERT_FALSE(newsModules_.empty());
  // The quotes in the message make an empty id visible, which is what param() gives for a list
  // without a newsModuleId.
  for (const auto& module : newsModules_) {
    const json::value reply = hv::HVHttpRequest::requestURLWithPath(37, {{"moduleId", module}, {"page", "1"}});
    const auto* list = hv::hv_getObjectForKey(reply, "list");
    EXPECT_TRUE(list && list->is_array() && !list->as_array().empty()) << "news module \"" << module << "\"";
  }
  // Boards are a set too, so a board shown in several looks is requested once.
  for (const auto& board : boards_) {
    const json::value reply = hv::HVHttpRequest::requestURLWithPath(49, {{"boardId", board}, {"page", "1"}});
    const auto* list = hv::hv_getObjectForKey(reply, "list");
    EXPECT_TRUE(list && list->is_array() && !list->as_array().empty()) << "board \"" << board << "\"";
  }
}

}  // namespace
