/*
 * Turns two lists of title and data pairs into white rows stacked in a scroll view.
 * setComponetElement brings the first lists and draws them; for the own profile viewDidAppear
 * queues a fetch, and a successful reply replaces both the lists and the rows. Both paths end in
 * loadProfile, where ViewHeight_ is the running y offset that addRows advances. The same own()
 * test decides on the reload and on the edit button.
 */
#include "account/user/HVUserProfileComponentView.h"

#include <cmath>

#include "account/user/HVUserCentCellComponentView.h"
#include "api/HVUserCentService.h"
#include "core/HVGlobal.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVNavigationHelper.h"
#include "framework/TopNViewHVComponentModel.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

constexpr const char* kEdit = "Edit";
constexpr int kEditPageCode = 121;

// A label as tall as its text within the frame's width (one line at least), never shorter than the frame.
ui::Label* rowLabel(const ui::Rect& frame, const std::string& text, const std::string& colourKey) {
  auto* label = new ui::Label(frame);
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFont(16));
  label->setTextColor(ui::Color::skin(colourKey));
  // An empty text is measured as "00", so its row still gets the height of a line; the real text
  // goes back in before the frame is settled.
  label->setText(text.empty() ? "00" : text);
  const auto size = label->sizeThatFits({frame.width(), 1000});
  label->setText(text);
  // A frame 16 high whose text measures 38.2 becomes 39 high, and its width becomes the measured
  // one too.
  if (frame.height() < size.height)
    label->setFrame({frame.x(), frame.y(), std::ceil(size.width), std::ceil(size.height)});
  return label;
}

boost::json::array items(const std::vector<HVUserInfoMode>& list) {
  boost::json::array out;
  // Gives the fetched fields the same title and data shape as the element's lists, so addRows
  // reads both alike. An absent value becomes a JSON null, which is drawn as empty text.
  for (const auto& m : list)
    out.push_back(boost::json::object{{"title", m.title.value_or(nullptr)}, {"data", m.data.value_or(nullptr)}});
  return out;
}

}  // namespace

HVUserProfileComponentView::HVUserProfileComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  auto* background = new ui::ImageView(bounds());
  background->setImage(ui::Image::named("fr_forum_bg1"));
  addSubview(background);
  const double W = ui::Screen::main().bounds().width();
  scrollView_ = new ui::ScrollView(ui::Rect{0, 0, W, frame.height()});
  scrollView_->setContentSize({W, frame.height() + 80});
  rows_ = new ui::View(ui::Rect{0, 0, W, frame.height()});
  scrollView_->addSubview(rows_);
  addSubview(scrollView_);
}

void HVUserProfileComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  if (!element) return;
  // An absent uid becomes an empty string, which own() takes for somebody else's profile: no edit
  // button and no reload.
  uId_ = element->uid.value_or("");
  profielArr_ = element->profielArr;
  creditArr_ = element->creditArr;
  loadProfile();
}

bool HVUserProfileComponentView::own() const { return !uId_.empty() && HVIsOwnUserId(uId_); }

std::shared_ptr<HVModuleModel> HVUserProfileComponentView::getTopBarButtonModel() {
  auto module = std::make_shared<HVModuleModel>();
  module->title = HVLocalizedString(own() ? "usercenter_my_profile" : "usercenter_ta_profile");
  if (own()) {
    auto edit = std::make_shared<HVComponentModel>();
    edit->title = HVLocalizedString("usercenter_my_edit");
    // The click handler recognises the button by this type, since the title changes with the
    // language.
    edit->type = kEdit;
    module->rightTopbarList.push_back(edit);
  }
  return module;
}

std::string HVUserProfileComponentView::editPageAddress() {
  const auto page = VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(kEditPageCode);
  if (!page) return {};
  std::string query;
  for (const auto& [key, value] : HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody()) {
    const auto text = HVHTTPDictionary::fieldText(value);
    if (!text) continue;
    // The first pair gets its "&" as well, so the page text has to bring the start of the query
    // itself. Two fields a=1 and b=2 are appended as "&a=1&b=2".
    query.append("&").append(stringByURLEncodingStringParameter(key)).append("=").append(
        stringByURLEncodingStringParameter(*text));
  }
  return *page + query;
}

