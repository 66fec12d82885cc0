/*
 * Checks how layout JSON becomes modules, tabs and nested components, and which malformed values
 * are tolerated. Three outcomes are kept apart: a value is converted, a value reads as absent or
 * default, or the whole parse fails and returns nothing. Lists, ids and components tend to be
 * strict, texts lenient. The parser also holds a message list flag, which is read after the layout
 * has been parsed.
 */
#include "api/HVConfigTreeParser.h"

#include "core/HVJson.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

json::value parsed(std::string_view text) {
  auto value = parseJson(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : json::value();
}

// The component is wrapped in a list because componentList parses lists only. On failure the text
// is reported and an empty component is returned, so the pointer itself is never null.
std::shared_ptr<HVComponentModel> onlyComponent(std::string_view componentJson) {
  HVConfigTreeParser parser;
  const auto list = parsed(std::string("[").append(componentJson).append("]"));
  auto components = parser.componentList(&list);
  if (!components || components->size() != 1) {
    ADD_FAILURE() << componentJson;
    return std::make_shared<HVComponentModel>();
  }
  return components->front();
}

// An empty object still creates extParams but skips the defaults, so lengths stay 0 and filterId
// is absent. Compare the next test, where one key is enough to change all of this.
TEST(HVConfigTreeParser, EmptyExtraParametersKeepInitialValues) {
  const auto ext = onlyComponent(R"({"type":"topiclist","style":"card","extParams":{}})")->extParams;
  ASSERT_TRUE(ext);
  EXPECT_EQ(ext->listTitleLength, 0);
  EXPECT_EQ(ext->listSummaryLength, 0);
  EXPECT_EQ(ext->listImagePosition, 0);
  EXPECT_FALSE(ext->subListStyle);
  EXPECT_FALSE(ext->styleHeaderModel);
  EXPECT_TRUE(ext->fastpostForumIds.empty());
  EXPECT_FALSE(ext->filterId);
  EXPECT_FALSE(ext->order);
}

// A single key, here forumId, brings in the defaults for every other one: 40 for both lengths, 2
// for the image position and "0" for filter and order. The two sub styles are taken from the
// component's own style, "card".
TEST(HVConfigTreeParser, AnyExtraParameterBringsTheDefaults) {
  const auto ext = onlyComponent(R"({"type":"topiclist","style":"card","extParams":{"forumId":7}})")->extParams;
  EXPECT_EQ(ext->listTitleLength, 40);
  EXPECT_EQ(ext->listSummaryLength, 40);
  EXPECT_EQ(ext->listImagePosition, 2);
  EXPECT_EQ(ext->subListStyle, "card");
  EXPECT_EQ(ext->subDetailViewStyle, "card");
  EXPECT_EQ(ext->filterId, "0");
  EXPECT_EQ(ext->order, "0");
  EXPECT_EQ(ext->forumId, "7");
  EXPECT_EQ(ext->newsModuleId, "");
  // The heading exists even though none was given, but it is not shown and has no component behind
  // it.
  ASSERT_TRUE(ext->styleHeaderModel);
  EXPECT_FALSE(ext->styleHeaderModel->isShow);
  EXPECT_FALSE(ext->styleHeaderModel->moreComponentModel);
}

// Null keeps the default position 2, while the text "0" is a real value and gives 0. Text is read
// up to its first non-digit, so "3x" gives 3. A filter id is cut to a whole number, 12.7 becoming
// "12", and "abc" gives "0".
TEST(HVConfigTreeParser, ConvertsExtraParameterValues) {
  struct Case {
    const char* ext;
    int imagePosition;
    const char* filterId;
    const char* newsModuleId;
  };
  const Case cases[] = {
      {R"({"listImagePosition":null})", 2, "0", ""}, {R"({"listImagePosition":"0"})", 0, "0", ""},
      {R"({"listImagePosition":"3x"})", 3, "0", ""}, {R"({"filterId":12.7})", 2, "12", ""},
      {R"({"filterId":"abc"})", 2, "0", ""},         {R"({"newsModuleId":null})", 2, "0", ""},
      {R"({"newsModuleId":15})", 2, "0", "15"},
  };
  for (const auto& c : cases) {
    const auto ext = onlyComponent(std::string(R"({"type":"newslist","extParams":)") + c.ext + "}")->extParams;
    EXPECT_EQ(ext->listImagePosition, c.imagePosition) << c.ext;
    EXPECT_EQ(ext->filterId, c.filterId) << c.ext;
    EXPECT_EQ(ext->newsModuleId, c.newsModuleId) << c.ext;
  }
}

// Type 0 needs a lower-case http or https address at the start. Anything else is type 1, including
// an upper-case scheme, blank text and a missing icon.
TEST(HVConfigTreeParser, IconTypeTellsWebAddressesFromImageNames) {
  EXPECT_EQ(onlyComponent(R"({"icon":"https://x/a.png"})")->iconType, 0);
  EXPECT_EQ(onlyComponent(R"({"icon":"http://x/a.png"})")->iconType, 0);
  EXPECT_EQ(onlyComponent(R"({"icon":"HTTP://x/a.png"})")->iconType, 1);
  EXPECT_EQ(onlyComponent(R"({"icon":"   "})")->iconType, 1);
  EXPECT_EQ(onlyComponent(R"({})")->iconType, 1);
}

TEST(HVConfigTreeParser, KeepsTextsAndNumbersAsText) {
  // Numbers become their text, while null and a list read as absent instead of failing the
  // component. For the switches, "yes" is true and "0" is false.
  const auto component = onlyComponent(R"({"type":"webapp","title":"论坛","desc":12,"style":null,"icon":[1],
      "extParams":{"redirect":"http://a/b?c=1&d=2","topicId":99,"isShowForumIcon":"yes","isShowTopicTitle":"0"}})");
  EXPECT_EQ(component->type, "webapp");
  EXPECT_EQ(component->title, "论坛");
  EXPECT_EQ(component->desc, "12");
  EXPECT_FALSE(component->style);
  EXPECT_FALSE(component->icon);
  EXPECT_EQ(component->extParams->redirect, "http://a/b?c=1&d=2");
  EXPECT_EQ(component->extParams->topicId, "99");
  EXPECT_TRUE(component->extParams->isShowForumIcon);
  EXPECT_FALSE(component->extParams->isShowTopicTitle);
}

// The component behind the heading is parsed like any other, so it has extra parameters of its
// own. Children keep their order, and an empty child list is valid.
TEST(HVConfigTreeParser, ParsesChildrenHeadingAndBoards) {
  const auto component = onlyComponent(R"({"type":"layoutDefault","componentList":[
      {"type":"topiclist","componentList":[]},{"type":"newslist"}],
      "extParams":{"styleHeader":{"isShow":1,"position":"1","title":"热门","isShowMore":true,
                                  "moreComponent":{"type":"topiclist","extParams":{"forumId":3}}},
                   "fastpostForumIds":[{"fid":2,"title":"灌水"},{"title":"无编号"}]}})");
  ASSERT_EQ(component->componentList.size(), 2u);
  EXPECT_TRUE(component->componentList[0]->componentList.empty());
  const auto& header = *component->extParams->styleHeaderModel;
  EXPECT_TRUE(header.isShow);
  EXPECT_EQ(header.position, 1);
  EXPECT_EQ(header.title, "热门");
  ASSERT_TRUE(header.moreComponentModel);
  EXPECT_EQ(header.moreComponentModel->extParams->forumId, "3");
  const auto& boards = component->extParams->fastpostForumIds;
  // A board without a number stays in the list, so readers have to check fid before using it.
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0].fid, "2");
  EXPECT_FALSE(boards[1].fid);  // absent, never "(null)"
}

// One bad element at any depth rejects everything around it, so a caller never receives half a
// list. Null counts as a wrong kind here: a key such as componentList or extParams may be left
// out, but not set to null.
TEST(HVConfigTreeParser, WrongStructuralKindsFailTheWholeList) {
  const char* lists[] = {
      R"([1])",
      R"([{"componentList":"x"}])",
      R"([{"componentList":null}])",
      R"([{"componentList":[{"type":"a"},7]}])",
      R"([{"extParams":[]}])",
      R"([{"extParams":null}])",
      R"([{"extParams":"x"}])",
      R"([{"extParams":{"fastpostForumIds":null}}])",
      R"([{"extParams":{"fastpostForumIds":[3]}}])",
      R"([{"extParams":{"listTitleLength":[40]}}])",
      R"([{"extParams":{"filterId":{}}}])",
      R"([{"extParams":{"styleHeader":{"position":[]}}}])",
      R"([{"extParams":{"styleHeader":{"moreComponent":"topiclist"}}}])",
      R"([{"extParams":{"styleHeader":{"moreComponent":null}}}])",
  };
  for (const char* text : lists) {
    HVConfigTreeParser parser;
    const auto list = parsed(text);
    EXPECT_FALSE(parser.componentList(&list)) << text;
  }
}

// These places are lenient, unlike those in the test before. Text in place of styleHeader gives a
// heading with its initial values, an object in place of a title reads as absent, and text in
// place of navigation gives a navigation without tabs.
TEST(HVConfigTreeParser, ObjectsOfTheWrongKindReadAsAbsent) {
  const auto ext = onlyComponent(R"({"extParams":{"styleHeader":"x","defaultTitle":{}}})")->extParams;
  ASSERT_TRUE(ext->styleHeaderModel);
  EXPECT_EQ(ext->styleHeaderModel->position, 0);
  EXPECT_FALSE(ext->defaultTitle);
  HVConfigTreeParser parser;
  const auto body = parsed(R"({"navigation":"tabs","moduleList":[]})");
  const auto layout = parser.layout(&body);
  ASSERT_TRUE(layout);
  EXPECT_FALSE(layout->navigation->type);
  EXPECT_TRUE(layout->navigation->navigationItemList.empty());
}

// Module and tab ids, and the lists that hold them, are strict. A null or a list as id fails the
// whole layout, since nothing could refer to such a module.
TEST(HVConfigTreeParser, LayoutFailsOnNullIdsAndLists) {
  const char* bodies[] = {
      R"({"moduleList":[{"id":null}]})",
      R"({"moduleList":[{"id":[1]}]})",
      R"({"moduleList":null})",
      R"({"moduleList":{"id":1}})",
      R"({"moduleList":[{"id":1,"leftTopbars":null}]})",
      R"({"navigation":{"navItemList":[{"moduleId":null}]}})",
      R"({"navigation":{"navItemList":"x"}})",
      R"({"navigation":{"navItemList":[[]]}})",
  };
  for (const char* text : bodies) {
    HVConfigTreeParser parser;
    const auto body = parsed(text);
    EXPECT_FALSE(parser.layout(&body)) << text;
  }
}

// The tab gives its module id as the text "3" and the module as the number 3. Both must become the
// same integer, or the tab would not find its module.
TEST(HVConfigTreeParser, ReadsModulesAndNavigation) {
  HVConfigTreeParser parser;
  const auto body =
      parsed(R"({"navigation":{"type":"bottom","navItemList":[{"moduleId":"3","title":"首页","icon":"a"}]},
      "moduleList":[{"id":3,"type":"full","title":"首页","icon":"https://x/i.png",
                     "rightTopbars":[{"type":"search","extParams":{"isShowMessagelist":1}}],
                     "componentList":[{"type":"topiclist"}]}]})");
  const auto layout = parser.layout(&body);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->navigation->type, "bottom");
  ASSERT_EQ(layout->navigation->navigationItemList.size(), 1u);
  EXPECT_EQ(layout->navigation->navigationItemList[0].moduleId, 3);
  ASSERT_EQ(layout->modules.size(), 1u);
  const auto& module = *layout->modules[0];
  EXPECT_EQ(module.moduleId, 3);
  EXPECT_EQ(module.iconType, 0);
  // The left top bar was left out of the JSON, which is allowed and gives an empty list.
  EXPECT_TRUE(module.leftTopbarList.empty());
  EXPECT_EQ(module.rightTopbarList.size(), 1u);
  EXPECT_EQ(module.componentList.size(), 1u);
  EXPECT_TRUE(parser.messageListFlag());  // raised from a top bar too
}

// 4294967298 is 2^32 + 2, so keeping only its low 32 bits would give 2 and point the tab at the
// second module. It reads as 0 instead, both as text and as a number, and unlike a null id it does
// not fail the layout.
TEST(HVConfigTreeParser, IdsBeyondThirtyTwoBitsReadAsAbsentAndNeverAliasAnother) {
  HVConfigTreeParser parser;
  const auto body = parsed(R"({"navigation":{"type":"bottom","navItemList":[{"moduleId":"4294967298"}]},
      "moduleList":[{"id":4294967298,"type":"full"},{"id":2,"type":"full"}]})");
  const auto layout = parser.layout(&body);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->navigation->navigationItemList[0].moduleId, 0);
  ASSERT_EQ(layout->modules.size(), 2u);
  EXPECT_EQ(layout->modules[0]->moduleId, 0);
  EXPECT_EQ(layout->modules[1]->moduleId, 2);
}

}  // namespace
}  // namespace hv
