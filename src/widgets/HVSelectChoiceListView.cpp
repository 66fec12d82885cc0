#include "widgets/HVSelectChoiceListView.h"

#include <algorithm>

#include "core/HVGlobal.h"
#include "platform/Button.h"

namespace hv {

HVSelectChoiceListView::HVSelectChoiceListView(const ui::Rect& frame,
                                               std::vector<std::pair<std::string, std::string>> images,
                                               std::vector<std::string> titles, int, int maxNum)
    : ui::View(frame) {
  setBackgroundColor(ui::Color::fromWhite(0.15, 0.92));
  setCornerRadius(4);
  const auto shown = std::min<std::size_t>(titles.size(), static_cast<std::size_t>(std::max(maxNum, 0)));
  setH(static_cast<double>(shown) * kRowHeight);
  for (std::size_t i = 0; i < shown; ++i) {
    auto* row = new ui::Button(ui::Rect(0, static_cast<double>(i) * kRowHeight, frame.width(), kRowHeight));
    row->setTag(kFirstTag + static_cast<int>(i));
    row->setTitle(titles[i]);
    row->setTitleColor(ui::Color::white());
    row->titleLabel()->setFont(ui::Font::systemFont(14));
    if (i < images.size()) {
      row->setImage(ui::Image::named(images[i].first));
      row->setImage(ui::Image::named(images[i].second), ui::StateHighlighted);
    }
    row->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    row->setContentEdgeInsets({0, 10, 0, 0});
    row->addAction(
        [this](ui::Control& sender) {
          const auto title = static_cast<ui::Button&>(sender).titleForState(ui::StateNormal);
          setHidden(true);
          if (finish_) finish_(title);
        },
        ui::TouchUpInside);
    addSubview(row);
  }
}

void HVSelectChoiceListView::changeStateWithTag(int tag, const std::string& title) {
  auto* row = dynamic_cast<ui::Button*>(viewWithTag(tag));
  if (!row) return;
  row->setTitle(title);
  if (title == HVLocalizedString("HV_Topic_Details_delSave")) row->setImage(ui::Image::named("fr_forum_ico34_d"));
  if (title == HVLocalizedString("HV_Topic_Details_addSave")) row->setImage(ui::Image::named("fr_forum_ico34_n"));
}

}  // namespace hv
