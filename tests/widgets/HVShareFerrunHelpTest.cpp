/*
 * Follows a photo or a web page from a share call to the item that is sent. The helper either
 * opens a sheet of targets, which the test answers by button title, or is given the platform
 * directly. Afterwards the tests compare the sent items and the platform and result passed to the
 * callback. The helper is one shared instance, so the fixture resets it before and after each
 * test.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/HVGlobal.h"
#include "platform/Window.h"
#include "platform/testing/AlertSink.h"
#include "support/PlatformTest.h"
#include "widgets/HVShareFerrunHelp.h"

namespace {

using hv::HVLocalizedString;
using hv::HVShareFerrunHelp;

class HVShareFerrunHelpTest : public hvtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The shared instance outlives a test, so items sent or settings made by an earlier one would
    // otherwise show up here.
    share().resetForTesting();
    window->makeKeyAndVisible();
  }
  void TearDown() override {
    share().resetForTesting();
    PlatformTest::TearDown();
  }
  static HVShareFerrunHelp& share() { return HVShareFerrunHelp::sharedInstance(); }

  std::unique_ptr<ui::Window> window = std::make_unique<ui::Window>(ui::Rect{0, 0, 320, 568});
  ui::testing::AlertSink sink;
  std::vector<std::pair<int, bool>> results;
  // Appends each outcome, so an empty results list means the callback did not run at all. That is
  // how a cancelled share differs from a failed one, which would leave an entry with false.
  HVShareFerrunHelp::Block record = [this](int platform, bool ok) { results.emplace_back(platform, ok); };
};

TEST_F(HVShareFerrunHelpTest, APhotoOpensTheTargetsAndSendsTheLargePicture) {
  share().sharePhotoWithPhotoUrl("", nullptr, record);
  EXPECT_TRUE(sink.alerts().empty()) << "an empty address does nothing";

  share().sharePhotoWithPhotoUrl("http://127.0.0.1:8870/pic/7_xgsize.png", nullptr, record);
  ASSERT_EQ(sink.alerts().size(), 1u);
  EXPECT_EQ(sink.alerts()[0].kind, "sheet");
  // The order is part of the check: five targets, then cancel at the end.
  EXPECT_EQ(sink.alerts()[0].buttons,
            (std::vector<std::string>{
                HVLocalizedString("share_target_wechat"), HVLocalizedString("share_target_moments"),
                HVLocalizedString("share_target_weibo"), HVLocalizedString("share_target_qq"),
                HVLocalizedString("share_target_qzone"), HVLocalizedString("HV_AlertCancelButtonTitle")}));
  ASSERT_TRUE(sink.answer(HVLocalizedString("share_target_qq")));
  ASSERT_EQ(share().sentItems().size(), 1u);
  const auto& sent = share().sentItems()[0];
  EXPECT_EQ(sent.platform, HVShareFerrunHelp::QQ);
  EXPECT_EQ(sent.item.messageType, hv::HVShareItem::Photo);
  // The expected address comes from the same replacing function, so the test follows that function
  // if its naming rule changes.
  EXPECT_EQ(sent.item.imageUrl, hv::HVxgsizeReplacingByBig("http://127.0.0.1:8870/pic/7_xgsize.png"));
  EXPECT_EQ(sent.item.link, "http://127.0.0.1:8870/download");
  EXPECT_EQ(sent.item.siteKey, "Hq7bDemoSite2");
  // The second argument was null, yet the item still carries preview bytes.
  EXPECT_FALSE(sent.item.previewPng.empty());
  EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{HVShareFerrunHelp::QQ, true}}));
}

TEST_F(HVShareFerrunHelpTest, AWebPageWithoutAddressToastsAndCancelSendsNothing) {
  share().shareWebWithHVShareMode(hv::HVShareMode{"标题", "正文", "", ""}, record);
  EXPECT_EQ(sink.toasts(), (std::vector<std::pair<std::string, double>>{{HVLocalizedString("share_ferrun_error"), 1}}));
  // This overload names its platform and needs no sheet; the missing address stops it as well.
  share().shareWebWithHVShareMode(hv::HVShareMode{"标题", "正文", "", ""}, HVShareFerrunHelp::Weibo, record);
  EXPECT_TRUE(share().sentItems().empty());

  share().shareWebWithHVShareMode(hv::HVShareMode{"标题", "正文", "http://127.0.0.1:8870/t/1", "icon.png"}, record);
  ASSERT_TRUE(sink.answer(HVLocalizedString("HV_AlertCancelButtonTitle")));
  EXPECT_TRUE(share().sentItems().empty());
  // Neither the two refused calls nor the cancelled sheet reached the callback.
  EXPECT_TRUE(results.empty());

  share().shareWebWithHVShareMode(hv::HVShareMode{"标题", "正文", "http://127.0.0.1:8870/t/1", "icon.png"},
                                  HVShareFerrunHelp::WeChatTimeline, record);
  // Sent without an answer to any sheet, and the only item so far, since the calls above left no
  // record.
  ASSERT_EQ(share().sentItems().size(), 1u);
  EXPECT_EQ(share().sentItems()[0].item.title, "标题");
  EXPECT_EQ(share().sentItems()[0].item.link, "http://127.0.0.1:8870/t/1");
  EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{HVShareFerrunHelp::WeChatTimeline, true}}));
}

TEST_F(HVShareFerrunHelpTest, TheChatAppIsASetting) {
  // False straight after the reset in SetUp; from then on the setter decides.
  EXPECT_FALSE(share().isChatAppInstalled());
  share().setChatAppInstalled(true);
  EXPECT_TRUE(share().isChatAppInstalled());
}

}  // namespace
