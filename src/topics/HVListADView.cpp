/*
 * Shows the ad kit's view for one slot of a list and turns the ad's height into the row's height.
 * Showing a slot replaces the previous ad view, asks the kit for the slot's ad and measures the
 * result into the slot. From then on an event filter watches the ad view: a new height is measured
 * again and reported, and the callback given to the row reloads the slot's row.
 */
#include "topics/HVListADView.h"

#include <QEvent>

#include "api/kit/TSLADModel.h"
#include "framework/HVAppGlobals.h"
#include "kit/TSLADView.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "topics/rows/HVRowSettings.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

namespace {

double screenWidth() { return ui::Screen::main().bounds().width(); }

std::weak_ptr<ui::ViewController> adTarget() {
  auto* nav = HVAppGlobals::shared().navigationController();
  return nav ? std::weak_ptr<ui::ViewController>(nav->shared_from_this()) : std::weak_ptr<ui::ViewController>();
}

}  // namespace

HVListADView::HVListADView(const std::string& reuseIdentifier,
                           std::function<void(const std::shared_ptr<HVListADViewModel>&)> heightChanged)
    : ui::TableViewCell(reuseIdentifier), heightChanged_(std::move(heightChanged)) {
  setBackgroundColor(ui::Color::white());
  setW(screenWidth());
  const double t = hairline(screenWidth());
  line_ = makeContentsView("fr_forum_wire.png");
  line_->setFrame({5, 0, screenWidth() - 10, t});
  contentView()->addSubview(line_);
}

void HVListADView::showADWithListType(const std::string& style, const std::shared_ptr<HVListADViewModel>& slot) {
  double lineX = 10;
  bool lineShown = true;
  card_ = style == "card";
  // The old card image may still hold the ad view, which showADWithPaddingW touches next, so it is
  // deleted later rather than at once. The pointer is cleared because the layout code takes a set
  // cardBgImage_ to mean a card.
  if (cardBgImage_) {
    cardBgImage_->removeFromSuperview();
    cardBgImage_->deleteLater();
    cardBgImage_ = nullptr;
  }
  if (style == "flat") {
    lineX = 5;
  } else if (card_) {
    lineX = 10;
    lineShown = false;
    setBackgroundColor({});
    stylePaddingWidth_ = 10;
    // The height of 80 is provisional: measure() sets it to the ad's height. In a row 375 wide the
    // image is 361 wide, 7 in from each side.
    cardBgImage_ = new ui::ImageView(ui::Rect{7, 7, w() - 14, 80});
    cardBgImage_->setClipsToBounds(true);
    cardBgImage_->setImage(stretchableImage("fr_forum_card_bg2.png"));
    cardBgImage_->setHighlightedImage(stretchableImage("fr_forum_card_bg2_h.png"));
    contentView()->addSubview(cardBgImage_);
  } else if (style == "imageSudoku" || style == "imageBig") {
    lineX = 0;
  } else if (style == "tieba") {
    lineX = 0;
    if (backImageView_) {
      backImageView_->removeFromSuperview();
      backImageView_->deleteLater();
    }
    backImageView_ = new ui::ImageView(ui::Rect{0, 0, screenWidth(), 10});
    backImageView_->setImage(ui::Image::named("fr_forum_bg1"));
    contentView()->addSubview(backImageView_);
    stylePaddingHight_ = 10;
  }
  line_->setHidden(!lineShown);
  line_->setFrame({lineX, line_->y(), w() - 2 * lineX, line_->h()});
  showADWithPaddingW(10, style == "imageSudoku" ? 14 : 10, slot);
}

