#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace hv {

// Three radio buttons for the member's gender: secret, man, woman. Every tap reports the code "0", "1" or "2".
class HVSexBtnView : public ui::View {
  Q_OBJECT

 public:
  using SexBlock = std::function<void(const std::string& code)>;

  explicit HVSexBtnView(const ui::Rect& frame);

  // Chooses by the code's leading integer; no code or one without a number counts 0, any code but 0 to 2 changes
  // nothing.
  void setSexButtonString(const std::optional<std::string>& code);
  const std::optional<std::string>& sexStr() const { return sexStr_; }
  void setDidClickSexButton(SexBlock block) { sexBlock_ = std::move(block); }
  void setSexBlock(SexBlock block) { sexBlock_ = std::move(block); }
  const SexBlock& sexBlock() const { return sexBlock_; }

  ui::ImageView* sexImage() const { return sexImage_; }
  ui::ImageView* manImage() const { return manImage_; }
  ui::ImageView* womanImage() const { return womanImage_; }

 private:
  static ui::ImageView* getImageView();
  ui::Button* drawButtonWithFrame(const ui::Rect& frame, const std::string& title, int tag);
  void doSelectedSex(const ui::Button& button);

  ui::ImageView* sexImage_ = nullptr;
  ui::ImageView* manImage_ = nullptr;
  ui::ImageView* womanImage_ = nullptr;
  std::optional<std::string> sexStr_;
  SexBlock sexBlock_;
};

}  // namespace hv
