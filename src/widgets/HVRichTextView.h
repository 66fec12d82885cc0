#pragma once
#include <boost/json/array.hpp>

#include "platform/Font.h"
#include "platform/View.h"

namespace hv {

// A rich-text block that no screen fills: it takes a list of items and shows nothing.
class HVRichTextView : public ui::View {
  Q_OBJECT

 public:
  using ui::View::View;

  const ui::Font& font() const { return font_; }
  void setFont(const ui::Font& font) { font_ = font; }
  // Takes the items and lays nothing out; the view stays empty.
  void setRichTextViewArray(const boost::json::array& items);

 private:
  ui::Font font_ = ui::Font::systemFont(16);
};

}  // namespace hv
