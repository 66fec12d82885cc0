#pragma once
// Small pieces the list rows build their views from.
#include <string>
#include <string_view>

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "topics/rows/HVTopicRowLayouts.h"

namespace hv {

ui::Label* makeRowLabel(double points, std::string_view skinKey);
// A view showing a picture as its contents (hairlines, marks).
ui::View* makeContentsView(std::string_view imageName);
ui::Image stretchableImage(std::string_view name);
void applyRowText(ui::Label& label, const HVRowText& text);
// Loads a picture address, grey until it arrives; an empty address leaves the grey.
void loadRowPicture(ui::ImageView& view, const std::string& url, const ui::Image& placeholder = {});

}  // namespace hv
