/*
 * Checks how a component element is turned into a page body. elementOf() builds an element from
 * type, style and module id, HVComponentViewHelper names or makes the body for it, and
 * HVScreenRegistry supplies the maker registered under that name and logs names it could not
 * serve. Module references are resolved through the configuration in HVAppGlobals, so a test that
 * uses them calls installModules() first. The registry is a shared object, and the log checks
 * count on each test starting with an empty log.
 */
#include <gtest/gtest.h>

#include "framework/FrameworkFixture.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVKitViews.h"
#include "framework/HVScreenRegistry.h"
#include "platform/testing/Testing.h"

namespace hvtest {
namespace {

using FactoryTest = FrameworkTest;

// Unset arguments stay unset in the model instead of becoming empty strings. The model and
// extParams are filled in whatever the arguments, which leaves the missing-model case to the tests
// that build a bare element themselves.
std::shared_ptr<hv::HVComponentViewBaseModel> elementOf(std::optional<std::string> type,
                                                        std::optional<std::string> style = {},
                                                        std::optional<std::string> moduleId = {}) {
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->type = std::move(type);
  element->model->style = std::move(style);
  element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
  element->model->extParams->moduleId = std::move(moduleId);
  return element;
}

// The ids are the ones the moduleRef rows spell as text: moduleId "2" has to find the module with
// the number 2, whose type is custom.
void installModules() {
  auto config = std::make_shared<hv::HVConfigModel>();
  for (auto [id, type] :
       std::vector<std::pair<int, std::string>>{{1, "news"}, {2, "custom"}, {3, "full"}, {4, "imageTextList"}}) {
    auto module = std::make_shared<hv::HVModuleModel>();
    module->moduleId = id;
    module->type = type;
    config->moduleList.push_back(module);
  }
  hv::HVAppGlobals::shared().setGlobalConfigModel(config);
}

struct Row {
  std::optional<std::string> type, style, moduleId;
  std::string body;
};

TEST_F(FactoryTest, EveryRowPicksItsBody) {
  installModules();
  // Near misses sit beside the hits: "image2" picks the photo list for topiclistSimple while
  // "Image" falls back to the plain topic list. For moduleRef the body follows the type of the
  // module found, so id 1 (news) and id 4 (imageTextList) end at the same view.
  const std::vector<Row> rows = {
      {"topiclistSimple", "image2", {}, "HVTopicPhotoListComponentView"},
      {"topiclistSimple", "Image", {}, "HVTopicListComponentView"},
      {"topiclistSimple", {}, {}, "HVTopicListComponentView"},
      {"newslist", "image", {}, "HVTopicPhotoListComponentView"},
      {"newslist", "card", {}, "HVPortalsListComponentView"},
      {"forumlist", "boardSplit", {}, "HVBoardListSplitComponentView"},
      {"forumlist", "flat", {}, "HVBoardListComponentView"},
      {"replyList", {}, {}, "HVNoticeListComponentView"},
      {"newFirendList", {}, {}, "HVNoticeListComponentView"},
      {"mobileTesr", {}, {}, "HVMobileTestComponentView"},
      {"discover", {}, {}, "HVSquareComponentView"},
      {"livelist", {}, {}, "ZVLiveListView"},
      {"imageTextList", {}, {}, "HVImageTextListView"},
      {"moduleRef", {}, "1", "HVImageTextListView"},
      {"moduleRef", {}, "2", "HVCustomComponentView"},
      {"moduleRef", {}, "4", "HVImageTextListView"},
      {"moduleRef", {}, "3", "HVBaseComponentView"},           // a full module has no body of its own
      {"moduleRef", {}, "99", "HVBaseComponentView"},          // no such module
      {"moduleRef", {}, "4294967298", "HVBaseComponentView"},  // 2^32 + 2 is not module 2
      {"moduleRef", {}, {}, "HVBaseComponentView"},
      {"Login", {}, {}, "HVBaseComponentView"},  // types compare case-sensitively
      {"userinfo", {}, {}, "HVBaseComponentView"},
      {"weather", {}, {}, "HVBaseComponentView"},
      {{}, {}, {}, "HVBaseComponentView"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type.value_or("(none)") + " " + row.style.value_or("") + " " + row.moduleId.value_or(""));
    // The element lives only until the end of this full expression, which is long enough because
    // the helper's answer is compared within it.
    EXPECT_EQ(hv::HVComponentViewHelper::componentClassNameFor(elementOf(row.type, row.style, row.moduleId).get()),
              row.body);
  }
  hv::HVComponentViewBaseModel noModel;
  EXPECT_EQ(hv::HVComponentViewHelper::componentClassNameFor(&noModel), "HVBaseComponentView");
  EXPECT_EQ(hv::HVComponentViewHelper::componentClassNameFor(nullptr), "HVBaseComponentView");
}

TEST_F(FactoryTest, AnUnknownTypeGivesThePlainBodyOfTheFrame) {
  std::unique_ptr<hv::HVBaseComponentView> body(
      hv::HVComponentViewHelper::getComponentViewWith(elementOf("fansList").get(), {0, 64, 375, 603}));
  // typeid compares the exact class; a dynamic_cast would also accept a subclass.
  EXPECT_EQ(typeid(*body), typeid(hv::HVBaseComponentView));
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(body->frame(), (ui::Rect{0, 64, 375, 603}));
  EXPECT_EQ(body->getTopBarButtonModel(), nullptr);
  EXPECT_EQ(body->getTopNavigationTitle(), "");
  EXPECT_TRUE(hv::HVScreenRegistry::shared().missingLog().empty());
}

TEST_F(FactoryTest, AKnownBodyNotBuiltYetShowsAPlaceholderNamingItAndLogs) {
  std::unique_ptr<hv::HVBaseComponentView> body(
      hv::HVComponentViewHelper::getComponentViewWith(elementOf("login").get(), {0, 64, 375, 603}));
  auto* placeholder = dynamic_cast<hv::HVPlaceholderComponentView*>(body.get());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->className(), "HVLoginComponentView");
  EXPECT_NE(ui::testing::findViewWithText(body.get(), "HVLoginComponentView"), nullptr);
  EXPECT_NE(ui::testing::findViewWithText(body.get(), "login"), nullptr);
  // The size is asserted first because the next line indexes the log; exactly one entry also shows
  // that making one body logs once.
  ASSERT_EQ(hv::HVScreenRegistry::shared().missingLog().size(), 1u);
  EXPECT_NE(hv::HVScreenRegistry::shared().missingLog()[0].find("HVLoginComponentView"), std::string::npos);
}

TEST_F(FactoryTest, ARegisteredBodyIsMadeWithTheFrame) {
  registerFakes();
  std::unique_ptr<hv::HVBaseComponentView> body(
      hv::HVComponentViewHelper::getComponentViewWith(elementOf("login").get(), {0, 64, 375, 603}));
  EXPECT_EQ(dynamic_cast<hv::HVPlaceholderComponentView*>(body.get()), nullptr);
  EXPECT_EQ(body->frame(), (ui::Rect{0, 64, 375, 603}));
  // Of the targets the registry expects, only this one is left after registerFakes(), so a newly
  // expected name shows up in this list until the fixture registers it.
  EXPECT_TRUE(hv::HVScreenRegistry::shared().unregisteredTargets() == std::vector<std::string>{"HVSignInView"});
}

// A later layer's view reaches a page through its interface; an unregistered one leaves a log line and no view.
TEST_F(FactoryTest, EmbeddedViewsComeFromTheLayerThatRegisteredThem) {
  struct Banner : hv::TSLSlideViewInterface {
    using TSLSlideViewInterface::TSLSlideViewInterface;
    void addSubInfoWithImageURL(const std::string&, const std::string&) override {}
    void clearSubInfos() override {}
    void drawSlideView() override {}
    void setSlideDelegate(hv::TSLSlideViewDelegate*) override {}
  };
  auto& registry = hv::HVScreenRegistry::shared();
  // Asked before anything is registered under the name, makeView gives null and one log line; the
  // registration has to stay below this check.
  EXPECT_EQ(registry.makeView<hv::TSLSlideViewInterface>("TSLSlideView", {0, 0, 320, 140}), nullptr);
  ASSERT_EQ(registry.missingLog().size(), 1u);
  EXPECT_NE(registry.missingLog()[0].find("TSLSlideView"), std::string::npos);

  registry.registerView<hv::TSLSlideViewInterface>("TSLSlideView",
                                                   [](const ui::Rect& frame) { return new Banner(frame); });
  std::unique_ptr<hv::TSLSlideViewInterface> banner(
      registry.makeView<hv::TSLSlideViewInterface>("TSLSlideView", {0, 0, 320, 140}));
  ASSERT_NE(dynamic_cast<Banner*>(banner.get()), nullptr);
  EXPECT_EQ(banner->frame(), (ui::Rect{0, 0, 320, 140}));
  EXPECT_TRUE(registry.isRegistered("TSLSlideView"));
}

TEST_F(FactoryTest, AnElementWithoutAModelStillReachesThePlainBody) {
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  // The factory takes a raw pointer and the body a shared one, so the element is kept in a named
  // variable and handed over in a second step.
  std::unique_ptr<hv::HVBaseComponentView> body(hv::HVComponentViewHelper::getComponentViewWith(element.get(), {}));
  body->setComponetElement(element);
  EXPECT_EQ(body->element(), element);
  EXPECT_EQ(body->parentViewController(), nullptr);
}

TEST_F(FactoryTest, GoBackOnTheRootLeavesTheStack) {
  hv::HVBaseComponentView body;
  body.goBack();
  // A pop could still be under way right after goBack(), so the depth is read once transitions
  // have finished.
  settle();
  EXPECT_EQ(depth(), 1u);
}

}  // namespace
}  // namespace hvtest
