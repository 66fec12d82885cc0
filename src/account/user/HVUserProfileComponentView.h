#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/ScrollView.h"

namespace hv {

// A member's profile fields and credits as title and value rows. The own profile reloads them whenever it comes
// into view and offers the site's edit page.
class HVUserProfileComponentView : public HVBaseComponentView {
  Q_OBJECT
 public:
  explicit HVUserProfileComponentView(const ui::Rect& frame);

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;
  void viewDidAppear(bool animated) override;

  // The edit page: the site's profile page with the member's session in its query, each value escaped.
  static std::string editPageAddress();

 private:
  void loadProfile();
  void addRows(const boost::json::array& items);
  bool own() const;

  HVOwner owner_;
  std::string uId_;
  boost::json::array profielArr_;
  boost::json::array creditArr_;
  double ViewHeight_ = 0;
  ui::ScrollView* scrollView_ = nullptr;
  ui::View* rows_ = nullptr;
};

}  // namespace hv
