#pragma once
// The table row that hosts the ad kit's view for one ad slot of a list, in the look of the list's style.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "topics/HVListADViewModel.h"

namespace hv {

class TSLADView;

// The row of a list's rows (a vector of variants) that holds the slot.
template <class Rows>
std::optional<int> slotRow(const Rows& rows, const std::shared_ptr<HVListADViewModel>& slot) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto* at = std::get_if<std::shared_ptr<HVListADViewModel>>(&rows[i]);
    if (at && *at == slot) return static_cast<int>(i);
  }
  return std::nullopt;
}

class HVListADView : public ui::TableViewCell {
  Q_OBJECT

 public:
  // heightChanged: the ad kit gave the slot a new height after it was measured (the list reloads that row).
  HVListADView(const std::string& reuseIdentifier,
               std::function<void(const std::shared_ptr<HVListADViewModel>&)> heightChanged);

  // A free ad row of the table, or a new one that reloads the slot's row (rowOf finds it) when its ad resizes.
  static HVListADView* dequeueIn(ui::TableView& table,
                                 std::function<std::optional<int>(const std::shared_ptr<HVListADViewModel>&)> rowOf);
  // The table's one row for sizing slots before they show: a hidden child of the table, so sizing neither takes
  // rows from the table's pool nor leaves loose rows (each with its ad's web page) behind.
  static HVListADView* measuringRowIn(
      ui::TableView& table, std::function<std::optional<int>(const std::shared_ptr<HVListADViewModel>&)> rowOf);

  // Fills the row for the list's style and measures the slot's ad into the slot.
  void showADWithListType(const std::string& style, const std::shared_ptr<HVListADViewModel>& slot);
  void showADWithPaddingW(double paddingWidth, double paddingHeight, const std::shared_ptr<HVListADViewModel>& slot);
  void setSelected(bool, bool) override {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static HVListADView* newRowFor(ui::TableView& table,
                                 std::function<std::optional<int>(const std::shared_ptr<HVListADViewModel>&)> rowOf);
  void measure();

  TSLADView* adView_ = nullptr;
  std::shared_ptr<HVListADViewModel> adModel_;
  std::function<void(const std::shared_ptr<HVListADViewModel>&)> heightChanged_;
  double theLastAdViewHight_ = 0;
  ui::View* line_;
  ui::ImageView* cardBgImage_ = nullptr;
  ui::ImageView* backImageView_ = nullptr;
  double stylePaddingWidth_ = 0;
  double stylePaddingHight_ = 0;
  bool card_ = false;
};

}  // namespace hv
