/*
 * Registers tour stops that stack topic rows in a plain scroll view, using the same height and
 * cell functions as the topic page. A stop gets its rows either from a topic found by the start of
 * its title or from models made here, and show then pushes a CellGallery and waits for late
 * pictures. When a row reports a new height, the gallery rebuilds the whole stack.
 */
#include "topic/HVTopicCellsTour.h"

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "api/HVTopicDetailService.h"
#include "api/HVTopicListModel.h"
#include "api/HVTopicListService.h"
#include "core/HVGlobal.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TableViewCell.h"
#include "platform/ViewController.h"
#include "platform/testing/TourStops.h"
#include "topic/HVTopicContentViewController.h"
#include "topic/HVTopicRowCells.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// Rows stacked at the heights the page would ask, laid out again whenever a row learns its height.
class CellGallery : public ui::ViewController {
 public:
  explicit CellGallery(std::vector<HVTopicRow> rows) : rows_(std::move(rows)) {}

  void loadView() override {
    ui::ViewController::loadView();
    // Below the status bar, which would hide the first row's top.
    const double top = ui::Screen::main().statusBarHeight();
    scroll_ = new ui::ScrollView({0, top, view()->w(), view()->h() - top});
    scroll_->setBackgroundColor(ui::Color::fromHexString("#e8e8e8"));
    view()->addSubview(scroll_);
    build();
  }

 private:
  // Starts from nothing on every call, since one changed height moves all the rows below it. The
  // old cells are deleted later and not at once, because the call can come from one of them.
  void build() {
    for (auto* old : scroll_->subviews()) {
      old->removeFromSuperview();
      old->deleteLater();
    }
    const double w = ui::Screen::main().bounds().width();
    double y = 0;
    // The callback holds the gallery weakly: a picture that arrives after the stop has ended finds
    // no gallery and does nothing, and the cells do not keep their own page alive.
    std::weak_ptr<ui::ViewController> self = weak_from_this();
    const HVTopicRowCellSetup setup{"flat", std::nullopt, [self](const void*) {
                                      if (auto gallery = std::dynamic_pointer_cast<CellGallery>(self.lock()))
                                        gallery->build();
                                    }};
    for (const auto& row : rows_) {
      // Asked before the cell is made, as a table would do, so a height that differs from the
      // cell's content shows up as a gap or an overlap.
      const double height = HVTopicContentViewController::heightOfRow(&row, std::nullopt);
      auto* cell = topicRowCell(nullptr, row, setup);
      cell->setFrame({0, y, w, height});
      scroll_->addSubview(cell);
      y += height + 1;  // a grey gap marks where each row ends
    }
    scroll_->setContentSize({w, y});
  }

  std::vector<HVTopicRow> rows_;
  ui::ScrollView* scroll_ = nullptr;
};

// A demo topic of these boards whose title starts so.
std::optional<std::string> topicTitled(const std::string& prefix) {
  // The boards are tried in this order and the first match wins. A board whose list fails to load
  // is passed over, so nullopt means that no loaded list had such a title.
  for (const char* board : {"2", "3"}) {
    HVTopicListService list(board, 50);
    const auto page = list.getTopicListModelWithPage(1, false);
    if (!page) continue;
    for (const auto& row : page->topicList) {
      const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&row);
      if (topic && *topic && (*topic)->title && (*topic)->title->starts_with(prefix)) return (*topic)->sourceId;
    }
  }
  return std::nullopt;
}

std::vector<HVTopicRow> pageOf(const std::string& topicId) {
  HVTopicDetailService service(std::nullopt, topicId, "flat", "0");
  service.screenWidth = ui::Screen::main().bounds().width();
  const auto page = service.refreshGetTopicDetail();
  // A failed load gives no rows, which show turns into a skipped stop.
  return page && page->rs ? page->cellListArr : std::vector<HVTopicRow>{};
}

// The rows of a page before (main post) or from (replies) its first reply.
std::vector<HVTopicRow> part(const std::vector<HVTopicRow>& rows, bool replies) {
  const auto first = std::find_if(rows.begin(), rows.end(), [](const HVTopicRow& row) {
    return std::holds_alternative<std::shared_ptr<HVReplyTopModel>>(row);
  });
  // On a page without replies the search ends at the end of the rows, so the replies are empty and
  // the main post is the whole page.
  return replies ? std::vector<HVTopicRow>(first, rows.end()) : std::vector<HVTopicRow>(rows.begin(), first);
}

