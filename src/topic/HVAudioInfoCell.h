#pragma once
#include <memory>

#include "api/HVContentAudioInfo.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace hv {

struct HVAudioStateModel;

// A voice clip of a post: a bubble whose waves move while its clip plays; a tap plays or stops it.
class HVAudioInfoCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static double getAudioCellHight() { return 40; }

  explicit HVAudioInfoCell(const std::string& reuseIdentifier);
  ~HVAudioInfoCell() override;
  void setAudioItem(std::shared_ptr<HVContentAudioInfo> item);
  bool isPlaying() const;
  ui::Label* timeLabel() const { return timeNumLab_; }

 private:
  void onAudioClick();
  void observeAudioWithState(const HVAudioStateModel& state);
  void showPlaying(bool playing);

  ui::ImageView* image_;
  ui::Label* timeNumLab_;
  ui::ImageView* voiceView_;
  ui::Button* btn_;  // its tag: 1 while this row plays
  std::shared_ptr<HVContentAudioInfo> item_;
};

}  // namespace hv
