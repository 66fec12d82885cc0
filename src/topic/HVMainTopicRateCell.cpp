/*
 * Works out the whole rating table as frames, texts and colours from the model alone, then puts
 * views where that plan says. layoutFor is static and touches no view, so a row's height can be
 * asked before a cell exists, and the filling uses the same numbers, which keeps measured and
 * shown heights equal. The constructor makes the fixed views with stand-by frames;
 * setRateValuesWithCellItem then moves them and adds a label per head and text. Both button
 * handlers read cellItem_ at tap time, so they do nothing until a model has been set.
 */
#include "topic/HVMainTopicRateCell.h"

#include <cmath>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "platform/Button.h"
#include "platform/ImageContext.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topic/HVTopicCellSupport.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "topics/HVTopicLinkOpener.h"

namespace hv {

namespace {

// Vertical steps of the layout, in points. The title band's views are 38 high, so its 44 leaves a
// gap of 6 before the content.
constexpr double kTitleBand = 44, kHeadRow = 26, kRow = 30, kBottomBand = 38, kNoData = 50;

// Rounds to the nearest whole point, so 320.5 becomes 321. Layout and constructor both measure
// from this width and must keep doing so to line up.
double wholeWidth() { return std::floor(topicScreenWidth() + 0.5); }

ui::Color hex(const char* text) { return ui::Color::fromHexString(text); }

ui::Label* panelLabel(const ui::Rect& frame, const std::string& text, const char* color, double size = 14) {
  auto* label = getLabelWithRect(frame, hex(color), ui::Font::boldSystemFont(size));
  label->setText(text);
  return label;
}

}  // namespace

// With three heads and two rows: the heads start at 44, the rows at 70, the bottom band at 130,
// the line lies at 168 and the height is 169. Without data the line lies at 94 and the height is
// 95.
HVMainTopicRateCell::Layout HVMainTopicRateCell::layoutFor(const HVMainTopicRateModel& model) {
  Layout layout{};
  double y = kTitleBand;
  if (!model.hasData) {
    y += kNoData;
  } else {
    const double span = wholeWidth() - 36;
    const auto columns = model.headtArray.size();
    for (std::size_t i = 0; i < columns; ++i) {
      // Two heads: the second spans the last two columns.
      const bool wide = columns == 2 && i == 1;
      // Heads stand on thirds of the span however many there are. On a 320 point screen the span
      // is 284, so the second of two heads starts at 94 + 18 = 112 and is 189 wide.
      const double x = std::floor(span * static_cast<double>(i) / 3) + 18;
      const double width = wide ? std::floor((2 * span) / 3) : std::floor(span / 3);
      layout.heads.push_back({{x, y, width, kHeadRow}, model.headtArray[i], "333333"});
    }
    // Without heads no space is kept for them and the rows follow the title band directly.
    if (columns > 0) y += kHeadRow;
    for (std::size_t row = 0; row < model.listArray.size(); ++row) {
      const auto& texts = model.listArray[row];
      // Each row is divided by its own number of texts, so rows of different lengths need not
      // share columns. An empty row adds no labels but still takes its 30 points.
      const double n = static_cast<double>(texts.size());
      for (std::size_t j = 0; j < texts.size(); ++j) {
        // The total's colour wins over the column colours, so this test comes first. Cells keep
        // just the pointer, which is fine for literals but would dangle for a temporary string.
        const char* color = model.hasTotal && row == 0 ? "0091fd" : (j == 1 || j == 2 ? "12d49b" : "787878");
        layout.texts.push_back(
            {{std::floor(span * static_cast<double>(j) / n) + 18, y, std::floor(span / n), kRow}, texts[j], color});
      }
      y += kRow;
    }
    layout.bottomBandY = y;
    y += kBottomBand;
  }
  // Without data bottomBandY keeps the zero from the initialiser; the band is hidden then, so its
  // place doesn't matter.
  layout.lineY = y;
  layout.height = y + 1;
  return layout;
}

HVMainTopicRateCell::HVMainTopicRateCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double w = wholeWidth();
  setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cellView_ = new ui::View(ui::Rect(0, 0, w, 180));
  cellView_->setBackgroundColor(hex("ffffff"));
  addSubview(cellView_);
  lineBottom_ = new ui::ImageView(ui::Rect(0, 0, w, 0.5));
  lineBottom_->setImage(ui::Image::named("fr_forum_wire.png"));
  cellView_->addSubview(lineBottom_);
  auto* title = panelLabel(ui::Rect(0, 0, 50, 38), HVLocalizedString("HV_Topic_Cell_Rate"), "787878", 16);
  title->setTextAlignment(ui::TextAlignment::Center);
  cellView_->addSubview(title);
  auto* rateBand = new ui::View(ui::Rect(50, 0, w - 50, 38));
  rateBand->setBackgroundColor(hex("f0f0f0"));
  cellView_->addSubview(rateBand);
  reteButton_ = new ui::Button(ui::Rect(w - 123, 5, 103, 29));
  reteButton_->setBackgroundImage(ui::Image::named("fr_forum_ico57_n.png"));
  reteButton_->setBackgroundImage(ui::Image::named("fr_forum_ico57_h.png"), ui::StateHighlighted);
  reteButton_->addAction(
      [this](ui::Control&) {
        // Rating is a member's act: the login page first.
        if (cellItem_ && cellItem_->rateDic && !HVTopicDetailFunctionHelper::cheakNeedLogin()) {
          const boost::json::value item(*cellItem_->rateDic);
          if (const auto action = textIfPresent(hv_getObjectForKey(&item, "action"))) {
            HVTopicLinkOpener::open(*action);
          }
        }
      },
      ui::TouchUpInside);
  cellView_->addSubview(reteButton_);
  bottomView_ = new ui::View(ui::Rect(0, 0, w, kBottomBand));
  // Needs bottomView_ to exist. It also runs before the show-all button is added, so the button's
  // white background lies over the dashes and breaks the line behind its title.
  drawLineWithHeight();
  showAll_ = new ui::Button(ui::Rect(std::floor(w / 2) - 40, 10, 88, 21));
  showAll_->setBackgroundColor(hex("ffffff"));
  showAll_->setTitle(HVLocalizedString("HV_Topic_Cell_RateM"));
  showAll_->setTitleColor(hex("3380de"));
  showAll_->titleLabel()->setFont(ui::Font::systemFont(16));
  showAll_->addAction(
      [this](ui::Control&) {
        if (cellItem_ && !cellItem_->showAllUrl.empty()) HVTopicLinkOpener::open(cellItem_->showAllUrl);
      },
      ui::TouchUpInside);
  bottomView_->addSubview(showAll_);
  cellView_->addSubview(bottomView_);
  noDataView_ = new ui::View(ui::Rect(0, 0, w, kNoData));
  auto* notice = panelLabel(ui::Rect(20, 10, 224, 20), HVLocalizedString("HV_Topic_Cell_NoRate"), "787878");
  noDataView_->addSubview(notice);
  auto* icon = new ui::ImageView(ui::Rect(242, 0, 25, 25));
  icon->setImage(ui::Image::named("fr_forum_ico59_n"));
  noDataView_->addSubview(icon);
  cellView_->addSubview(noDataView_);
}

