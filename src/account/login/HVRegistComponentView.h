#pragma once
#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ScrollView.h"
#include "platform/TableView.h"
#include "platform/TextField.h"

namespace hv {

// The sign-up form: name, e-mail (with completion of common mail domains) and password, and the checked phone
// number when the site asks for one. A new account is logged in and goes on to complete its profile.
class HVRegistComponentView : public HVBaseComponentView,
                              public ui::TextFieldDelegate,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
  Q_OBJECT
 public:
  explicit HVRegistComponentView(const ui::Rect& frame);
  ~HVRegistComponentView() override;

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;

  void DoRegist();
  bool checkRegistInfoIsOK();
  void doChangeRegistPassWord();
  // The addresses offered for what the e-mail field holds (spaces already taken out).
  static std::vector<std::string> emailSuggestions(const std::string& text);
  void textFieldHasChangeToText(const std::string& text);
  const std::vector<std::string>& emailItems() const { return _emailItems; }

  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) override;
  bool textFieldShouldClear(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(_emailItems.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 25; }
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void setEmailTableViewHidden(bool hidden);
  void doCloseRegistKeyBoard();

  HVOwner owner_;
  ui::ScrollView* _registView = nullptr;
  ui::TextField* _registUserField = nullptr;
  ui::TextField* _registEmailField = nullptr;
  ui::TextField* _registPassWordField = nullptr;
  ui::TableView* _registTableView = nullptr;
  ui::ImageView* _registButtonWaittingIcon = nullptr;
  ui::Button* _registButton = nullptr;
  ui::Button* _eyeButton = nullptr;
  std::vector<std::string> _emailItems;
  std::optional<boost::json::object> _mobileDic;
};

}  // namespace hv
