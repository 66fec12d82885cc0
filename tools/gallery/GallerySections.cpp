/*
 * Builds the pages of a control gallery, each a tall view of captions, single controls and rows. A
 * page function fills a local Page from top to bottom and returns the view that finish() yields.
 * The small factories before them supply labels and buttons with a common look and pictures
 * painted in memory, so those pictures need no image files. sections() pairs each page function
 * with a name and appends the sections of the widgets gallery; the four functions here run only
 * when the caller invokes a section's build.
 */
#include "GallerySections.h"

#include <QLinearGradient>
#include <QPainter>

#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/PageControl.h"
#include "platform/Screen.h"
#include "platform/Switch.h"
#include "platform/TextField.h"
#include "platform/TextView.h"
#include "widgets/WidgetsGallery.h"

namespace gallery {

namespace {

using ui::Color;
using ui::Font;
using ui::Rect;

using Page = ui::testing::GalleryPage;

// Callers pass the same height again to page.add, so the two must be changed together. A height of
// 0 is fine for text that is measured later, as labels() does for its wrapped paragraphs.
ui::Label* label(const std::string& text, double width, double height, const Font& font = Font::systemFont(15)) {
  auto* l = new ui::Label(Rect{0, 0, width, height});
  l->setFont(font);
  l->setText(text);
  l->setBackgroundColor(Color::white());
  return l;
}

// The picture is deliberately not square: at 160 by 100 it gives the content modes in images()
// different results inside a square frame.
ui::Image sampleImage() {
  QImage pixels(160, 100, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&pixels);
  QLinearGradient sky(0, 0, 0, 100);
  sky.setColorAt(0, QColor(30, 136, 229));
  sky.setColorAt(1, QColor(187, 222, 251));
  // A QImage created by size holds uninitialised pixels, so the gradient has to cover the whole
  // rectangle before anything else is drawn.
  p.fillRect(pixels.rect(), sky);
  p.setBrush(QColor(255, 213, 79));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(120, 28), 14, 14);
  p.setBrush(QColor(67, 160, 71));
  p.drawPolygon(QPolygonF({QPointF(0, 100), QPointF(50, 45), QPointF(95, 100)}));
  // Overlaps the first hill between x = 60 and x = 95. With the same brush and no pen, the two
  // merge into one green shape without a line between them.
  p.drawPolygon(QPolygonF({QPointF(60, 100), QPointF(115, 55), QPointF(160, 100)}));
  // The painter is still in scope at the return, so it is ended by hand to finish painting before
  // the pixels are handed on.
  p.end();
  return ui::Image(pixels, 2);
}

ui::Image roundedFill(const QColor& fill, const QColor& stroke) {
  QImage pixels(40, 40, QImage::Format_ARGB32_Premultiplied);
  // The area outside the rounded corners is never painted, so without this fill it would show
  // uninitialised memory.
  pixels.fill(Qt::transparent);
  QPainter p(&pixels);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(fill);
  p.setPen(QPen(stroke, 2));
  // The 2 wide pen is centred on the outline, which runs from 1 to 39. The stroke therefore covers
  // 0 to 40 and just fits the image; a larger rectangle would lose part of its border.
  p.drawRoundedRect(QRectF(1, 1, 38, 38), 10, 10);
  p.end();
  return ui::Image(pixels, 2).stretchable(10, 10);
}

ui::View* labels() {
  Page page;
  page.caption("Label: Latin and Chinese, sizes and weights");
  page.add(label("The quick brown fox 敏捷的棕色狐狸", Page::width() - 24, 24), 24);
  page.add(label("论坛首页 · 最新回复 12:30", Page::width() - 24, 30, Font::boldSystemFont(20)), 30);
  page.add(label("小号文字 small text 11pt", Page::width() - 24, 16, Font::systemFont(11)), 16);
  page.caption("Alignment: left, centre, right");
  // Text and frame stay the same in each pass, so alignment is the one thing that differs between
  // the three rows.
  for (auto align : {ui::TextAlignment::Left, ui::TextAlignment::Center, ui::TextAlignment::Right}) {
    auto* l = label("对齐 Align", Page::width() - 24, 22);
    l->setTextAlignment(align);
    page.add(l, 22);
  }
  page.caption("One line: tail, head, middle truncation, clip");
  const std::string longText = "这是一段很长的标题文字，用来看看截断 with Latin words at the end";
  for (auto mode : {ui::LineBreakMode::TruncatingTail, ui::LineBreakMode::TruncatingHead,
                    ui::LineBreakMode::TruncatingMiddle, ui::LineBreakMode::Clip}) {
    // The frame must stay narrower than the text or no mode has anything to cut. The 18 full-width
    // characters at size 15 already need about 270, against the 220 given here.
    auto* l = label(longText, 220, 22);
    l->setLineBreakMode(mode);
    page.add(l, 22);
  }
  page.caption("Several lines: word wrap (0 lines), two lines truncated, shadow");
  const std::string para =
      "今天在论坛里看到一个很有意思的帖子，大家讨论得非常热烈。Everyone joined the discussion about the weekend trip.";
  auto* wrap = label(para, 240, 0);
  wrap->setNumberOfLines(0);
  wrap->setLineBreakMode(ui::LineBreakMode::WordWrap);
  // The label starts with height 0, so its height comes from measuring at width 240. This has to
  // follow the font, text, line count and wrap mode, since they decide how many lines there are.
  wrap->setH(wrap->sizeThatFits({240, 0}).height);
  page.add(wrap, wrap->h());
  auto* two = label(para, 240, 0);
  two->setNumberOfLines(2);
  // Measured after the limit of two lines is set, so the height is that of the shortened text and
  // not of the full paragraph.
  two->setH(two->sizeThatFits({240, 0}).height);
  page.add(two, two->h());
  auto* shadow = label("阴影文字 Shadowed", 240, 30, Font::boldSystemFont(20));
  // Replaces the white background from label(), on which the white text would not be visible.
  shadow->setBackgroundColor(Color::fromRGB255(30, 136, 229));
  shadow->setTextColor(Color::white());
  shadow->setShadowColor(Color::black().withAlpha(0.5));
  shadow->setShadowOffset({1, 1});
  page.add(shadow, 30);
  return page.finish();
}

// Gives a button three looks. Calls without a state set the normal one; highlighted uses a darker
// fill and a fainter title; selected turns the colours round, with a white fill and a title in the
// blue of its border. Nothing is set for the disabled state.
ui::Button* button(const std::string& title) {
  auto* b = new ui::Button(Rect{0, 0, 110, 40});
  b->setTitle(title);
  b->setBackgroundImage(roundedFill(QColor(30, 136, 229), QColor(21, 101, 192)));
  b->setBackgroundImage(roundedFill(QColor(21, 101, 192), QColor(13, 71, 161)), ui::StateHighlighted);
  b->setBackgroundImage(roundedFill(Qt::white, QColor(30, 136, 229)), ui::StateSelected);
  b->setTitleColor(Color::fromRGB255(30, 136, 229), ui::StateSelected);
  b->setTitleColor(Color::white().withAlpha(0.7), ui::StateHighlighted);
  return b;
}

ui::View* buttons() {
  Page page;
  page.caption("Button states: normal, highlighted, selected, disabled");
  auto* normal = button("登录 Login");
  auto* highlighted = button("登录 Login");
  // States are set directly and not through input events, so they still hold when the page is
  // drawn.
  highlighted->setHighlighted(true);
  auto* selected = button("已关注");
  selected->setSelected(true);
  page.row({normal, highlighted, selected}, 40);
  auto* disabled = button("不可用");
  disabled->setEnabled(false);
  // button() defines no look for the disabled state, so the lower alpha sets this one apart from
  // the normal button.
  disabled->setAlpha(0.5);
  page.row({disabled}, 40);
  page.caption("Image and title, edge insets, missing image placeholder");
  auto* withImage = new ui::Button(Rect{0, 0, 150, 40});
  withImage->setImage(ui::Image::named("fr_forum_head"));
  withImage->setTitle("头像 Avatar");
  withImage->setTitleColor(Color::black());
  withImage->setBackgroundColor(Color::white());
  auto* inset = new ui::Button(Rect{0, 0, 150, 40});
  inset->setImage(ui::Image::named("fr_forum_head"));
  inset->setTitle("右移 inset");
  inset->setTitleColor(Color::black());
  // Only the second inset is non-zero, and it shifts the title to the right. The picture and frame
  // match the button beside it, which makes the shift easy to compare.
  inset->setTitleEdgeInsets({0, 20, 0, 0});
  inset->setBackgroundColor(Color::white());
  page.row({withImage, inset}, 40);
  auto* missing = new ui::Button(Rect{0, 0, 150, 40});
  missing->setImage(ui::Image::named("gallery_no_such_picture"));
  missing->setTitle("缺图 missing");
  missing->setTitleColor(Color::black());
  missing->setBackgroundColor(Color::white());
  page.row({missing}, 40);
  page.caption("Switch off and on, page control, activity indicators");
  auto* off = new ui::Switch;
  auto* on = new ui::Switch;
  on->setOn(true);
  auto* dots = new ui::PageControl(Rect{0, 0, 100, 37});
  dots->setNumberOfPages(5);
  dots->setCurrentPage(2);
  dots->setBackgroundColor(Color::fromRGB255(66, 66, 66));
  auto* gray = new ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::Gray);
  gray->startAnimating();
  auto* large = new ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::WhiteLarge);
  // The white indicator needs a dark backing to stand out.
  large->setBackgroundColor(Color::black().withAlpha(0.7));
  large->setCornerRadius(6);
  large->startAnimating();
  page.row({off, on, dots, gray, large}, 40);
  return page.finish();
}

