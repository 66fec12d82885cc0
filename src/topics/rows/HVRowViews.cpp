/*
 * Supplies the pieces that rows assemble in their constructors and refill for each topic. The two
 * make functions return views without a parent, which the caller has to add to one. The fill
 * functions overwrite text, frames and visibility and drop a pending picture load, so that a
 * reused row takes on its new topic.
 */
#include "topics/rows/HVRowViews.h"

#include <initializer_list>

#include "widgets/ZLAttributedLabel.h"

namespace hv {

ui::Label* makeRowLabel(double points, std::string_view skinKey) {
  auto* label = new ui::Label();
  label->setFont(ui::Font::systemFont(points));
  label->setTextColor(ui::Color::skin(skinKey));
  return label;
}

ui::View* makeContentsView(std::string_view imageName) {
  auto* view = new ui::View();
  view->setContentsImage(ui::Image::named(imageName));
  view->setUserInteractionEnabled(false);
  return view;
}

ui::Image stretchableImage(std::string_view name) {
  // The scale is applied first because the caps are taken from the rescaled size. Caps at half of
  // each side keep the corners in shape while the middle stretches: a 40 by 30 image gets 20 and
  // 15.
  const auto image = ui::Image::named(name).withScale(2);
  return image.stretchable(image.size().width / 2, image.size().height / 2);
}

void applyRowText(ui::Label& label, const HVRowText& text) {
  label.setText(text.text);
  label.setFrame(text.frame);
  label.setNumberOfLines(text.lines);
  label.setHidden(!text.shown);
}

void loadRowPicture(ui::ImageView& view, const std::string& url, const ui::Image& placeholder) {
  // Without this, a slow load for the row's previous topic could land over the new picture.
  view.cancelImageLoad();
  view.setImage(placeholder);
  if (!url.empty()) view.setImageWithURL(url, placeholder);
}

void fillRowPicture(ui::ImageView& view, bool shown, const ui::Rect& frame, const std::string& url,
                    const ui::Image& placeholder) {
  view.setHidden(!shown);
  view.setFrame(frame);
  if (shown) {
    loadRowPicture(view, url, placeholder);
  } else {
    // The old image stays in the hidden view; the next shown fill puts the placeholder over it
    // before loading.
    view.cancelImageLoad();
  }
}

// Only the hits label takes the caller's colour. Frames given to fill() count from the parent
// chosen here.
HVRowFooterViews::HVRowFooterViews(ui::View& parent, std::string_view hitsColorKey)
    : date_(makeRowLabel(12, kColor)),
      name_(makeRowLabel(12, kColor)),
      hits_(makeRowLabel(12, hitsColorKey)),
      replies_(makeRowLabel(12, kColor)),
      hitsIcon_(new ui::ImageView(ui::Image::named("fr_forum_ico53_n.png"))),
      repliesIcon_(new ui::ImageView(ui::Image::named("fr_forum_ico54_n.png"))) {
  for (ui::View* v : std::initializer_list<ui::View*>{name_, hitsIcon_, hits_, repliesIcon_, replies_, date_})
    parent.addSubview(v);
}

void HVRowFooterViews::fill(const HVRowFooter& footer) {
  applyRowText(*date_, footer.date);
  applyRowText(*name_, footer.name);
  applyRowText(*hits_, footer.hits);
  applyRowText(*replies_, footer.replies);
  hitsIcon_->setFrame(footer.hitsIcon);
  repliesIcon_->setFrame(footer.repliesIcon);
}

ui::View* replaceRichLabel(std::unique_ptr<ZLAttributedLabelEx>& label, ui::View& parent, const std::string& text,
                           double points, std::string_view colorKey, double maxWidth, ui::Point origin) {
  // The old view is reached through the old label, so it has to leave the parent before the next
  // line destroys that label.
  if (label && label->view()) label->view()->removeFromSuperview();
  label = std::make_unique<ZLAttributedLabelEx>();
  label->setFont(ui::Font::systemFont(points));
  label->setTextColor(ui::Color::skin(colorKey));
  label->setMaxWidth(maxWidth);
  label->setFrameOrigin(origin);
  label->setText(text);
  label->updateUI();
  ui::View* view = label->view();
  // Empty text still gets a view, only hidden, so the caller has one in either case.
  view->setHidden(text.empty());
  parent.addSubview(view);
  return view;
}

}  // namespace hv
