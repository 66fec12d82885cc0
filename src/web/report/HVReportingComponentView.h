#pragma once
// Reports a user, a thread or a post to the moderators: one reason from a drop-down list of four and optional
// words, sent once; the screen closes after the site took it and stays for another try when it did not.
#include <memory>
#include <string>
#include <vector>

#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/AlertView.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/TableView.h"
#include "platform/TextView.h"

namespace hv {

class HVReportingComponentView : public HVBaseComponentView,
                                 private ui::TableViewDataSource,
                                 private ui::TableViewDelegate,
                                 private ui::TextViewDelegate {
 public:
  explicit HVReportingComponentView(const ui::Rect& frame);
  ~HVReportingComponentView() override;

  // Reads the id and its type ("0" user, "1" thread, anything else post); the element is not kept.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void downListBtnClick();
  void downListViewHidden(bool hidden);
  bool isDownListViewHidden() const { return downListViewHidden_; }
  void pickReason(int index);
  void submit();

  const std::string& idType() const { return idType_; }
  ui::Label* textLab() const { return textLab_; }
  ui::Label* wordLab() const { return wordLab_; }
  ui::TextView* textView() const { return textView_; }
  ui::View* downListView() const { return downListView_; }
  ui::Button* reportButton() const { return reportButton_; }
  static std::vector<std::string> reasons();

 private:
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(reasons_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override { pickReason(path.row); }
  void textViewDidChange(ui::TextView&) override;
  bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& text) override;
  void doTouchBlank();
  void showAlert(const std::string& title, const std::string& message, bool closesScreen);

  std::string id_;
  std::string idType_ = "post";
  std::vector<std::string> reasons_ = reasons();
  bool downListViewHidden_ = true;
  ui::Label* textLab_ = nullptr;
  ui::Label* wordLab_ = nullptr;
  ui::TextView* textView_ = nullptr;
  ui::View* downListView_ = nullptr;
  ui::TableView* reasonTable_ = nullptr;
  ui::Button* reportButton_ = nullptr;
  HVOwner owner_;
};

}  // namespace hv