// The dash pattern counts in pen widths, which gives 5 points drawn and 5 left out with this 1
// point pen.
void HVMainTopicRateCell::drawLineWithHeight() {
  const double width = wholeWidth() - 20;
  auto* dashes = new ui::ImageView(ui::Rect(10, 20, width, 10));
  dashes->setImage(ui::drawImage({width, 10}, [width](QPainter& painter) {
    QPen pen(hex("787878").toQColor());
    pen.setCapStyle(Qt::RoundCap);
    pen.setDashPattern({5, 5});
    painter.setPen(pen);
    painter.drawLine(QPointF(0, 0), QPointF(width, 0));
  }));
  bottomView_->addSubview(dashes);
}

// A null model leaves the views as they were and turns the button handlers off, since both check
// cellItem_.
void HVMainTopicRateCell::setRateValuesWithCellItem(std::shared_ptr<HVMainTopicRateModel> model) {
  cellItem_ = std::move(model);
  if (!cellItem_) return;
  const Layout layout = layoutFor(*cellItem_);
  reteButton_->setHidden(!cellItem_->hasMyRate);
  bottomView_->setHidden(!cellItem_->hasData);
  noDataView_->setHidden(cellItem_->hasData);
  noDataView_->setY(kTitleBand);
  // Labels are added here and none is taken away, so a second filling would lay its texts over the
  // first. Reusing cells would need these labels tracked and removed.
  for (const auto& cells : {layout.heads, layout.texts}) {
    for (const auto& cell : cells) cellView_->addSubview(panelLabel(cell.frame, cell.text, cell.color));
  }
  bottomView_->setY(layout.bottomBandY);
  cellView_->setH(layout.height);
  lineBottom_->setY(layout.lineY);
  setH(layout.height);
}

}  // namespace hv
