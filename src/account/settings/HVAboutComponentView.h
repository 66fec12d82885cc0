#pragma once
#include <string>
#include <vector>

#include "api/HVAboutModel.h"
#include "framework/HVBaseComponentView.h"
#include "platform/Label.h"
#include "platform/TableView.h"

namespace hv {

// The site's contact details from the build's site settings, then the app's icon, name and version. Mail goes
// to the system's mail opener, a confirmed call to its telephone opener, the web rows to the in-app browser.
class HVAboutComponentView : public HVBaseComponentView, public ui::TableViewDataSource, public ui::TableViewDelegate {
  Q_OBJECT
 public:
  explicit HVAboutComponentView(const ui::Rect& frame);

  const std::vector<HVAboutModel>& aboutArray() const { return _aboutArray; }
  ui::Label* appLabel() const { return _appLabel; }
  static double getCellHeight(const HVAboutModel& model);

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(_aboutArray.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void viewDidAppear(bool) override;

 private:
  ui::View* footer(double W);

  ui::TableView* _tableView = nullptr;
  std::vector<HVAboutModel> _aboutArray;
  ui::Label* _appLabel = nullptr;
};

}  // namespace hv
