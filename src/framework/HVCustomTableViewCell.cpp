/*
 * Lays out one row of a custom page as a white card: stacked blocks of tiles, an optional header
 * bar and a gap below. The row's style and each block's style together pick a height ratio and
 * margins from a table. These feed both getCellHeight, which the table asks before a cell exists,
 * and setItems, which builds the views, so a change to the stacking rules must be made in both.
 * tileFrames and lineSeparators are pure geometry, while addBlock turns their results into views.
 */
#include "framework/HVCustomTableViewCell.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/HVGlobal.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVCustomItemViews.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"

namespace hv {

namespace {

using Args = HVCustomLayoutArguments;

// One block style's values for the three row styles: byDefault serves layoutDefault, byImage
// layoutImage and lineRatio layoutLine. An absent entry means that the block has no size defined
// for that row style.
struct LayoutValues {
  std::optional<Args> byDefault;
  std::optional<Args> byImage;
  std::optional<float> lineRatio;  // the line style has no margins
};

// Keyed by the block's style and built on the first call. The ratio is block height over screen
// width, so 0.25 on a screen 320 wide gives a block 80 high.
const std::map<std::string, LayoutValues>& layoutTable() {
  const Args image{0.34375f, 5, 5, 5};
  const Args tallImage{0.671875f, 5, 5, 5};
  static const std::map<std::string, LayoutValues> table = {
      {"layoutThreeCol_Low", {Args{0.25f, 12, 8, 10}, image, 0.25f}},
      {"layoutTwoCol_Low", {Args{0.25f, 12, 8, 12}, image, 0.25f}},
      {"layoutFourCol", {Args{0.25f, 12, 8, 12}, std::nullopt, 0.25f}},
      {"layoutThreeCol_Mid", {Args{0.3375f, 12, 8, 10}, image, 0.334375f}},
      {"layoutTwoCol_Mid", {Args{0.425f, 12, 8, 10}, image, 0.425f}},
      {"layoutThreeCol_High", {Args{0.425f, 12, 8, 10}, image, 0.425f}},
      {"layoutTwoCol_High", {Args{0.49375f, 12, 8, 12}, image, 0.490625f}},
      {"layoutOneCol_High", {Args{1, 0, 8, 10}, Args{1, 0, 5, 0}, 1.0f}},
      {"layoutOneCol_Low", {Args{0.5f, 0, 8, 10}, Args{0.22f, 0, 5, 0}, 0.5f}},
      {"layoutOneCol_Low_Fixed", {Args{0.22f, 0, 8, 10}, Args{0.5f, 0, 5, 0}, 0.22f}},
      {"layoutOneColTwoRow", {Args{0.58125f, 12, 8, 10}, tallImage, 0.58125f}},
      {"layoutTwoRowOneCol", {Args{0.58125f, 12, 8, 10}, tallImage, 0.58125f}},
      {"layoutOneColThreeRow", {Args{0.75625f, 12, 8, 9}, std::nullopt, 0.75f}},
      {"layoutThreeRowOneCol", {Args{0.75625f, 12, 8, 9}, std::nullopt, 0.75f}},
      {"layoutOneColOneRow", {Args{0.3375f, 12, 8, 10}, image, 0.334375f}},
      {"layoutOneRowOneCol", {Args{0.3375f, 12, 8, 10}, image, 0.334375f}},
      {"layoutSlider", {Args{0.55f, 0, 8, 0}, Args{0.53125f, 0, 5, 0}, 0.5f}},
      {"layoutTwoColText", {Args{0.16875f, 12, 8, 12}, std::nullopt, std::nullopt}},
      {"layoutThreeColText", {Args{0.16875f, 12, 8, 10}, Args{0.15f, 5, 5, 5}, std::nullopt}},
      {"layoutNewsAuto", {Args{0, 0, 8, 0}, Args{0, 0, 5, 0}, 0.0f}},
  };
  return table;
}

constexpr const char* kNews = "layoutNewsAuto";
constexpr const char* kSlider = "layoutSlider";

// The screen's width stands in for the cell's, since heights are computed without a cell to
// measure.
float screenWidth() { return static_cast<float>(ui::Screen::main().bounds().width()); }

// A missing model or style becomes an empty string, which matches no layout code.
std::string styleOf(const HVComponentModel* model) { return model ? model->style.value_or("") : ""; }

// A news block grows with its number of items and ignores the ratio; other blocks have a fixed
// proportion, whatever they hold.
float blockHeight(const std::string& code, const Args& args, std::size_t count, float width) {
  if (code == kNews)
    return static_cast<float>(HVCustomTableViewCell::kNewsRowHeight) * count + 2 * args.topBottomMargen;
  return args.ratio * width;
}

const HVExtParamsStyleHeaderModel* headerOf(const HVComponentModel& row) {
  return row.extParams ? row.extParams->styleHeaderModel.get() : nullptr;
}

ui::ImageView* lineView(const ui::Rect& frame) {
  auto* line = new ui::ImageView(ui::Image::named("fr_forum_module_line"));
  line->setFrame(frame);
  return line;
}

}  // namespace

HVCustomTableViewCell::HVCustomTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
  // Taps are handled by the views inside the card, so the cell itself shows no selection.
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// The block's style selects the table entry and the row's style the column. For instance,
// layoutTwoCol_Mid in a layoutLine row gives the ratio 0.425 with no margins. An unknown style on
// either side gives default arguments.
HVCustomLayoutArguments HVCustomTableViewCell::getArgumentsWithStyleLayoutModel(const HVComponentModel* row,
                                                                                const HVComponentModel* layout) {
  const auto found = layoutTable().find(styleOf(layout));
  if (found == layoutTable().end()) return {};
  const std::string style = styleOf(row);
  const LayoutValues& values = found->second;
  if (style == "layoutDefault") return values.byDefault.value_or(Args{});
  if (style == "layoutImage") return values.byImage.value_or(Args{});
  if (style == "layoutLine") return Args{values.lineRatio.value_or(0), 0, 0, 0};
  return {};
}

// Adds up the blocks as addBlock stacks them: neighbours share one vertical margin, so each block
// after the first adds its height less that margin. Two blocks 80 high with a margin of 8 give 80
// + 72 = 152, before header and gap. A row without blocks has height 0 and no gap either.
float HVCustomTableViewCell::getCellHeight(const HVComponentModel* row) {
  if (!row || row->componentList.empty()) return 0;
  const float width = screenWidth();
  float height = 0;
  for (const auto& layout : row->componentList) {
    const Args args = getArgumentsWithStyleLayoutModel(row, layout.get());
    const std::string code = styleOf(layout.get());
    const std::size_t count = layout ? layout->componentList.size() : 0;
    // Zero height marks the first block. addBlock makes the same test on the content's height, so
    // the two agree even when a leading block has no height.
    if (height == 0) {
      height = blockHeight(code, args, count, width);
    } else if (code == kNews) {
      // A news block has two margins, one of which is shared with the block above, so only one is
      // added.
      height += static_cast<float>(kNewsRowHeight) * count + args.topBottomMargen;
    } else {
      height += args.ratio * width - args.topBottomMargen;
    }
  }
  const auto* header = headerOf(*row);
  if (header && header->isShow) height += static_cast<float>(kHeaderHeight);
  return height + static_cast<float>(kGap);
}

// Computes the tile rectangles inside a block, in the order of its items. Apart from slider and
// news, which get one frame for the whole block, it returns no more frames than there are items;
// addBlock relies on this when it indexes the item list.
std::vector<ui::Rect> HVCustomTableViewCell::tileFrames(const std::string& code, const std::string& rowStyle,
                                                        std::size_t count, const Args& args, float width,
                                                        float height) {
  const float m = args.leftRightMargen;
  const float top = args.topBottomMargen;
  const float gap = args.internalMargin;
  const float inner = width - 2 * m;
  const float innerHeight = height - 2 * top;
  const bool image = rowStyle == "layoutImage";
  std::vector<ui::Rect> frames;
  // Cuts a fixed pattern down to the items present, so missing items leave their places blank and
  // the other tiles keep their size.
  const auto keep = [&](std::size_t most) {
    if (frames.size() > std::min(count, most)) frames.resize(std::min(count, most));
    return frames;
  };
  if (code == "layoutOneColTwoRow" || code == "layoutTwoRowOneCol") {
    const bool bigLeft = code == "layoutOneColTwoRow";
    // In the image style the big tile covers two of three columns, including the gap between them;
    // otherwise both sides are equal. With a width of 320 and margins and gap of 5, inner is 310,
    // narrow 100 and wide 205, and 100 + 5 + 205 fills it.
    const float narrow = image ? (inner - 2 * gap) / 3 : (inner - gap) / 2;
    const float wide = image ? (2 * inner - gap) / 3 : (inner - gap) / 2;
    const float half = (innerHeight - gap) / 2;
    if (bigLeft) {
      frames = {{m, top, wide, innerHeight},
                {m + wide + gap, top, narrow, half},
                {m + wide + gap, top + half + gap, narrow, half}};
    } else {
      // The two small tiles come first here, so the third item is the big one.
      frames = {
          {m, top, narrow, half}, {m, top + half + gap, narrow, half}, {m + narrow + gap, top, wide, innerHeight}};
    }
    return keep(3);
  }
  if (code == "layoutOneColThreeRow") {
    const float small = innerHeight / 3;
    // The small tiles' width follows their height, not the screen, and the big tile takes the
    // rest. At an inner height of 225 each small tile is 75 high and 67.5 wide. They are stacked
    // without gaps.
    const float smallWidth = 0.9f * small;
    frames = {{m, top, inner - gap - smallWidth, innerHeight}};
    for (int k = 1; k <= 3; ++k) frames.push_back({width - m - smallWidth, top + (k - 1) * small, smallWidth, small});
    return keep(4);
  }
  if (code == "layoutThreeRowOneCol") {
    const float small = innerHeight / 3;
    const float smallWidth = 0.96f * small;
    for (int k = 0; k < 3; ++k) frames.push_back({m, top + k * small, smallWidth, small});
    // The big tile is the fourth item, so it disappears first when the block holds fewer.
    frames.push_back({m + smallWidth + gap, top, inner - smallWidth - gap, innerHeight});
    return keep(4);
  }
  if (code == "layoutOneColOneRow" || code == "layoutOneRowOneCol") {
    const float wide = (2 * inner - gap) / 3;
    const float narrow = (inner - 2 * gap) / 3;
    const float first = code == "layoutOneColOneRow" ? wide : narrow;
    frames = {{m, top, first, innerHeight},
              {m + first + gap, top, code == "layoutOneColOneRow" ? narrow : wide, innerHeight}};
    return keep(2);
  }
  if (code == kSlider) return {{m, top, inner, innerHeight}};
  // Reaches down over the lower margin to the block's bottom edge, since the block's height is the
  // rows plus two margins.
  if (code == kNews) return {{m, top, inner, static_cast<float>(kNewsRowHeight) * count + top}};
  // Must precede the division below, and also keeps the unsigned count - 1 from wrapping.
  if (count == 0) return {};
  // Splits the inner width evenly after taking out the gaps. Three tiles at width 320, margin 12
  // and gap 10 are (296 - 20) / 3 = 92 wide and start at 12, 114 and 216, so the last ends at 308.
  const float tile = (inner - (count - 1) * gap) / count;
  for (std::size_t k = 0; k < count; ++k) frames.push_back({m + k * (tile + gap), top, tile, innerHeight});
  return frames;
}

// Places the dividers of a line-style row. That style has no margins or gaps, so the tile borders
// follow from width and height alone, and the fractions must match tileFrames. A divider appears
// only when the item beyond it exists.
std::vector<ui::Rect> HVCustomTableViewCell::lineSeparators(const std::string& code, std::size_t count, float width,
                                                            float height) {
  const float tall = height - 14;
  // Dividers stop 7 points short of the block's edges, hence the height less 14.
  const auto vertical = [&](float x) { return ui::Rect(x, 7, 0.5, tall); };
  std::vector<ui::Rect> lines;
  if (code == kSlider || code == kNews) return lines;
  if (code == "layoutOneColTwoRow") {
    if (count > 1) lines.push_back(vertical(width / 2));
    if (count > 2) lines.push_back({width / 2, height / 2, width / 2 - 7, 0.5});
  } else if (code == "layoutTwoRowOneCol") {
    if (count > 1) lines.push_back({7, height / 2, width / 2 - 7, 0.5});
    // The second item is the lower left tile and the third the big right one, so the horizontal
    // divider needs two items and the vertical one three.
    if (count > 2) lines.push_back(vertical(width / 2));
  } else if (code == "layoutOneColThreeRow") {
    // The small column is 0.9 of a third of the height wide, which is 0.3 of the height. The
    // mirrored layout below has 0.96 of a third, hence 0.32.
    const float side = 0.3f * height;
    if (count > 1) lines.push_back(vertical(width - side));
    if (count > 2) lines.push_back({width - side, height / 3, side - 7, 0.5});
    if (count > 3) lines.push_back({width - side, 2 * height / 3, side - 7, 0.5});
  } else if (code == "layoutThreeRowOneCol") {
    const float side = 0.32f * height;
    if (count > 1) lines.push_back({7, height / 3, side - 7, 0.5});
    if (count > 2) lines.push_back({7, 2 * height / 3, side - 7, 0.5});
    if (count > 3) lines.push_back(vertical(side));
  } else if (code == "layoutOneColOneRow" || code == "layoutOneRowOneCol") {
    if (count > 1) lines.push_back(vertical(code == "layoutOneColOneRow" ? 2 * width / 3 : width / 3));
  } else {
    // Four tiles on a width of 320 get dividers at 80, 160 and 240.
    for (std::size_t k = 1; k < count; ++k) lines.push_back(vertical(k * width / count));
  }
  return lines;
}

HVCustomBaseView* HVCustomTableViewCell::getComponentView(const std::shared_ptr<HVComponentModel>& item) {
  return new HVCustomImageView(item);
}

// Rebuilds the card from scratch, so a reused cell keeps nothing of its former row. A null row
// gives a card without blocks.
void HVCustomTableViewCell::setItems(const std::shared_ptr<HVComponentModel>& row) {
  currentStyleLayoutModel_ = row;
  if (cellView_) {
    cellView_->removeFromSuperview();
    // Deferred to the event loop, so a handler of a view inside the old card can finish before
    // that view is destroyed.
    cellView_->deleteLater();
  }
  const double width = screenWidth();
  const double line = ui::Screen::main().hairline();
  cellView_ = new ui::View({0, 0, width, 0});
  cellView_->setBackgroundColor(ui::Color::white());
  addSubview(cellView_);
  // Starts with no height; addBlock extends it block by block and uses the height so far as the
  // next block's starting point.
  auto* content = new ui::View({0, 0, width, 0});
  cellView_->addSubview(content);
  const auto& layouts = row ? row->componentList : HVComponentList{};
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (layouts[i]) addBlock(*content, *row, layouts[i], i + 1 == layouts.size());
  }
  auto* bottomLine = lineView({0, content->height(), width, line});
  cellView_->addSubview(bottomLine);
  double cardHeight = content->height() + line;
  const auto* header = row ? headerOf(*row) : nullptr;
  if (header && header->isShow) {
    ui::View* bar = headerBar(header->title.value_or(""), header->isShowMore, line);
    cellView_->addSubview(bar);
    // Position 1 puts the header on top and moves the blocks and their bottom line down by its
    // height; any other value puts it under that line.
    if (header->position == 1) {
      content->setY(bar->height());
      bottomLine->setY(content->bottom());
    } else {
      bar->setY(content->height() + line);
    }
    cardHeight = content->height() + bar->height();
  }
  cellView_->setH(cardHeight);
  setBackgroundColor(ui::Color::clear());
  // The frame is taller than the card by kGap, and the cell's clear background lets that strip
  // separate it from the next row.
  setFrame({0, 0, width, cardHeight + kGap});
}

