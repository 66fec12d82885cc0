/*
 * Checks the form that reports a user, a thread or a post, from the style and id it is given to
 * the fields the site receives and the alerts shown. The tests build the view directly through
 * open instead of pushing a screen, then drive it by picking a reason, setting the text and
 * submitting or tapping. The site replies by itself or with an injected failure. Alerts and
 * requests add up over a test, so the checks use the latest one or a running total.
 */
#include "web/report/HVReportingComponentView.h"

#include <gtest/gtest.h>

#include <QImage>

#include "core/HVGlobal.h"
#include "core/HVStringHelpers.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/RoutedScreenTest.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"

namespace {

class HVReportingComponentViewTest : public hvtest::RoutedScreenTest {
 protected:
  hv::HVReportingComponentView* open(const std::string& style, const std::string& id) {
    auto element = std::make_shared<hv::HVComponentViewBaseModel>();
    element->uid = id;
    element->model = std::make_shared<hv::HVComponentModel>();
    element->model->type = "report";
    element->model->style = style;
    // Replaces and destroys the form of an earlier open, so pointers to it or its views must not
    // be kept. The new form starts with no reason picked.
    report_ = std::make_unique<hv::HVReportingComponentView>(ui::Rect{0, 0, 320, 504});
    report_->setComponetElement(element);
    return report_.get();
  }
  std::size_t sent() { return site().requestsTo("URL_SUFFIX_REPORTUSERORTOPIC").size(); }

  ui::testing::AlertSink sink_;
  // Declared after the sink, so the form is destroyed first, while the sink still exists.
  std::unique_ptr<hv::HVReportingComponentView> report_;
};

TEST_F(HVReportingComponentViewTest, EachIdTypeAndTheReasonReachTheSiteEscaped) {
  struct Case {
    const char* style;
    const char* idType;
    const char* hintKey;
  };
  // The style "7" has no meaning of its own and falls back to a post, as "2" does.
  for (const Case& c : {Case{"0", "user", "report_view_reporttheuser"}, Case{"1", "thread", "report_view_reportthethread"},
                        Case{"2", "post", "report_view_reportthepost"}, Case{"7", "post", "report_view_reportthepost"}}) {
    open(c.style, "12");
    EXPECT_EQ(report_->idType(), c.idType) << c.style;
    EXPECT_EQ(report_->wordLab()->text(), hv::HVLocalizedString(c.hintKey)) << c.style;
  }

  hvtest::logInDemoMember(site(), 2);
  open("1", "12");
  report_->downListBtnClick();
  EXPECT_FALSE(report_->isDownListViewHidden());
  report_->pickReason(3);
  EXPECT_TRUE(report_->isDownListViewHidden());
  // Unescaped, the & would end the form field and the rest of the words would be lost.
  report_->textView()->setText("a&b#c");
  report_->submit();
  ASSERT_TRUE(pumpUntil([&] { return !sink_.alerts().empty(); }));
  const std::string message = "[" + hv::HVLocalizedString("report_view_otherreason") + "]a&b#c";
  // The request carries the escaped message, while the row the site stores, checked below, holds
  // the plain one.
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_REPORTUSERORTOPIC", "message"),
            hv::stringByURLEncodingStringParameter(message));
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_REPORTUSERORTOPIC", "idType"), "thread");
  EXPECT_EQ(site().db().query("SELECT message FROM reports").at(0).at("message").as_string(), message);
  EXPECT_EQ(sink_.alerts().back().message, hv::HVLocalizedString("report_view_reportsuccess"));
  EXPECT_FALSE(report_->reportButton()->isEnabled()) << "a sent report is not sent again";

  // A new form is needed because the one already sent keeps its button off.
  open("0", "3");
  report_->pickReason(0);
  report_->submit();
  ASSERT_TRUE(pumpUntil([&] { return sink_.alerts().size() == 2; }));
  EXPECT_EQ(hvtest::lastSentField(site(), "URL_SUFFIX_REPORTUSERORTOPIC", "message"),
            hv::stringByURLEncodingStringParameter("[" + hv::HVLocalizedString("report_view_adultcontent") + "]"))
      << "no words: the reason alone";
}

TEST_F(HVReportingComponentViewTest, NoReasonOneSendAtATimeAndAFailureLetsItTryAgain) {
  hvtest::logInDemoMember(site(), 2);
  open("0", "3");
  // Without a reason the alert comes at once, with no pumping, and no request leaves.
  report_->submit();
  ASSERT_EQ(sink_.alerts().size(), 1u);
  EXPECT_EQ(sink_.alerts()[0].title, hv::HVLocalizedString("report_view_commitfail"));
  EXPECT_EQ(sink_.alerts()[0].message, hv::HVLocalizedString("report_view_pleaseselect"));
  EXPECT_EQ(sent(), 0u);
  EXPECT_TRUE(report_->reportButton()->isEnabled());

  // With alert 1 the site's own error text is shown; with alert 0, injected further down, the form
  // shows its general failure text and not the "x".
  site().inject("URL_SUFFIX_REPORTUSERORTOPIC", {.body = R"({"rs":0,"head":{"errInfo":"举报太频繁","alert":1}})", .times = 1});
  report_->pickReason(1);
  ui::testing::tap(report_->reportButton());
  ui::testing::tap(report_->reportButton());
  // Waits for the button and not for an alert, because the alert about the missing reason is
  // already in the sink and would end the wait at once.
  ASSERT_TRUE(pumpUntil([&] { return report_->reportButton()->isEnabled(); }));
  EXPECT_EQ(sent(), 1u) << "a double tap sends one report";
  EXPECT_EQ(sink_.alerts().back().message, "举报太频繁");

  site().inject("URL_SUFFIX_REPORTUSERORTOPIC", {.body = R"({"rs":0,"head":{"errInfo":"x","alert":0}})", .times = 1});
  // The reason picked before the failure is still set, so the retry goes out without picking
  // again.
  ui::testing::tap(report_->reportButton());
  ASSERT_TRUE(pumpUntil([&] { return sent() == 2u && report_->reportButton()->isEnabled(); }));
  EXPECT_EQ(sink_.alerts().back().message, hv::HVLocalizedString("report_view_reportfail"));
}

TEST_F(HVReportingComponentViewTest, TheButtonAndTheReasonListAreDrawnAcrossTheirWholeAreas) {
  open("1", "12");
  report_->downListBtnClick();
  ui::testing::advanceTime(1);  // the list has opened
  struct Case {
    const char* name;
    ui::View* view;
  };
  // Takes the first child in both cases, so the test relies on the background picture being added
  // before its siblings.
  for (const Case& c : {Case{"button", report_->reportButton()->superview()->subviews().at(0)},
                        Case{"reason list", report_->downListView()->subviews().at(0)}}) {
    SCOPED_TRACE(c.name);
    const QImage image = c.view->renderImage(1);
    ASSERT_FALSE(image.isNull());
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    // Guards the comparison below: in a fully transparent picture all points would match too.
    EXPECT_GT(middle.alpha(), 200);
    // Far from the middle on either side the picture is the same colour, not the window behind it.
    for (const QPoint at : {QPoint(8, image.height() / 2), QPoint(image.width() - 9, image.height() / 2),
                            QPoint(image.width() / 2, image.height() - 9)})
      EXPECT_EQ(image.pixelColor(at), middle) << at.x() << "," << at.y();
  }
}

}  // namespace
