#pragma once
// A page of the control gallery: a phone-wide view stacking controls under captions, written to a PNG by the
// gallery tool and shown by the demo tour.
#include <functional>
#include <string>
#include <vector>

#include "platform/View.h"

namespace ui::testing {

struct GallerySection {
  std::string name;
  std::function<View*()> build;
};

class GalleryPage {
 public:
  GalleryPage();
  static double width();

  void caption(const std::string& text);
  // Adds a view at the left margin (or at its own x) and moves down past it.
  template <class T>
  T* add(T* view, double height) {
    place(view, height);
    return view;
  }
  // A row of views laid left to right at the current height.
  void row(const std::vector<View*>& views, double height);
  View* finish();

 private:
  void place(View* view, double height);

  View* root_;
  double y_ = 0;
};

}  // namespace ui::testing
