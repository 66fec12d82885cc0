/*
 * Shows single topic rows in cells of their own, with no page on screen, and measures them.
 * pageRows loads a topic's rows, rowHeight asks the page's own static height rule, and showRow
 * combines that height with a filled cell placed in host_, where expectCellLaidOut can check it.
 * The width has to be set before rows are loaded, because the service is given the current screen
 * width.
 */
#include "topic/TopicCellsTest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "SiteTopicPage.h"
#include "api/HVTopicDetailService.h"
#include "framework/HVRouteTargets.h"
#include "kit/TSLADManager.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "composer/HVAudioHelper.h"
#include "topic/HVTopicContentViewController.h"
#include "topic/HVTopicRowCells.h"
#include "widgets/ZLAttributedLabel.h"

namespace hvtest {

void TopicCellsTest::SetUp() {
  RoutedScreenTest::SetUp();
  alerts_ = std::make_unique<ui::testing::AlertSink>();
  hv::TSLADManager::resetForTesting();
  hv::HVAudioHelper::resetForTesting();
  recordRoute<hv::route::WebView>("HVWebViewController");
  recordRoute<hv::route::ImagePreview>("HVImagePreviewViewController");
  recordRoute<hv::route::TopicContent>("HVTopicContentViewController");
  // Also creates host_, so it needs the window_ that the base SetUp leaves behind.
  setScreenWidth(320);
}

void TopicCellsTest::TearDown() {
  closeWindow();
  hv::HVAudioHelper::resetForTesting();
  alerts_.reset();
  hv::TSLADManager::resetForTesting();
  RoutedScreenTest::TearDown();
}

void TopicCellsTest::setScreenWidth(double W) {
  ui::Screen::main().setBoundsForTesting({0, 0, W, 568});
  window_->setFrame({0, 0, W, 568});
  // host_ is a QPointer and turns null once its view is destroyed, so the delete is harmless then.
  // Cells shown at the old width lose their host here.
  if (host_) host_->removeFromSuperview();
  delete host_.data();
  host_ = new ui::View(ui::Rect(0, 0, W, 568));
  window_->addSubview(host_);
}

std::vector<hv::HVTopicRow> TopicCellsTest::pageRows(std::int64_t topicId) {
  hv::HVTopicDetailService service(std::nullopt, std::to_string(topicId), "flat", "0");
  service.screenWidth = ui::Screen::main().bounds().width();
  const auto model = service.refreshGetTopicDetail();
  // A failed load gives an empty list, so a caller looping over the rows must check that it found
  // some.
  return model && model->rs ? model->cellListArr : std::vector<hv::HVTopicRow>{};
}

std::int64_t TopicCellsTest::topicIdOf(const std::string& title) {
  return forumsite::SiteTopicPage::topicIdOf(site(), title);
}

double TopicCellsTest::rowHeight(const hv::HVTopicRow& row, const std::optional<std::string>& titleStyle) {
  return hv::HVTopicContentViewController::heightOfRow(&row, titleStyle);
}

ui::TableViewCell* TopicCellsTest::showRow(const hv::HVTopicRow& row, const std::optional<std::string>& titleStyle) {
  const double height = rowHeight(row, titleStyle);
  ui::TableViewCell* cell = hv::topicRowCell(nullptr, row, {"flat", titleStyle, {}});
  // As the list does: the row gets its asked height once filled; rows shown one after another stack up.
  double y = 0;
  // With a host 568 high, rows of 300 and 200 land at 0 and 300; a third of 100 would end at 600,
  // so it goes back to 0, over the first.
  for (const ui::View* shown : host_->subviews()) y = std::max(y, shown->bottom());
  if (y + height > host_->h()) y = 0;
  cell->setFrame({0, y, ui::Screen::main().bounds().width(), height});
  host_->addSubview(cell);
  cell->layoutIfNeeded();
  return cell;
}

void expectCellLaidOut(ui::TableViewCell* cell, double height, double W) {
  const std::vector<ui::View*> skipped{cell->backgroundView(), cell->selectedBackgroundView()};
  for (ui::View* view : ui::testing::allViews(cell)) {
    if (view == cell || !ui::testing::isVisible(view) || view->frame().isEmpty()) continue;
    bool background = false;
    for (const ui::View* v = view; v && v != cell; v = v->superview()) {
      // Looking at the ancestors too leaves out whatever sits inside a background view.
      background = background || std::find(skipped.begin(), skipped.end(), v) != skipped.end();
    }
    if (background) continue;
    ui::Rect r = view->superview()->convertRect(view->frame(), cell);
    // What a clipping parent cuts off is not drawn.
    for (const ui::View* v = view->superview(); v && v != cell; v = v->superview()) {
      // For example, a view 50 high at y 80, in a clipping parent 100 high at the cell's top,
      // keeps 20.
      if (v->clipsToBounds())
        r = ui::Rect::fromQt(r.toQt().intersected(v->superview()->convertRect(v->frame(), cell).toQt()));
    }
    if (r.isEmpty()) continue;
    SCOPED_TRACE(testing::Message() << typeid(*view).name() << " at " << r.x() << "," << r.y() << " " << r.width()
                                    << "x" << r.height() << " text " << view->displayedText().substr(0, 40));
    EXPECT_GE(r.y(), -0.01);
    EXPECT_LE(r.maxY(), height + 0.01);
    if (auto* rich = dynamic_cast<hv::ZLAttributedLabel*>(view)) {
      // r is already clipped, so text partly cut by a parent fails here too.
      EXPECT_LE(rich->sizeThatFits({r.width(), 1e9}).height, r.height() + 0.5);
      EXPECT_LE(r.maxX(), W + 0.5);
    } else if (auto* label = dynamic_cast<ui::Label*>(view); label && label->numberOfLines() == 0) {
      EXPECT_LE(label->sizeThatFits({r.width(), 0}).height, r.height() + 0.5);
    }
  }
}

}  // namespace hvtest
