/*
 * Builds the content of a custom page's blocks: single tiles in several looks, news rows and a
 * picture slider. Each view lays itself out in loadView from its bounds at that moment, so the
 * frame has to be set first. Taps from all three end in the shared route method, which passes the
 * item to HVComponentViewHelper. News rows and slides find their item by index in the block's
 * component list at the time of the tap.
 */
#include "framework/HVCustomItemViews.h"

#include <QPointer>
#include <algorithm>

#include "core/HVGlobal.h"
#include "framework/HVComponentViewHelper.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "widgets/HVSmallLabels.h"

namespace hv {

namespace {

// Null for a missing layout or an index outside the list, which route then turns into a tap that
// opens nothing.
std::shared_ptr<HVComponentModel> itemAt(const HVComponentModel* layout, int index) {
  if (!layout || index < 0 || index >= static_cast<int>(layout->componentList.size())) return nullptr;
  return layout->componentList[static_cast<std::size_t>(index)];
}

ui::Label* addLabel(ui::View& parent, const ui::Rect& frame, double fontSize, const ui::Color& color,
                    const std::string& text) {
  auto* label = new ui::Label(frame);
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(color);
  label->setText(text);
  parent.addSubview(label);
  return label;
}

}  // namespace

void HVCustomBaseView::route(const std::shared_ptr<HVComponentModel>& item) {
  HVComponentViewHelper::sharedInstance().pushComponentViewWithBaseModel(nullptr, item);
}

// The view is added even when there is no address, so the tile keeps its layout with an empty
// picture area. It is returned so that loadCircle can round it and place the label under it.
ui::View* HVCustomImageView::addImage(const ui::Rect& frame) {
  auto* image = new ui::ImageView(frame);
  image->setContentMode(ui::ContentMode::ScaleAspectFill);
  image->setClipsToBounds(true);
  const std::string address = HVxgsizeReplacingByBig(componentModel() ? componentModel()->icon : std::nullopt);
  if (!address.empty()) image->setImageWithURL(address);
  addSubview(image);
  return image;
}

void HVCustomImageView::loadView() {
  const double width = bounds().width();
  const double height = bounds().height();
  // A null model gives an empty style and so ends at the plain image branch. That is why the
  // loaders for the named styles can read componentModel() without a check of their own.
  const std::string style = componentModel() ? componentModel()->iconStyle.value_or("") : "";
  if (style == "textImage") {
    loadTextImage(width, height);
  } else if (style == "textOverlapDown") {
    loadOverlap(width, height, false, false);
  } else if (style == "textOverlapUp_Video") {
    loadOverlap(width, height, true, true);
  } else if (style == "textOverlapDown_Video") {
    loadOverlap(width, height, false, true);
  } else if (style == "circle") {
    loadCircle(width, height);
  } else if (style == "text") {
    loadText();
  } else {
    addImage(bounds());
  }
  setUserInteractionEnabled(true);
  new ui::TapGestureRecognizer(this, [this](ui::GestureRecognizer&) { route(componentModel()); });
}

void HVCustomImageView::loadTextImage(double width, double height) {
  const std::string desc = componentModel()->desc.value_or("");
  const ui::Font font = ui::Font::systemFont(15);
  // The description is measured wrapped to the tile's width, and the picture gets what remains. In
  // a tile 200 high with text 36 high, the picture is 140 high and the label runs from 152 to 188,
  // leaving 12 above and below it.
  const ui::Size text = HVUILabel::HVUILabelGetSizeWithText(desc, font, width);
  addImage({0, 0, width, height - text.height - 24});
  auto* label = addLabel(*this, {0, height - text.height - 12, text.width, text.height}, 15,
                         ui::Color::skin("fr_forum_custom_text_color"), desc);
  // The measured height may cover several lines, so the line limit is lifted.
  label->setNumberOfLines(0);
}

void HVCustomImageView::loadOverlap(double width, double height, bool stripAtTop, bool video) {
  addImage(bounds());
  const std::optional<std::string>& desc = componentModel()->desc;
  auto* strip = new ui::View({0, stripAtTop ? 0 : height - kStripHeight, width, kStripHeight});
  strip->setContentsImage(ui::Image::named("fr_forum_card_bg1"));
  addLabel(*strip, {3, 0, width, kStripHeight}, 13, ui::Color::white(), desc.value_or(""));
  addSubview(strip);
  // The frame is emptied as well as hidden, because the badge position below uses the strip's
  // height and must not reserve room for a strip that is not shown.
  if (isEmpty(desc)) {
    strip->setHidden(true);
    strip->setFrame({});
  }
  if (!video) return;
  const double shift = strip->height();
  // Centres the badge in the part of the picture the strip leaves free. With a height of 120 and a
  // strip of 20, the badge's top is 32.5 when the strip is at the bottom and 52.5 when it is at
  // the top; without a description it is 42.5 in both cases.
  const double top = stripAtTop ? shift + (height - shift - kPlayBadge) / 2 : (height - shift - kPlayBadge) / 2;
  auto* badge = new ui::ImageView(ui::Image::named("fr_forum_module_play"));
  badge->setFrame({(width - kPlayBadge) / 2, top, kPlayBadge, kPlayBadge});
  addSubview(badge);
}

void HVCustomImageView::loadCircle(double width, double height) {
  const std::optional<std::string>& desc = componentModel()->desc;
  const ui::Font font = ui::Font::systemFont(13);
  // Measuring one character gives the height of a single line whatever the description's length;
  // without a description no height is reserved.
  const float line =
      isEmpty(desc) ? 0.0f : static_cast<float>(HVUILabel::HVUILabelGetSizeWithText("你", font, width).height);
  const float diameter = 0.6154f * static_cast<float>(std::min(width, height));
  // Centres circle, 9-point gap and text line as a group, with 2.5 points more below than above.
  // In a 100 by 100 tile with a line of 16, the diameter is 61.54 and the top 5.48; the text then
  // ends at 92.02.
  const float top = (static_cast<float>(height) - 2.5f - 9.0f - line - diameter) / 2;
  auto* image = addImage({(width - diameter) / 2, top, diameter, diameter});
  // Half the side turns the square frame into a circle; addImage has already switched on clipping.
  image->setCornerRadius(diameter / 2);
  auto* label = addLabel(*this, {0, image->bottom() + 9, width, line}, 13,
                         ui::Color::skin("fr_forum_custom_text_color"), desc.value_or(""));
  label->setNumberOfLines(1);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setTextAlignment(ui::TextAlignment::Center);
}

void HVCustomImageView::loadText() {
  auto* background = new ui::View(bounds());
  background->setContentsImage(ui::Image::named("fr_forum_module_bg"));
  addSubview(background);
  auto* label =
      addLabel(*this, bounds(), 16, ui::Color::skin("fr_forum_custom_text_color"), componentModel()->desc.value_or(""));
  label->setTextAlignment(ui::TextAlignment::Center);
}

void HVCustomListView::loadView() {
  if (!componentModel()) return;
  const auto& items = componentModel()->componentList;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A null item is skipped but keeps its place, so a row's position and tag always equal its
    // index in the component list.
    if (items[i]) addRow(static_cast<int>(i), *items[i]);
  }
}