void HVCustomTableViewCell::addBlock(ui::View& content, const HVComponentModel& row,
                                     const std::shared_ptr<HVComponentModel>& layoutModel, bool last) {
  const HVComponentModel& layout = *layoutModel;
  // Looked up again for each block, since blocks in the same row may have different styles.
  arguments_ = getArgumentsWithStyleLayoutModel(&row, &layout);
  const std::string code = styleOf(&layout);
  const std::string rowStyle = styleOf(&row);
  const float width = screenWidth();
  const float height = blockHeight(code, arguments_, layout.componentList.size(), width);
  // Moves a following block up by its own vertical margin, so that two adjoining margins do not
  // add up. After a block 80 high, one with a margin of 8 starts at 72.
  const double y = content.height() == 0 ? 0 : content.height() - arguments_.topBottomMargen;
  auto* block = new ui::View({0, y, width, height});
  content.addSubview(block);
  content.setH(block->bottom());
  const auto frames = tileFrames(code, rowStyle, layout.componentList.size(), arguments_, width, height);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    HVCustomBaseView* view = nullptr;
    // Slider and news views receive the whole block and go through its items themselves; the other
    // layouts get one view for each item.
    if (code == kSlider) {
      view = new HVCustomSlideView(layoutModel);
    } else if (code == kNews) {
      view = new HVCustomListView(layoutModel);
    } else {
      view = getComponentView(layout.componentList[k]);
    }
    view->setFrame(frames[k]);
    view->loadView();
    block->addSubview(view);
  }
  if (rowStyle != "layoutLine") return;
  // Counts the frames actually made, so dividers match the tiles on show.
  for (const auto& frame : lineSeparators(code, frames.size(), width, height)) block->addSubview(lineView(frame));
  // Separates this block from the next. The last one needs none, because setItems draws the card's
  // bottom line there.
  if (!last) block->addSubview(lineView({7, height - 0.5, width - 14, 0.5}));
}

