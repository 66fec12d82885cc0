/*
 * Keeps titles, colours and pictures per state and shows those of the current one. Changing a
 * value or the state leads to refresh(), which makes the label or picture view when needed, fills
 * it, and asks for layout and repainting. layoutSubviews() then places the two parts, while
 * drawRect() paints the background itself. Remote pictures arrive through the same setters as
 * local ones, with one load kept per state and kind.
 */
#include "platform/Button.h"

namespace ui {

namespace {
// Uses find, so cancelling for a state that never loaded adds no entry.
void cancelLoad(std::map<unsigned, ImageLoad>& loads, unsigned state) {
  if (auto found = loads.find(state); found != loads.end()) found->second.cancel();
}
}  // namespace

Button::Button(const Rect& frame) : Control(frame) { refresh(); }

// Most buttons show a picture or a title, seldom both: the part not shown is not made.
Label* Button::titleLabel() const {
  // Asking for the part makes refresh create it even without a title; it then stays hidden until
  // there is one.
  if (!titleLabel_) const_cast<Button*>(this)->refresh(Part::Title);
  return titleLabel_;
}

ImageView* Button::imageView() const {
  if (!imageView_) const_cast<Button*>(this)->refresh(Part::Image);
  return imageView_;
}

// Made under the button's other subviews, the title above the picture.
void Button::makePart(Part part) {
  if (part == Part::Image && !imageView_) {
    imageView_ = new ImageView;
    imageView_->setHidden(true);
    insertSubview(imageView_, 0);
  }
  if (part == Part::Title && !titleLabel_) {
    titleLabel_ = new Label;
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setHidden(true);
    // The title goes above an existing picture. If the title is made first it takes place 0, and a
    // later picture inserted at 0 moves it up to 1.
    insertSubview(titleLabel_, imageView_ ? 1 : 0);
  }
}

// An exact entry wins even when its value is empty, so an empty title set for a state hides the
// title there instead of falling back. With entries for normal and selected, highlighted plus
// selected gives the selected value, and highlighted alone the normal one.
template <class T>
T Button::lookup(const std::map<unsigned, T>& values, unsigned state, const T& fallback) {
  if (auto it = values.find(state); it != values.end()) return it->second;
  // Highlighted while selected falls back to selected, then to normal.
  if (state & StateSelected) {
    if (auto it = values.find(StateSelected); it != values.end()) return it->second;
  }
  if (auto it = values.find(StateNormal); it != values.end()) return it->second;
  return fallback;
}

std::string Button::titleForState(unsigned state) const { return lookup(titles_, state, std::string()); }
Color Button::titleColorForState(unsigned state) const { return lookup(titleColors_, state, Color::white()); }
Image Button::imageForState(unsigned state) const { return lookup(images_, state, Image()); }
Image Button::backgroundImageForState(unsigned state) const { return lookup(backgrounds_, state, Image()); }

void Button::setTitle(const std::string& title, unsigned state) {
  titles_[state] = title;
  refresh();
}

void Button::setTitleColor(const Color& color, unsigned state) {
  titleColors_[state] = color;
  refresh();
}

void Button::setImage(const Image& image, unsigned state) {
  // A picture set directly must not be replaced later by a load begun before it.
  cancelLoad(imageLoads_, state);
  images_[state] = image;
  refresh();
}

void Button::setBackgroundImage(const Image& image, unsigned state) {
  cancelLoad(backgroundLoads_, state);
  backgrounds_[state] = image;
  refresh();
}

void Button::setBackgroundImageWithURL(const std::string& url, unsigned state, const Image& placeholder,
                                       std::function<void(const Image&)> completion) {
  // The placeholder has to be set before the load starts, because setBackgroundImage cancels the
  // state's load and would end the new one. A null placeholder leaves the present background in
  // place meanwhile.
  if (!placeholder.isNull()) setBackgroundImage(placeholder, state);
  backgroundLoads_[state].start(this, url, [this, state, completion](const Image& image) {
    // A null result keeps what is showing, but the completion still hears of it.
    if (!image.isNull()) setBackgroundImage(image, state);
    if (completion) completion(image);
  });
}

void Button::setImageWithURL(const std::string& url, unsigned state, const Image& placeholder,
                             std::function<void(const Image&)> completion) {
  // Set before the start for the same reason as with backgrounds: setImage cancels this state's
  // load.
  if (!placeholder.isNull()) setImage(placeholder, state);
  imageLoads_[state].start(this, url, [this, state, completion](const Image& image) {
    if (!image.isNull()) setImage(image, state);
    if (completion) completion(image);
  });
}

void Button::cancelImageLoad(unsigned state) {
  cancelLoad(imageLoads_, state);
  cancelLoad(backgroundLoads_, state);
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
  contentInsets_ = insets;
  setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
  titleInsets_ = insets;
  setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
  imageInsets_ = insets;
  setNeedsLayout();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
  horizontal_ = alignment;
  setNeedsLayout();
}

void Button::setEnlargeEdge(double top, double right, double bottom, double left) {
  // The arguments run top, right, bottom, left, but EdgeInsets takes left before right, so the two
  // sides change places here.
  enlarge_ = EdgeInsets{top, left, bottom, right};
}

Rect Button::enlargedRect() const {
  if (!enlarge_) return bounds();
  const EdgeInsets& e = *enlarge_;
  // Negative insets grow the box: 10 on each side turns bounds of 40 by 30 into 60 by 50, starting
  // at -10, -10.
  return bounds().inset({-e.top, -e.left, -e.bottom, -e.right});
}

View* Button::hitTest(Point point) {
  const Rect enlarged = enlargedRect();
  // Once the edges are enlarged, the button itself answers for the whole area and its subviews are
  // not asked.
  if (enlarged == bounds()) return Control::hitTest(point);
  return enlarged.contains(point) ? this : nullptr;
}

void Button::stateDidChange() { refresh(); }

// An asked part is made even when it has nothing to show; otherwise a part is made at its first
// non-empty value and kept from then on, hidden while empty.
void Button::refresh(std::optional<Part> asked) {
  const unsigned s = state();
  const std::string title = titleForState(s);
  if (!title.empty() || asked == Part::Title) makePart(Part::Title);
  if (titleLabel_) {
    titleLabel_->setText(title);
    titleLabel_->setTextColor(titleColorForState(s));
    titleLabel_->setHidden(title.empty());
  }
  const Image image = imageForState(s);
  if (!image.isNull() || asked == Part::Image) makePart(Part::Image);
  if (imageView_) {
    // Without a picture of its own for the highlighted state, the normal one is shown darker.
    const bool dim = dimsWhenHighlighted() && !images_.contains(StateHighlighted);
    // The darkened copy appears only if the highlighted state has neither a picture nor a
    // background of its own, as dimsWhenHighlighted() already checks the backgrounds.
    imageView_->setImage(dim ? image.darkened(kHighlightDarkening) : image);
    imageView_->setHidden(image.isNull());
  }
  setNeedsLayout();
  update();
}

// The offered size is ignored, and title and image insets do not count. A 20 by 20 picture, a 50
// by 18 title and content insets of 5 all round need 80 by 30; a 100 by 24 background raises that
// to 100 by 30.
Size Button::sizeThatFits(Size) const {
  const Size image = showsImage() ? imageView_->image().size() : Size{};
  const Size title = showsTitle() ? titleLabel_->sizeThatFits({}) : Size{};
  const Size background = currentBackgroundImage().size();
  const double width = image.width + title.width + contentInsets_.left + contentInsets_.right;
  const double height = std::max(image.height, title.height) + contentInsets_.top + contentInsets_.bottom;
  return {std::max(width, background.width), std::max(height, background.height)};
}

void Button::layoutSubviews() {
  const Rect content = bounds().inset(contentInsets_);
  const Size image = showsImage() ? imageView_->image().size() : Size{};
  // The title's side insets narrow its room (or widen it, when negative), as on the phone platform.
  const double room = std::max(0.0, content.width() - image.width - titleInsets_.left - titleInsets_.right);
  // Measured within the room left, so a title of several lines wraps there rather than being cut.
  Size title = showsTitle() ? titleLabel_->sizeThatFits({room, 0}) : Size{};
  title.width = std::min(title.width, room);
  // Centred example: in content 100 wide from 0, a picture of 20 and a title of 50 total 70, so
  // the picture starts at 15 and the title at 35.
  const double total = image.width + title.width;
  double left = content.midX() - total / 2;
  if (horizontal_ == ContentHorizontalAlignment::Left) left = content.x();
  if (horizontal_ == ContentHorizontalAlignment::Right) left = content.maxX() - total;
  if (horizontal_ == ContentHorizontalAlignment::Fill) title.width = std::max(0.0, content.width() - image.width);
  // Edge insets move each part by half their difference, as the phone platform centres it in the inset box.
  auto shifted = [&](double x, Size size, const EdgeInsets& e) {
    // A left inset of 10 with none on the right moves the part 5 to the right; equal insets on
    // both sides cancel out.
    return Rect{x + (e.left - e.right) / 2, content.midY() - size.height / 2 + (e.top - e.bottom) / 2, size.width,
                size.height};
  };
  if (imageView_) imageView_->setFrame(shifted(left, image, imageInsets_));
  if (titleLabel_) titleLabel_->setFrame(shifted(left + image.width, title, titleInsets_));
}

void Button::drawRect(QPainter& painter, const Rect& rect) {
  const Image background = currentBackgroundImage();
  if (background.isNull()) return;
  backgroundShown_.draw(painter, dimsWhenHighlighted() ? darkenedBackground(background) : background, rect);
}

// Darker, never fainter: what lies under a pressed button must not show through it.
const Image& Button::darkenedBackground(const Image& background) {
  // The copy is made again only when the background differs from the one it came from, so repeated
  // repaints while pressed reuse it. The returned reference is to a member that the next such
  // change overwrites.
  if (!(darkenedFrom_ == background)) {
    darkenedFrom_ = background;
    darkened_ = background.darkened(kHighlightDarkening);
  }
  return darkened_;
}

// A highlighted background counts as the button's own pressed look, so it turns off darkening for
// the picture as well.
bool Button::dimsWhenHighlighted() const {
  return adjustsImage_ && isHighlighted() && !backgrounds_.contains(StateHighlighted);
}

}  // namespace ui
