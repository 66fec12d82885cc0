#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Control.h"
#include "platform/ImageLoad.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace ui {

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };

// A control with a title, an image and a background picture per state (normal, highlighted, selected,
// disabled); a state without its own value uses the normal one. Image and title sit side by side, centred,
// moved by their edge insets.
class Button : public Control {
  Q_OBJECT

 public:
  explicit Button(const Rect& frame = {});

  std::string titleForState(unsigned state) const;
  void setTitle(const std::string& title, unsigned state = StateNormal);
  Color titleColorForState(unsigned state) const;
  void setTitleColor(const Color& color, unsigned state = StateNormal);
  Image imageForState(unsigned state) const;
  void setImage(const Image& image, unsigned state = StateNormal);
  Image backgroundImageForState(unsigned state) const;
  void setBackgroundImage(const Image& image, unsigned state = StateNormal);
  // Load a remote picture as the background or picture of a state through the shared image cache. Each state
  // keeps its latest load: a later load, a set picture of that state or cancelImageLoad supersedes it, and its
  // completion then never runs; nor does it once the button is gone.
  void setBackgroundImageWithURL(const std::string& url, unsigned state, const Image& placeholder = {},
                                 std::function<void(const Image&)> completion = {});
  void setImageWithURL(const std::string& url, unsigned state, const Image& placeholder = {},
                       std::function<void(const Image&)> completion = {});
  // Forgets the pending remote loads of a state (a reused cell being filled again).
  void cancelImageLoad(unsigned state = StateNormal);

  std::string currentTitle() const { return titleForState(state()); }
  Image currentImage() const { return imageForState(state()); }
  Image currentBackgroundImage() const { return backgroundImageForState(state()); }

  // Made when first asked for or first needed.
  Label* titleLabel() const;
  ImageView* imageView() const;
  EdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(const EdgeInsets& insets);
  EdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(const EdgeInsets& insets);
  EdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(const EdgeInsets& insets);
  void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
  // Darkens the picture while highlighted when the highlighted state has no picture of its own.
  void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImage_ = adjusts; }

  // Margins around the bounds that still catch touches.
  void setEnlargeEdge(double top, double right, double bottom, double left);
  Rect enlargedRect() const;
  View* hitTest(Point point) override;

  Size sizeThatFits(Size size) const override;
  std::string displayedText() const override { return currentTitle(); }

 protected:
  void layoutSubviews() override;
  void drawRect(QPainter& painter, const Rect& rect) override;
  void stateDidChange() override;
  void subviewContentDidChange(View*) override { setNeedsLayout(); }

 private:
  template <class T>
  static T lookup(const std::map<unsigned, T>& values, unsigned state, const T& fallback);
  enum class Part { Title, Image };
  void refresh(std::optional<Part> asked = std::nullopt);
  void makePart(Part part);
  bool showsTitle() const { return titleLabel_ && !titleLabel_->isHidden(); }
  bool showsImage() const { return imageView_ && !imageView_->isHidden(); }
  bool dimsWhenHighlighted() const;
  const Image& darkenedBackground(const Image& background);
  static constexpr double kHighlightDarkening = 0.3;

  std::map<unsigned, std::string> titles_;
  std::map<unsigned, Color> titleColors_;
  std::map<unsigned, Image> images_;
  std::map<unsigned, Image> backgrounds_;
  std::map<unsigned, ImageLoad> imageLoads_;
  std::map<unsigned, ImageLoad> backgroundLoads_;
  mutable Label* titleLabel_ = nullptr;
  mutable ImageView* imageView_ = nullptr;
  SizedPicture backgroundShown_;
  Image darkenedFrom_;  // the background the darkened copy was made of
  Image darkened_;
  EdgeInsets contentInsets_;
  EdgeInsets titleInsets_;
  EdgeInsets imageInsets_;
  ContentHorizontalAlignment horizontal_ = ContentHorizontalAlignment::Center;
  bool adjustsImage_ = true;
  std::optional<EdgeInsets> enlarge_;
};

}  // namespace ui
