/*
 * Declares two table cells that fill themselves from a topic and a component's settings. Both own
 * an HVNewsRowViews, which holds the views they have in common, and add their own background and
 * press effect.
 */
#pragma once
// The portal list's item rows: the flat row (any style without a row of its own) and the card row ("card").
#include <memory>

#include "api/HVComponentModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "topics/portal/HVPortalRowLayouts.h"

namespace hv {

// A forward declaration is enough, as the header holds just a pointer to it.
class HVSmallIconLabel;

// The labels both rows draw, filled from a layout.
class HVNewsRowViews {
 public:
  // Adds the views to content at once, so a background must be added to content beforehand to lie
  // below them.
  HVNewsRowViews(ui::View& content, double titleTop);
  void apply(const HVNewsItemRowLayout& row, const HVTopicModel& item);

 private:
  ui::Label* titleLabel_;
  ui::Label* subjectLabel_;
  ui::ImageView* imageBtn_;
  ui::Label* lastReplyDateLabel_;
  HVSmallIconLabel* repliesLabel_;
  ui::View* line_;
};

class HVNewsListFlatCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVNewsListFlatCell(const std::string& reuseIdentifier = "NewsListFlatCell");
  void setItems(const HVTopicModel& item, const HVComponentModel* componentModel);
  // Depends on the topic, so ask for each row with the same component that setItems will get.
  static double getNewsListFlatCellHightWithModel(const HVTopicModel& item, const HVComponentModel* componentModel);
  void setSelected(bool, bool) override {}
  void setHighlighted(bool highlighted, bool) override;

 private:
  ui::ImageView* viewBG_;
  std::unique_ptr<HVNewsRowViews> views_;
};

class HVNewslistCardCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVNewslistCardCell(const std::string& reuseIdentifier = "NewslistCardCell");
  void setItems(const HVTopicModel& item, const HVComponentModel* componentModel);
  // Must equal the height set by layoutNewsCardRow, which setItems gives the cell.
  static double getTopicListCellHight() { return 109; }
  void setSelected(bool, bool) override {}
  // Switches to the highlighted image the constructor gave the card.
  void setHighlighted(bool highlighted, bool) override { cardBgImage_->setHighlighted(highlighted); }

 private:
  ui::ImageView* cardBgImage_;
  std::unique_ptr<HVNewsRowViews> views_;
};

}  // namespace hv
