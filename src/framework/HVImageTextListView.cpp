/*
 * Lists the components of one module as rows in a pull table. The module arrives either directly,
 * as the controller passes it, or through an element whose component carries a module id to look
 * up in the global configuration. Both ways store the module and reload the table, which then asks
 * back for the row count and the cells. Rows and taps go through the same bounds-checked lookup,
 * so both follow the module currently held.
 */
#include "framework/HVImageTextListView.h"

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVComponentViewHelper.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "widgets/HVSmallLabels.h"

namespace hv {

namespace {

HVUILabel* rowLabel(const ui::Rect& frame, const char* colour, double fontSize) {
  auto* label = new HVUILabel(frame);
  label->setTextColor(ui::Color::skin(colour));
  label->setBackgroundColor(ui::Color::clear());
  label->setFont(ui::Font::systemFont(fontSize));
  return label;
}

}  // namespace

HVImageTextListFlatCell::HVImageTextListFlatCell() : ui::TableViewCell() {
  const double width = ui::Screen::main().bounds().width();
  setFrame({0, 0, width, HVImageTextListView::kRowHeight});
  contentView()->setBackgroundColor(ui::Color::white());
  setSelectedBackgroundView(new ui::View());
  icon_ = new ui::ImageView({10, 10, 45, 45});
  icon_->setContentMode(ui::ContentMode::ScaleAspectFill);
  icon_->setClipsToBounds(true);
  contentView()->addSubview(icon_);
  // Laid out as if there were no icon; filling the cell moves both labels right when there is one.
  // On a 375-point screen the label spans 10 to 340, clear of the mark that starts at 352.5.
  titleLabel_ = rowLabel({10, 14, width - 45, 16}, "fr_forum_text4_normal_color", 16);
  contentView()->addSubview(titleLabel_);
  subjectLabel_ = rowLabel({10, 38, width - 45, 14}, "fr_forum_text4_other_normal_color", 14);
  contentView()->addSubview(subjectLabel_);
  subIcon_ = new ui::ImageView(ui::Image::named("fr_forum_about"));
  subIcon_->setFrame({width - 22.5, 26, 12.5, 12.5});
  contentView()->addSubview(subIcon_);
  // Both variants end exactly at the row's lower edge: 64.67 + 0.33 and 64.5 + 0.5 each give 65. A
  // change of row height has to be carried over here by hand.
  auto* separator =
      new ui::View(width > 375 ? ui::Rect(10, 64.67, width - 20, 0.33) : ui::Rect(10, 64.5, width - 20, 0.5));
  separator->setContentsImage(ui::Image::named("fr_forum_wire.png"));
  contentView()->addSubview(separator);
}

void HVImageTextListFlatCell::setImageTextListValuesWithItem(const HVComponentModel& item) {
  if (!isEmpty(item.icon)) {
    icon_->setImageWithURL(*item.icon);
    for (HVUILabel* label : {titleLabel_, subjectLabel_}) {
      // Shift and narrowing are equal, so the right edge stays put: on a 375-point screen x goes
      // from 10 to 65 and the width from 330 to 275, still ending at 340.
      label->setX(label->x() + kIconShift);
      label->setW(label->width() - kIconShift);
    }
  } else {
    icon_->setHidden(true);
  }
  titleLabel_->setText(item.title.value_or(""));
  if (!isEmpty(item.desc)) {
    subjectLabel_->setText(*item.desc);
  } else {
    // With no subject the 16-point title moves to the middle of the row, covering 25 to 41 of 65.
    titleLabel_->setY(25);
    subjectLabel_->setHidden(true);
  }
}

HVImageTextListView::HVImageTextListView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  tableView_ = new HVPullTableView(bounds(), ui::TableViewStyle::Plain, "fr_forum_refresh",
                                   ui::Color::skin("fr_forum_text4_normal_color"), "fr_forum_bg1");
  tableView_->setDataSource(this);
  tableView_->setPullTableViewDelegate(this);
  tableView_->setPullDelegate(this);
  // The refresh and load-more handlers of this class are empty, so neither pull view is offered.
  tableView_->hideLoadMoreView();
  tableView_->hideRefreshView();
  addSubview(tableView_);
}

void HVImageTextListView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  // Passed on as a copy, because element is still read below.
  HVBaseComponentView::setComponetElement(element);
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  const HVComponentModel* model = element ? element->model.get() : nullptr;
  // Cleared first, so a missing configuration, component or module id empties the list instead of
  // leaving the former module's rows.
  moduleModel_ = nullptr;
  if (config && model && model->extParams && model->extParams->moduleId) {
    const boost::json::value id(*model->extParams->moduleId);
    // An id that gives no 32-bit integer is looked up as 0.
    moduleModel_ = config->getModuleModelWithId(int32IfInRange(&id).value_or(0));
  }
  tableView_->reloadData();
}

void HVImageTextListView::setComponetElement(std::shared_ptr<HVModuleModel> module) {
  // Unlike the element overload, this one leaves the base class's element untouched.
  moduleModel_ = std::move(module);
  tableView_->reloadData();
}

std::shared_ptr<HVComponentModel> HVImageTextListView::itemAt(int index) const {
  // Gives null for a missing module or an index outside the list; callers must also expect null
  // from an empty entry.
  if (!moduleModel_ || index < 0 || index >= static_cast<int>(moduleModel_->componentList.size())) return nullptr;
  return moduleModel_->componentList[static_cast<std::size_t>(index)];
}

int HVImageTextListView::numberOfRowsInSection(ui::TableView&, int) {
  return moduleModel_ ? static_cast<int>(moduleModel_->componentList.size()) : 0;
}

ui::TableViewCell* HVImageTextListView::cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto item = itemAt(path.row);
  // A blank cell keeps the number of cells in step with the row count even when there is no
  // component to show.
  if (!item) return new ui::TableViewCell();
  // Made anew for every row and freed when it scrolls out: a filled cell is never filled again.
  auto* cell = new HVImageTextListFlatCell();
  cell->setImageTextListValuesWithItem(*item);
  return cell;
}

void HVImageTextListView::pullTableViewDidSelectRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) {
  HVComponentViewHelper::sharedInstance().pushComponentViewWithBaseModel(nullptr, itemAt(path.row));
}

void HVImageTextListViewController::viewDidLoad() {
  HVBaseCustomViewController::viewDidLoad();
  imageTextListView_ = new HVImageTextListView(bodyFrame());
  imageTextListView_->setComponetElement(configModel());
  view()->addSubview(imageTextListView_);
}

}  // namespace hv