void HVCustomListView::addRow(int index, const HVComponentModel& item) {
  // Rows span the screen, whatever the list's own width.
  const double screenWidth = ui::Screen::main().bounds().width();
  auto* row = new ui::View({0, kRowHeight * index, screenWidth, kRowHeight});
  addSubview(row);
  double titleX = 8;
  if (!isEmpty(item.icon)) {
    const ui::Image placeholder = ui::Image::named("fr_forum_add_new_img.png");
    // The row's 81 points are 8 above, 65 of picture and 8 below. The title then starts at 108, 10
    // points past the picture's right edge.
    auto* thumbnail = new ui::ImageView({8, 8, 90, 65});
    thumbnail->setContentMode(ui::ContentMode::ScaleAspectFill);
    thumbnail->setClipsToBounds(true);
    // The picture may arrive after the row has been destroyed. The guarded pointer is null by
    // then, so the callback does nothing.
    QPointer<ui::ImageView> shown(thumbnail);
    thumbnail->setImageWithURL(HVxgsizeReplacingBySmall(item.icon), placeholder,
                               [shown, placeholder](const ui::Image& image) {
                                 if (shown && image.isNull()) shown->setImage(placeholder);
                               });
    row->addSubview(thumbnail);
    titleX = 108;
  }
  auto* title = addLabel(*row, {titleX, 8, screenWidth - titleX - 8, kTitleHeight}, 16,
                         ui::Color::skin("fr_forum_text4_normal_color"), item.title.value_or(""));
  // The title's 45 points hold two lines in the phone's 1.4-em CJK line box; ours is taller and would show one.
  title->setFont(ui::Font::systemFont(16).withLineHeight(16 * 1.4));
  title->setNumberOfLines(2);
  auto* line = new ui::ImageView(ui::Image::named("fr_forum_wire"));
  line->setFrame({0, 80.5, screenWidth, 0.5});
  row->addSubview(line);
  // The tag carries the index to the tap handler, which looks the item up again when tapped
  // instead of holding on to it.
  row->setTag(index);
  row->setUserInteractionEnabled(true);
  new ui::TapGestureRecognizer(
      row, [this, row](ui::GestureRecognizer&) { route(itemAt(componentModel().get(), row->tag())); });
}

HVCustomSlideView::~HVCustomSlideView() {
  // The slide view can outlast this destructor's body, so it must drop its pointer to a delegate
  // that is going away.
  if (slideView_) slideView_->setSlideDelegate(nullptr);
}

void HVCustomSlideView::loadView() {
  slideView_ = makeKitSlideView(bounds());
  slideView_->setSlideDelegate(this);
  addSubview(slideView_);
  if (componentModel()) {
    for (const auto& item : componentModel()->componentList) {
      if (!item) continue;
      slideView_->addSubInfoWithImageURL(HVxgsizeReplacingByBig(item->icon), item->desc.value_or(""));
    }
  }
  // Drawn last, once the delegate and the slides are in place. Without a model it is drawn with no
  // slides.
  slideView_->drawSlideView();
}

void HVCustomSlideView::onClickSlideView(int index) { route(itemAt(componentModel().get(), index)); }

}  // namespace hv
