/*
 * Turns one row of a topic page into a table cell filled with that row's model. The row is a
 * variant of shared model pointers, and std::visit runs the branch compiled for the pointer it
 * holds. Apart from ratings, a branch asks the table for a free cell under its own identifier,
 * makes one if there is none, then fills it. What comes from the setup goes in only while a cell
 * is being made, so a reused cell keeps the values of its first making and a table should be
 * served with one setup.
 */
#include "topic/HVTopicRowCells.h"

#include "platform/TableView.h"
#include "topic/HVAudioInfoCell.h"
#include "topic/HVContentImageCell.h"
#include "topic/HVContentTextCell.h"
#include "topic/HVMainTopicActivityCell.h"
#include "topic/HVMainTopicBottomTableViewCell.h"
#include "topic/HVMainTopicRateCell.h"
#include "topic/HVMainTopicTopTableViewCell.h"
#include "topic/HVMainTopicVoteCell.h"
#include "topic/HVReplyBottomCell.h"
#include "topic/HVReplyQuoteCell.h"
#include "topic/HVReplyTopCell.h"
#include "topic/HVUrlInfoCell.h"
#include "topic/HVVideoInfoCell.h"

namespace hv {

namespace {

// The cast checks the class as well as the identifier: a dequeued cell of another class counts as
// none, and `make` runs. A null table goes straight to `make`, which gets the same identifier, so
// that the new cell can be found under it later.
template <class Cell, class Make>
Cell* reusedOr(ui::TableView* table, const std::string& identifier, Make make) {
  if (table) {
    if (auto* reused = dynamic_cast<Cell*>(table->dequeueReusableCellWithIdentifier(identifier))) return reused;
  }
  return make(identifier);
}

// Adapts the untyped listener to one model type. The listener is copied into the result, so the
// callback may outlive the setup. It receives the address of the model the cell passes, so a cell
// has to pass the row's own object: a copy would have another address and match no row. Without a
// listener the result is an empty function.
template <class Model>
std::function<void(const Model&)> changed(const HVTopicRowCellSetup& setup) {
  if (!setup.rowChanged) return {};
  return [rowChanged = setup.rowChanged](const Model& model) { rowChanged(&model); };
}

}  // namespace

ui::TableViewCell* topicRowCell(ui::TableView* table, const HVTopicRow& row, const HVTopicRowCellSetup& setup) {
  return std::visit(
      [&](const auto& model) -> ui::TableViewCell* {
        using T = typename std::decay_t<decltype(model)>::element_type;
        // A row without a model still gets a cell, a plain one with no identifier, so the caller
        // has a cell for each row and the branches below can use the model unchecked.
        if (!model) return new ui::TableViewCell;
        if constexpr (std::is_same_v<T, HVMainTopicTitleModel>) {
          // The title style reaches the header through its constructor, so it has no effect on a
          // header taken from the table.
          auto* cell = reusedOr<HVMainTopicTopTableViewCell>(table, "HVMainTopicTopTableViewCell", [&](auto& id) {
            return new HVMainTopicTopTableViewCell(id, setup.titleStyle);
          });
          cell->resetWithModel(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVContentTextInfo>) {
          auto* cell = reusedOr<HVContentTextCell>(table, "HVContentTextCell",
                                                   [](auto& id) { return new HVContentTextCell(id); });
          cell->resetHVContentTextCellWithItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVContentImageInfo>) {
          // The callback is bound when the cell is made, while the model is set on each filling.
          // One callback therefore serves the cell for all the pictures it shows in turn.
          auto* cell = reusedOr<HVContentImageCell>(table, "HVContentImageCell", [&](auto& id) {
            return new HVContentImageCell(id, changed<HVContentImageInfo>(setup));
          });
          cell->resetItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVMainTopicBottomModel>) {
          auto* cell = reusedOr<HVMainTopicBottomTableViewCell>(table, "HVMainTopicBottomTableViewCell", [&](auto& id) {
            return new HVMainTopicBottomTableViewCell(id, changed<HVMainTopicBottomModel>(setup));
          });
          cell->resetMainTopicBottomCellWithItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVMainTopicActivityInfo>) {
          // This identifier follows the model's name rather than the cell's. It only has to stay
          // the same between calls and differ from those of the other branches.
          auto* cell = reusedOr<HVMainTopicActivityCell>(table, "HVMainTopicActivityInfo",
                                                         [](auto& id) { return new HVMainTopicActivityCell(id); });
          cell->setActivityCellWithItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVMainTopicVoteInfo>) {
          auto* cell = reusedOr<HVMainTopicVoteCell>(table, "HVMainTopicVoteCell",
                                                     [](auto& id) { return new HVMainTopicVoteCell(id); });
          cell->setVoteCellWithItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVMainTopicRateModel>) {
          // A rating cell adds its table on filling, so each showing gets a new one.
          auto* cell = new HVMainTopicRateCell("HVMainTopicRateCell");
          cell->setRateValuesWithCellItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVReplyBottomModel>) {
          auto* cell = reusedOr<HVReplyBottomCell>(table, "HVReplyBottomCell",
                                                   [](auto& id) { return new HVReplyBottomCell(id); });
          cell->resetItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVReplyTopModel>) {
          auto* cell =
              reusedOr<HVReplyTopCell>(table, "HVReplyTopCell", [](auto& id) { return new HVReplyTopCell(id); });
          cell->resetItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVContentVideoInfo>) {
          auto* cell =
              reusedOr<HVVideoInfoCell>(table, "VideoInfoCell", [](auto& id) { return new HVVideoInfoCell(id); });
          cell->setVideoItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVContentAudioInfo>) {
          auto* cell =
              reusedOr<HVAudioInfoCell>(table, "AudioInfoCell", [](auto& id) { return new HVAudioInfoCell(id); });
          cell->setAudioItem(model);
          return cell;
        } else if constexpr (std::is_same_v<T, HVContentUrlInfo>) {
          // A reused link cell keeps the style it was made with.
          auto* cell = reusedOr<HVUrlInfoCell>(table, "UrlInfoCell", [&](auto& id) {
            // The style is set inside the maker, before the cell is filled, which is why it isn't
            // applied again on reuse.
            auto* made = new HVUrlInfoCell(id);
            made->setListStyle(setup.style);
            return made;
          });
          cell->setItems(model);
          return cell;
        } else {
          // Quotes take the final branch, so a model type newly added to the row variant lands
          // here too unless it gets its own branch above.
          auto* cell =
              reusedOr<HVReplyQuoteCell>(table, "ReplyQuoteCell", [](auto& id) { return new HVReplyQuoteCell(id); });
          cell->setItems(model, 0);
          return cell;
        }
      },
      row);
}

}  // namespace hv
