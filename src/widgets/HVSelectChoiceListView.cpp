#include "widgets/HVSelectChoiceListView.h"

#include <QPointer>
#include <algorithm>

#include "core/HVGlobal.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/TextLayout.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

// The favourite row shows the topic's state whatever icon it was given.
std::optional<std::string> favouriteIcon(const std::string& title) {
  if (title == HVLocalizedString("HV_Topic_Details_delSave")) return "fr_forum_ico34_d";
  if (title == HVLocalizedString("HV_Topic_Details_addSave")) return "fr_forum_ico34_n";
  return std::nullopt;
}

double statusBarAllowance() { return ui::Screen::kSystemMajorVersion <= 6 ? 20 : 0; }

constexpr double kIconInset = 10;
constexpr double kIconGap = 4;
constexpr double kSmallestTitleScale = 0.7;

// Where a row's title may begin and how wide it may be: right of the icon, and clear of the bubble's right edge by
// the icon's inset ("浏览器打开" touched it); a row without an icon has its whole width.
double titleStart(const ui::Button& row) {
  const ui::Image& icon = row.imageView()->image();
  return icon.isNull() ? 0 : kIconInset + icon.size().width + kIconGap;
}

double titleRoom(const ui::Button& row) {
  if (row.imageView()->image().isNull()) return row.width();
  return std::max(0.0, row.width() - titleStart(row) - kIconInset);
}

// A menu row whose icon sits 10 points in from the row's left and top, as the menu's (10, 10, 10, W - 30) insets
// mean it to, and whose title is centred in the room right of it: shifted from a centred title instead, the icon
// of a four-character title left the row and a five-character title ran over its icon.
class ChoiceRow : public ui::Button {
 public:
  using ui::Button::Button;

  void layoutSubviews() override {
    ui::Button::layoutSubviews();
    ui::ImageView* icon = imageView();
    if (icon->image().isNull()) return;
    icon->setFrame({kIconInset, kIconInset, icon->width(), icon->height()});
    const double room = titleRoom(*this);
    ui::Rect title = titleLabel()->frame();
    title.size.width = std::min(title.size.width, room);
    title.origin.x = titleStart(*this) + (room - title.size.width) / 2;
    titleLabel()->setFrame(title);
  }
};

// The rows' one title font: the largest, down to 70% of the rows' own, in which every title fits its room, so a
// long title ("浏览器打开") is not drawn smaller than the rest.
void shareOneTitleFont(const std::vector<ui::Button*>& rows) {
  if (rows.empty()) return;
  ui::Font font = rows.front()->titleLabel()->font();
  const double smallest = font.pointSize() * kSmallestTitleScale;
  for (const ui::Button* row : rows) {
    const std::string& title = row->titleLabel()->text();
    while (font.pointSize() > smallest && ui::TextLayout::sizeOfLine(title, font).width > titleRoom(*row))
      font = font.withSize(std::max(smallest, font.pointSize() - 0.5));
  }
  for (ui::Button* row : rows) row->titleLabel()->setFont(font);
}

}  // namespace

std::string HVSelectChoiceListView::backgroundImageName(int type) {
  switch (type) {
    case 0:
      return "fr_forum_personal_publish_bg.png";
    case 1:
      return "fr_forum_detail4_music2_pop_upmenu_bg";
    case 2:
      return "fr_forum_camera_icon1_h";
    default:
      return {};
  }
}

HVSelectChoiceListView::HVSelectChoiceListView(const ui::Rect& frame, std::vector<std::string> titles, int type,
                                               int maxNum)
    : HVSelectChoiceListView(frame, Rows{std::nullopt, std::move(titles), std::nullopt}, type, maxNum) {}

HVSelectChoiceListView::HVSelectChoiceListView(const ui::Rect& frame, std::vector<std::string> titles, int highlighted,
                                               int type, int maxNum)
    : HVSelectChoiceListView(frame, Rows{std::nullopt, std::move(titles), highlighted}, type, maxNum) {}

HVSelectChoiceListView::HVSelectChoiceListView(const ui::Rect& frame, Icons icons, std::vector<std::string> titles,
                                               int type, int maxNum)
    : HVSelectChoiceListView(frame, Rows{std::move(icons), std::move(titles), std::nullopt}, type, maxNum) {}

HVSelectChoiceListView::HVSelectChoiceListView(const ui::Rect& frame, Icons icons, std::vector<std::string> titles,
                                               int highlighted, int type, int maxNum)
    : HVSelectChoiceListView(frame, Rows{std::move(icons), std::move(titles), highlighted}, type, maxNum) {}

HVSelectChoiceListView::Icons HVSelectChoiceListView::iconsOf(
    const std::vector<std::pair<std::string, std::string>>& pairs) {
  Icons icons;
  for (const auto& [normal, pressed] : pairs) icons.push_back({normal, pressed});
  return icons;
}

