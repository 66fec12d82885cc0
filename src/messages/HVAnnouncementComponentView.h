#pragma once
// One forum announcement: the author's icon and name, the title, the end date and a text (scrolling when long)
// or an underlined link that opens in the browser; the top bar shares its text or link.
#include <string>

#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "widgets/HVSmallLabels.h"

namespace hv {

struct HVAnnouncementModel;

class HVAnnouncementComponentView : public HVBaseComponentView {
  Q_OBJECT

 public:
  static constexpr const char* kShareButton = "myShare";

  explicit HVAnnouncementComponentView(const ui::Rect& frame = {});

  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;
  void getAnnouncement();
  void openLink();

  ui::ScrollView* scrollView() const { return scrollView_; }
  ui::Label* title() const { return title_; }
  ui::Label* time() const { return time_; }
  HVUILabel* content() const { return content_; }
  HVUnderLineLabel* link() const { return link_; }
  const std::string& shareInfor() const { return shareInfor_; }

 private:
  void show(const HVAnnouncementModel& model);
  ui::Label* getLabelWithRect(const ui::Rect& rect, const ui::Color& color, const ui::Font& font);

  ui::ScrollView* scrollView_;
  ui::ImageView* iconImageV_;
  ui::Label* name_;
  ui::Label* title_;
  ui::Label* time_;
  HVUILabel* content_;
  HVUnderLineLabel* link_ = nullptr;
  std::string shareInfor_;
  HVOwner owner_;
};

}  // namespace hv