void HVListADView::showADWithPaddingW(double paddingWidth, double paddingHeight,
                                      const std::shared_ptr<HVListADViewModel>& slot) {
  if (adView_) {
    // The filter goes first, so that taking the old view out of the row can't come back through
    // eventFilter as a change of height.
    adView_->removeEventFilter(this);
    adView_->removeFromSuperview();
    adView_->deleteLater();
  }
  adModel_ = slot;
  adView_ = new TSLADView(adTarget());
  adView_->setFrame({0, stylePaddingHight_, screenWidth() - 2 * stylePaddingWidth_, 0});
  if (cardBgImage_) {
    adView_->setFrame({0, 0, cardBgImage_->w(), 0});
    cardBgImage_->addSubview(adView_);
  } else {
    contentView()->addSubview(adView_);
  }
  adView_->setPaddingHeight(paddingHeight, paddingWidth);
  adView_->showAdWithPosition(kkADPositionTopicListItem, slot ? slot->identifier : std::string());
  theLastAdViewHight_ = adView_->h();
  measure();
  // Installed only after measuring: whatever size the ad takes while it is being shown goes into
  // the slot without a call to heightChanged_.
  adView_->installEventFilter(this);
}

void HVListADView::measure() {
  const double adHeight = adView_->isHidden() ? 0 : adView_->h();
  // A card row is the ad plus the 7 above the card image: an ad 80 high gives a row of 87 and an
  // image of 80. Other styles add the top padding, which is 10 for "tieba".
  double rowHeight = card_ ? adHeight + 7 : adHeight + stylePaddingHight_;
  if (adHeight == 0) {
    rowHeight = 0;
    line_->setHidden(true);
    if (cardBgImage_) cardBgImage_->setHidden(true);
  } else if (cardBgImage_) {
    cardBgImage_->setHidden(false);
    cardBgImage_->setH(rowHeight - 7);
  }
  // A slot without an ad is marked measured too, with height 0, which tells it apart from one not
  // yet measured.
  if (adModel_) {
    adModel_->ADViewHight = rowHeight;
    adModel_->measured = true;
  }
  line_->setY(rowHeight - line_->h());
  setH(rowHeight);
}

bool HVListADView::eventFilter(QObject* watched, QEvent* event) {
  const bool changed =
      event->type() == QEvent::Resize || event->type() == QEvent::Hide || event->type() == QEvent::Show;
  if (watched == adView_ && changed) {
    const double adHeight = adView_->isHidden() ? 0 : adView_->h();
    // Events that leave the height alone, such as a change of width, stop here. The new height is
    // stored before measuring and reporting, so a nested event with the same height isn't reported
    // twice.
    if (adHeight != theLastAdViewHight_) {
      theLastAdViewHight_ = adHeight;
      measure();
      if (heightChanged_ && adModel_) heightChanged_(adModel_);
    }
  }
  return ui::TableViewCell::eventFilter(watched, event);
}

HVListADView* HVListADView::dequeueIn(
    ui::TableView& table, std::function<std::optional<int>(const std::shared_ptr<HVListADViewModel>&)> rowOf) {
  // A reused row keeps the callback it was made with and the rowOf passed here is dropped, so
  // callers should pass an equivalent rowOf for the same table each time.
  if (auto* cell = dynamic_cast<HVListADView*>(table.dequeueReusableCellWithIdentifier("HVListADView"))) return cell;
  return newRowFor(table, std::move(rowOf));
}

HVListADView* HVListADView::measuringRowIn(
    ui::TableView& table, std::function<std::optional<int>(const std::shared_ptr<HVListADViewModel>&)> rowOf) {
  static const QString kName = QStringLiteral("HVListADView.measuring");
  if (auto* row = table.findChild<HVListADView*>(kName, Qt::FindDirectChildrenOnly)) return row;
  auto* row = newRowFor(table, std::move(rowOf));
  // The name is what findChild looks for on the next call, and the parent makes the table its
  // owner.
  row->setObjectName(kName);
  row->setParent(&table);
  row->setHidden(true);
  return row;
}

HVListADView* HVListADView::newRowFor(
    ui::TableView& table, std::function<std::optional<int>(const std::shared_ptr<HVListADViewModel>&)> rowOf) {
  // The row lives in the table, so the table outlives every call of this.
  ui::TableView* owner = &table;
  return new HVListADView("HVListADView", [owner, rowOf = std::move(rowOf)](const auto& slot) {
    // The row is looked up when the height changes, since rows may have moved since the ad was
    // shown. A slot no longer in the list reloads nothing.
    if (const auto row = rowOf(slot)) owner->reloadRowsAtIndexPaths({{0, *row}}, ui::TableViewRowAnimation::Automatic);
  });
}

}  // namespace hv