void HVUserProfileComponentView::topNavBarButtonClick(ui::View* button) {
  const auto model = button ? myModel(*button) : nullptr;
  if (model && model->type == kEdit) HVNavigationHelper::HVNavigationHelperPushToWebViewWithUrl(editPageAddress());
}

void HVUserProfileComponentView::viewDidAppear(bool) {
  if (!own()) return;
  // The uid is read while the operation is being created, so the fetching lambda works on its own
  // copy and does not touch the view.
  auto op = HVInvocationOperation::create(
      owner_,
      [uid = HVUserData::sharedInstance().currentUserValue("uid").value_or("")] {
        return HVUserCentService(uid).getUserCentData();
      },
      [this](std::shared_ptr<HVUserCentModel> model) {
        // A failed reload keeps the rows shown and says why, as the user centre does.
        if (!model || !model->rs) {
          HVAlertViewShowWithTitleAutoDismiss(model ? model->errorInfo.value_or("") : "", 1);
          return;
        }
        profielArr_ = items(model->profileList);
        creditArr_ = items(model->creditList);
        for (ui::View* row : rows_->subviews()) delete row;
        loadProfile();
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

// Draws both lists from the top without removing anything, so a redraw has to delete the old rows
// first. With 36-high rows, two fields and one credit end at 16 + 72 + 10 + 36 = 134.
void HVUserProfileComponentView::loadProfile() {
  ViewHeight_ = 16;
  addRows(profielArr_);
  ViewHeight_ += 10;
  addRows(creditArr_);
  rows_->setFrame({0, 0, rows_->w(), std::max(ViewHeight_, h())});
  // The scroll range grows only when the rows pass the view's bottom: rows ending at 500 in a view
  // 400 high give a content height of 580.
  if (ViewHeight_ > h()) scrollView_->setContentSize({ui::Screen::main().bounds().width(), ViewHeight_ + 80});
}

void HVUserProfileComponentView::addRows(const boost::json::array& list) {
  const double W = w(), line = ui::Screen::main().hairline();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto* title = hv_getObjectForKey(list[i], "title");
    const auto* data = hv_getObjectForKey(list[i], "data");
    // Anything but a JSON string, a number included, is shown as empty text.
    const auto textOfItem = [](const boost::json::value* v) {
      return v && v->is_string() ? std::string(v->as_string()) : std::string();
    };
    // The value is built first because its height is the least height of the name beside it. The
    // taller of the two sets the row, with 10 above and below: a value of 40 and a name of 60 make
    // a row of 80, the value at y 20 and the name at y 10.
    auto* value = rowLabel({90, 10, W - 100, 16}, textOfItem(data), "fr_forum_text4_desc_normal_color");
    auto* name = rowLabel({10, 10, 70, value->h()}, textOfItem(title), "fr_forum_text4_normal_color");
    name->setTextAlignment(ui::TextAlignment::Right);
    const double height = std::max(name->h(), value->h()) + 20;
    auto* row = new ui::View(ui::Rect{0, ViewHeight_, W, height});
    row->setBackgroundColor(ui::Color::white());
    value->setFrame({value->x(), (height - value->h()) / 2, value->w(), value->h()});
    name->setFrame({name->x(), (height - name->h()) / 2, name->w(), name->h()});
    row->addSubview(name);
    row->addSubview(value);
    // The line starts at 90, where the value column begins, and the last row of each list goes
    // without one.
    if (i + 1 < list.size()) {
      auto* separator = new ui::View(ui::Rect{90, height - line, W - 90, line});
      separator->setBackgroundColor(ui::Color::patternImage(ui::Image::named("fr_forum_wire.png")));
      row->addSubview(separator);
    }
    rows_->addSubview(row);
    ViewHeight_ += height;
  }
}

}  // namespace hv