HVSelectChoiceListView::HVSelectChoiceListView(const ui::Rect& frame, Rows rows, int type, int maxNum)
    : maxNum_(maxNum), arrayCount_(static_cast<int>(rows.titles.size())), imageType_(type) {
  const ui::Size screen = ui::Screen::main().bounds().size;
  const double e = statusBarAllowance();
  setFrame({0, frame.y(), screen.width, screen.height - frame.y() - e});
  setUserInteractionEnabled(arrayCount_ > 0);

  auto* clear = new ui::Button({0, 0, screen.width, screen.height - e - frame.y()});
  clear->addAction([this](ui::Control&) { ChoiceViewShowChange(); }, ui::TouchUpInside);
  addSubview(clear);

  const double width = frame.width();
  imageView_ = new ui::ImageView({frame.x(), 0, width, frame.height()});
  if (const auto name = backgroundImageName(type); !name.empty()) imageView_->setImage(stretchableImageWithImage(name));
  imageView_->setUserInteractionEnabled(true);
  addSubview(imageView_);

  ui::View* container = imageView_;
  if (arrayCount_ >= maxNum_) {
    const double shown = std::max(maxNum_, 0) * kRowHeight;
    imageView_->setH(shown);
    scrollView_ = new ui::ScrollView({0, 0, width, shown});
    scrollView_->setContentSize({width, arrayCount_ * kRowHeight});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    imageView_->addSubview(scrollView_);
    if (arrayCount_ > maxNum_) container = scrollView_;
  }

  const bool plainWithChoice = !rows.icons && rows.highlighted;
  std::vector<ui::Button*> made;
  for (std::size_t i = 0; i < rows.titles.size(); ++i) {
    made.push_back(makeRow(rows, i, width));
    container->addSubview(made.back());
    if (i + 1 == rows.titles.size()) break;
    const double bottom = kRowHeight * static_cast<double>(i + 1);
    auto* wire = new ui::ImageView(plainWithChoice ? ui::Rect{0, bottom - 2, width, 2}
                                                   : ui::Rect{1, bottom - 0.5, width - 2.5, 0.5});
    wire->setImage(ui::Image::named("fr_forum_wire.png.png"));
    container->addSubview(wire);
  }
  shareOneTitleFont(made);
}

ui::Button* HVSelectChoiceListView::makeRow(const Rows& rows, std::size_t index, double width) {
  const std::string& title = rows.titles[index];
  auto* row = new ChoiceRow({0, kRowHeight * static_cast<double>(index), width, kRowHeight});
  row->setTitle(title);
  row->setTitle(title, ui::StateHighlighted);
  const bool current =
      rows.highlighted && *rows.highlighted >= 0 && static_cast<std::size_t>(*rows.highlighted) == index;
  const ui::Color colour = ui::Color::skin(current ? "fr_forum_bubble_press_color" : "fr_forum_bubble_normal_color");
  row->setTitleColor(colour);
  row->setTitleColor(colour, ui::StateHighlighted);
  row->titleLabel()->setFont(ui::Font::systemFont(!rows.icons && rows.highlighted ? 15 : 14));
  // A title wider than its room even in the rows' shared font draws smaller still instead of reaching the edge.
  row->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  row->titleLabel()->setMinimumScaleFactor(kSmallestTitleScale);
  row->setTag(kFirstTag + static_cast<int>(index));
  if (rows.icons) {
    const std::vector<std::string> pair =
        index < rows.icons->size() ? (*rows.icons)[index] : std::vector<std::string>{};
    const std::string normal = favouriteIcon(title).value_or(pair.empty() ? std::string() : pair[0]);
    if (!normal.empty()) row->setImage(ui::Image::named(normal));
    if (pair.size() >= 2) row->setImage(ui::Image::named(pair[1]), ui::StateHighlighted);
  }
  row->addAction([this](ui::Control& sender) { doSelected(static_cast<ui::Button&>(sender)); }, ui::TouchUpInside);
  return row;
}

void HVSelectChoiceListView::doSelected(ui::Button& row) {
  // The screen may drop the menu from inside its callback.
  const QPointer<HVSelectChoiceListView> self(this);
  if (auto block = block_) block(row.titleLabel()->text());
  if (self) setHidden(true);
}

void HVSelectChoiceListView::ChoiceViewShowChange() {
  ui::Animation::animateWithDuration(kShowChangeDuration, [this] { setHidden(!isHidden()); });
}

void HVSelectChoiceListView::changeStateWithTag(int tag, const std::string& title) {
  auto* row = dynamic_cast<ui::Button*>(imageView_->viewWithTag(tag));
  if (!row) return;
  row->setTitle(title);
  row->setTitle(title, ui::StateHighlighted);
  if (const auto icon = favouriteIcon(title)) row->setImage(ui::Image::named(*icon));
}

}  // namespace hv