ui::View* HVCustomTableViewCell::headerBar(const std::string& title, bool showMore, double line) {
  const double width = screenWidth();
  auto* bar = new ui::View({0, 0, width, kHeaderHeight + line});
  const ui::Color color = ui::Color::skin("fr_forum_custom_text_color");
  // Starts at 10 and ends at width - 40, exactly where the "more" label begins.
  auto* titleLabel = new ui::Label({10, 0, width - 50, kHeaderHeight});
  titleLabel->setFont(ui::Font::systemFont(16));
  titleLabel->setTextColor(color);
  titleLabel->setText(title);
  bar->addSubview(titleLabel);
  auto* more = new ui::Label({width - 40, 0, 40, kHeaderHeight});
  more->setFont(ui::Font::systemFont(14));
  more->setTextColor(color);
  more->setText(HVLocalizedString("custom_title_more"));
  more->setUserInteractionEnabled(true);
  // The label is built in either case and merely hidden when the header does not ask for it.
  more->setHidden(!showMore);
  new ui::TapGestureRecognizer(more, [this](ui::GestureRecognizer&) { onclickMoreItem(); });
  bar->addSubview(more);
  bar->addSubview(lineView({0, kHeaderHeight, width, line}));
  return bar;
}

// Reads the header of the row the cell holds at the time of the tap. Without a header or a target
// component it routes null, which opens nothing.
void HVCustomTableViewCell::onclickMoreItem() {
  const auto* header = currentStyleLayoutModel_ ? headerOf(*currentStyleLayoutModel_) : nullptr;
  HVComponentViewHelper::sharedInstance().pushComponentViewWithBaseModel(nullptr,
                                                                         header ? header->moreComponentModel : nullptr);
}

}  // namespace hv
