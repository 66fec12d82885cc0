/*
 * Checks the lookups on a parsed layout: components by module id and type, modules holding a
 * single component, and the tab that shows messages. Each test writes its layout as JSON and has
 * it parsed by HVConfigTreeParser, so the lookups run on trees built the way the parser builds
 * them. Document order matters throughout, because several answers depend on which module or tab
 * comes first.
 */
#include "api/HVConfigModel.h"

#include "api/HVConfigConstants.h"
#include "api/HVConfigTreeParser.h"
#include "core/HVJson.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// A layout that fails to parse is reported with its text and gives an empty model, so the calling
// test goes on to its own checks without a null pointer.
HVConfigModel modelOf(std::string_view bodyJson) {
  HVConfigTreeParser parser;
  const auto body = parseJson(bodyJson);
  EXPECT_TRUE(body);
  auto layout = parser.layout(body ? &*body : nullptr);
  HVConfigModel model;
  if (!layout) {
    ADD_FAILURE() << bodyJson;
    return model;
  }
  model.navigationModel = layout->navigation;
  model.moduleList = layout->modules;
  return model;
}

TEST(HVConfigModel, FindsComponentsDepthFirstWithoutEnteringMatches) {
  const auto model = modelOf(R"({"moduleList":[
      {"id":1,"componentList":[{"type":"discover","title":"outer","componentList":[{"type":"discover"}]},
                               {"type":"layoutLine","componentList":[{"type":"x","componentList":[{"type":"discover","title":"deep"}]}]}]},
      {"id":1,"componentList":[{"type":"discover","title":"second module"}]}]})");
  // "outer" matches, so its discover child is not looked at, while "deep" is reached through two
  // levels that do not match. The second module shares id 1 but is left out, because only the
  // first module with an id is searched.
  const auto found = model.getComponentArrayWithId(1, HVConfigComponentTypeDiscover);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->title, "outer");
  EXPECT_EQ(found[1]->title, "deep");
  EXPECT_TRUE(model.getComponentArrayWithId(2, HVConfigComponentTypeDiscover).empty());
  EXPECT_TRUE(model.getComponentArrayWithId(1, "Discover").empty());  // exact, case-sensitive
  EXPECT_EQ(model.getModuleModelWithId(1), model.moduleList[0]);
  EXPECT_FALSE(model.getModuleModelWithId(9));
}

TEST(HVConfigModel, SingleComponentModuleDecidesOnFirstQualifyingModule) {
  const auto model = modelOf(R"({"moduleList":[
      {"id":4,"componentList":[{"type":"a"},{"type":"webapp"}]},
      {"id":4,"componentList":[{"type":"webapp"}]},
      {"id":5,"componentList":[{"type":"a"}]},
      {"id":5,"componentList":[{"type":"webapp"}]}]})");
  // The first module 4 has two components and is passed over; the next has just a webapp. For id 5
  // the first single component is "a", which settles the answer before the webapp is seen.
  EXPECT_TRUE(model.componentModuleWithId(4, HVConfigComponentTypeWebapp));
  EXPECT_FALSE(model.componentModuleWithId(5, HVConfigComponentTypeWebapp));
  EXPECT_FALSE(model.componentModuleWithId(6, HVConfigComponentTypeWebapp));
}

TEST(HVConfigModel, MessageTabAnswersFromTheFirstTabHoldingTheMessageList) {
  const auto model = modelOf(R"({"moduleList":[
      {"id":1,"componentList":[{"type":"messagelist"},{"type":"topiclist"}]},
      {"id":2,"componentList":[{"type":"messagelist"}]},
      {"id":3,"componentList":[{"type":"layoutLine","componentList":[{"type":"messagelist"}]}]}]})");
  const auto tabs = [](std::vector<std::int32_t> ids) {
    HVNavigationModel navigation;
    for (auto id : ids) navigation.navigationItemList.push_back({id, std::nullopt, std::nullopt});
    return navigation;
  };
  // Tab 1 holds the message list beside another component and answers false, although tab 2 alone
  // would give true.
  EXPECT_FALSE(model.navigationHaveMessageModule(tabs({1, 2})));    // the first answer stands
  // No module has id 9, and module 3 has the message list only as a nested child, so both are
  // passed over and tab 2 decides.
  EXPECT_TRUE(model.navigationHaveMessageModule(tabs({9, 3, 2})));  // children are not searched
  EXPECT_FALSE(model.navigationHaveMessageModule(tabs({3})));
  EXPECT_FALSE(model.navigationHaveMessageModule(tabs({})));
}

}  // namespace
}  // namespace hv
