#pragma once
#include <cstdint>

#include "platform/TableViewCell.h"
#include "platform/TextField.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace hv {

// The topic page's go-to-page bar: waits below the screen's bottom edge and, asked, rises onto the number
// keyboard with the page count, a number field, close and go.
class HVBottomJumpPageCell : public ui::TableViewCell, private ui::TextFieldDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 45;

  HVBottomJumpPageCell();
  ~HVBottomJumpPageCell() override;
  // Signed, as the reply's models hold them: a negative value counts as no page.
  double setJumpPageWithPage(std::int64_t page, std::int64_t pageCount);
  void WantGoPageBecomeActive();
  void ClosePage();
  // tag 0 closes; any other goes to the typed page.
  void finishAction(int tag);

  ui::TextField* wantGoPage() const { return wantGoPage_; }
  ui::Label* pageLabel() const { return pageLabel_; }
  std::uint64_t currentPage() const { return currentPage_; }
  std::uint64_t totlePageCount() const { return totlePageCount_; }

  void setSelected(bool, bool animated) override { ui::TableViewCell::setSelected(false, animated); }
  void touchesBegan(const ui::Touch& touch) override;
  // Risen, the bar is in front of the page: the back keys close it as its close button does.
  bool isOpenFrontLayer() const override { return open_; }
  void closeForBack() override { finishAction(0); }

 private:
  void moveTo(double y);

  ui::TextField* wantGoPage_;
  ui::Label* pageLabel_;
  std::uint64_t totlePageCount_ = 0;
  std::uint64_t currentPage_ = 0;
  double keyboardHeight_ = 0;
  bool open_ = false;
};

}  // namespace hv
