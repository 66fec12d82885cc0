#pragma once
// Topic page rows against the local site: rows come from the site's replies through the topic service, and
// each is shown in its own cell the way the page makes and fills it. Routes the cells open are recorded.
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVTopicRow.h"
#include "platform/TableViewCell.h"
#include "platform/testing/AlertSink.h"
#include "screen-support/routed/RoutedScreenTest.h"

namespace hvtest {

class TopicCellsTest : public RoutedScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void setScreenWidth(double W);
  // Page 1 of a topic as the page would get it on a screen of the current width.
  std::vector<hv::HVTopicRow> pageRows(std::int64_t topicId);
  std::int64_t topicIdOf(const std::string& title);

  // The height the page asks of a row before any cell exists.
  static double rowHeight(const hv::HVTopicRow& row, const std::optional<std::string>& titleStyle = std::nullopt);
  // A new cell for the row, filled, sized to the asked height and shown in the window.
  ui::TableViewCell* showRow(const hv::HVTopicRow& row, const std::optional<std::string>& titleStyle = std::nullopt);

  std::unique_ptr<ui::testing::AlertSink> alerts_;
  QPointer<ui::View> host_;  // where shown cells live, over everything in the window
};

// What a cell of a row `height` high on a screen W wide shows lies inside the row (as far as clipping parents
// let it show), and no text of it is cut.
void expectCellLaidOut(ui::TableViewCell* cell, double height, double W);

}  // namespace hvtest