ui::View* images() {
  Page page;
  const ui::Image picture = sampleImage();
  page.caption("Content modes: fill, aspect fit, aspect fill (clipped), centre");
  std::vector<ui::View*> views;
  // In a 76 by 76 frame the 160 by 100 picture is distorted by ScaleToFill, becomes 76 by 47.5
  // with ScaleAspectFit, and 121.6 by 76 with ScaleAspectFill.
  for (auto mode : {ui::ContentMode::ScaleToFill, ui::ContentMode::ScaleAspectFit, ui::ContentMode::ScaleAspectFill,
                    ui::ContentMode::Center}) {
    auto* v = new ui::ImageView(Rect{0, 0, 76, 76});
    v->setImage(picture);
    v->setContentMode(mode);
    v->setBackgroundColor(Color::fromRGB255(224, 224, 224));
    // Without clipping, the aspect fill picture would reach 22.8 past the frame on both sides and
    // cover its neighbours in the row.
    v->setClipsToBounds(true);
    views.push_back(v);
  }
  page.row(views, 76);
  page.caption("Round avatar (corner radius, border), rotated and scaled, faded");
  auto* avatar = new ui::ImageView(Rect{0, 0, 60, 60});
  avatar->setImage(picture);
  avatar->setContentMode(ui::ContentMode::ScaleAspectFill);
  // Half of the 60 wide frame, which turns the square into a circle. Clipping has to be on as well
  // for the picture to follow that shape.
  avatar->setCornerRadius(30);
  avatar->setClipsToBounds(true);
  avatar->setBorderWidth(2);
  avatar->setBorderColor(Color::white());
  auto* turned = new ui::ImageView(Rect{0, 0, 60, 60});
  turned->setImage(picture);
  turned->setContentMode(ui::ContentMode::ScaleAspectFit);
  turned->setTransform(ui::makeRotation(0.5));
  auto* scaled = new ui::ImageView(Rect{0, 0, 60, 60});
  scaled->setImage(picture);
  scaled->setTransform(ui::makeScale(0.6, 0.6));
  auto* faded = new ui::ImageView(Rect{0, 0, 60, 60});
  faded->setImage(picture);
  faded->setAlpha(0.4);
  page.row({avatar, turned, scaled, faded}, 60);
  page.caption("Pictures by name (a missing name shows the placeholder)");
  std::vector<ui::View*> named;
  for (const char* name : {"fr_forum_head", "fr_forum_refresh", "fr_forum_web_loading", "fr_forum_web_fail",
                           "fr_forum_personal_set_icon3_n", "fr_forum_personal_set_icon3_h", "gallery_missing"}) {
    auto* v = new ui::ImageView(ui::Image::named(name));
    named.push_back(v);
  }
  page.row(named, 50);
  page.caption("Stretchable background (caps kept) at three widths");
  // The fill is 40 pixels wide, so the wider frames show whether the middle stretches while the
  // rounded ends keep their form.
  for (double w : {40.0, 120.0, 300.0}) {
    auto* v = new ui::ImageView(Rect{0, 0, w, 36});
    v->setImage(roundedFill(Qt::white, QColor(189, 189, 189)));
    page.add(v, 36);
  }
  return page.finish();
}