void show(TourContext& t, std::vector<HVTopicRow> rows) {
  if (rows.empty()) return t.skip();
  t.navigation().pushViewController(std::make_shared<CellGallery>(std::move(rows)), false);
  t.advance(0.5);
  // The condition is never true, so this pumps for the full time instead of ending early.
  t.pumpUntil([] { return false; }, 1.5);  // pictures arrive and their rows grow
}

void pageStop(int order, const std::string& name, const std::string& prefix, bool replies) {
  // Prefix and half are captured by value because the lambda runs after pageStop has returned; the
  // topic is looked up only then.
  ui::testing::TourStops::shared().add(order, name, [prefix, replies](TourContext& t) {
    const auto id = topicTitled(prefix);
    show(t, id ? part(pageOf(*id), replies) : std::vector<HVTopicRow>{});
  });
}

std::shared_ptr<HVMainTopicVoteInfo> poll(int status) {
  const double w = ui::Screen::main().bounds().width();
  auto model = std::make_shared<HVMainTopicVoteInfo>();
  model->topicId = std::string("0");
  model->frameOrigin = {15, 0};
  model->maxW = w - 20;
  model->type = boost::json::value(2);
  model->totalNum = boost::json::value(2);
  model->pollStatus = boost::json::value(status);
  model->isVisible = boost::json::value(1);
  const std::vector<std::pair<const char*, int>> options{{"周六上午", 7}, {"周六下午", 3}, {"周日全天", 12}};
  for (const auto& [name, votes] : options) {
    HVPollItemListModel option;
    option.name = name;
    // The vote count doubles as the option's id, so the counts above must differ from one another.
    option.pollItemId = boost::json::value(votes);
    option.totalNum = boost::json::value(votes);
    // Whole-number division against the 22 votes of 7 + 3 + 12: the options show 31%, 13% and 54%.
    option.percent = std::to_string(votes * 100 / 22) + "%";
    model->pollItemList.push_back(option);
  }
  return model;
}

// Texts no row should choke on: one endless word, emoji and emoticons, right-to-left script, a huge number.
std::vector<HVTopicRow> hostileRows() {
  const double w = ui::Screen::main().bounds().width();
  std::vector<HVTopicRow> rows;
  for (const std::string& text :
       {std::string(300, 'W'), std::string("😀🎉👍🏽👨‍👩‍👧‍👦[微笑][大笑][不存在]"),
        std::string("مرحبا بالعالم שלום עולם mixed 123"), std::string("99999999999999999999999999999999999999"),
        std::string()}) {
    auto item = std::make_shared<HVContentTextInfo>();
    item->infor = text;
    item->frameOrigin = {15, 7.5};
    item->maxW = w - 30;
    item->font.pointSize = 18;
    rows.emplace_back(item);
  }
  auto quote = std::make_shared<HVQuoteModel>();
  // The blank ends are there for the quote cell to trim; the 200 letters without a space test
  // wrapping inside the bubble.
  quote->quoteContent = "\n  " + std::string(200, 'Q') + "😀 \n\n";
  quote->frameOrigin = {42, 2};
  quote->maxW = w - 61;
  quote->font.pointSize = 14;
  rows.emplace_back(quote);
  auto link = std::make_shared<HVContentUrlInfo>();
  link->infor = std::string(150, 'L');
  link->url = "javascript:alert(1)";
  link->frameOrigin = {42, 2};
  link->maxW = w - 61;
  rows.emplace_back(link);
  return rows;
}

}  // namespace

void addTopicCellsTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  // This stop and the next show two halves of one topic, cut at its first reply.
  pageStop(550, "cells-main-post", "图文帖", false);
  pageStop(551, "cells-replies", "图文帖", true);
  stops.add(552, "cells-poll", [](TourContext& t) { show(t, {poll(2), poll(1)}); });
  pageStop(553, "cells-activity", "活动：", false);
  pageStop(554, "cells-voice", "语音帖", false);
  stops.add(555, "cells-hostile-text", [](TourContext& t) { show(t, hostileRows()); });
}

}  // namespace hv