ui::View* inputs() {
  Page page;
  page.caption("Text fields: rounded with placeholder, line with text, secure, clear button");
  // Left without text, because a placeholder shows only while the field is empty.
  auto* empty = new ui::TextField(Rect{0, 0, Page::width() - 24, 34});
  empty->setBorderStyle(ui::BorderStyle::RoundedRect);
  empty->setPlaceholder("请输入用户名 User name");
  page.add(empty, 34);
  auto* filled = new ui::TextField(Rect{0, 0, Page::width() - 24, 34});
  filled->setBorderStyle(ui::BorderStyle::Line);
  filled->setText("论坛用户 forum_user");
  filled->setBackgroundColor(Color::white());
  page.add(filled, 34);
  auto* secret = new ui::TextField(Rect{0, 0, Page::width() - 24, 34});
  secret->setBorderStyle(ui::BorderStyle::RoundedRect);
  secret->setSecureTextEntry(true);
  secret->setText("password");
  page.add(secret, 34);
  auto* clearing = new ui::TextField(Rect{0, 0, Page::width() - 24, 34});
  clearing->setBorderStyle(ui::BorderStyle::RoundedRect);
  // Nothing here starts editing the field, so a mode tied to editing would not show the button.
  clearing->setClearButtonMode(ui::ClearButtonMode::Always);
  clearing->setText("可以清除的文字");
  clearing->setTextAlignment(ui::TextAlignment::Center);
  page.add(clearing, 34);
  page.caption("Text view with several lines");
  auto* text = new ui::TextView(Rect{0, 0, Page::width() - 24, 90});
  text->setFont(Font::systemFont(15));
  // The text has both a newline and a sentence too long for one line, so forced breaks and
  // wrapping appear together.
  text->setText(
      "回复内容：\n这个帖子写得很好，支持一下！The reply box wraps long lines and keeps Chinese and Latin together.");
  text->setBorderWidth(0.5);
  text->setBorderColor(Color::fromRGB255(204, 204, 204));
  text->setCornerRadius(5);
  page.add(text, 90);
  return page.finish();
}

}  // namespace

// The order here is the order of the pages in the window. Names must be unique, since main()
// builds the file name from them: "labels" becomes gallery-labels.png, and a second section of
// that name would overwrite it.
std::vector<Section> sections() {
  std::vector<Section> all{{"labels", labels}, {"buttons", buttons}, {"images", images}, {"inputs", inputs}};
  // No site runs here: remote emoticons stay empty slots.
  for (auto& section : hv::widgetsGallerySections("")) all.push_back(std::move(section));
  return all;
}

}  // namespace gallery
