/*
 * Shows the site's contact details as a table, with the app's icon and version in the footer. The
 * constructor reads the settings once and keeps a row for each detail that has a text; height,
 * drawing and taps all work from that list. Rows carry no key, so both drawing and tapping
 * recognise a row by its localized title. A tap then opens mail, asks before a call, or opens a
 * web page, depending on the row.
 */
#include "account/settings/HVAboutComponentView.h"

#include <QUrl>

#include "core/HVBuildSettings.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVGlobalUi.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableViewCell.h"
#include "widgets/HVSmallLabels.h"

namespace hv {

namespace {

constexpr const char* kCell = "CustomCell";
// Tags by which a reused cell finds its subviews again.
constexpr int kName = 1, kDesc = 2, kLine = 3;

struct AboutKey {
  const char* setting;
  const char* title;
};
// The order here is the order of the rows on the page.
constexpr AboutKey kAboutKeys[] = {{"AboutInfo", "about_desc"},     {"AboutQQ", "about_qq"},
                                   {"AboutEmail", "about_email"},   {"AboutPhoneNumber", "about_tel"},
                                   {"AboutWebsite", "about_website"}, {"AboutSina", "about_sina"},
                                   {"AboutTencent", "about_tencent"}};

// Compares displayed titles, so the titles in kAboutKeys must differ from each other in every
// language, and the language must stay the same between building the list and using it.
bool is(const HVAboutModel& model, const char* key) { return model.name == HVLocalizedString(key); }

// An address the settings give from the site's root is the site's.
std::string siteAddress(const std::string& address) {
  // An empty address stays empty instead of becoming the bare site base. No slash is inserted when
  // joining: a base "B" and "/qr.png" give "B/qr.png".
  if (address.empty() || address.starts_with("http://") || address.starts_with("https://")) return address;
  return VIDAZ_Data::sharedVIDAZ_Data().siteBase().value_or("") + address;
}

// An empty text counts as zero height without being measured.
double fittedHeight(const std::string& text, const ui::Font& font, double width) {
  return text.empty() ? 0 : HVUILabel::HVUILabelGetSizeWithText(text, font, width).height;
}

}  // namespace

HVAboutComponentView::HVAboutComponentView(const ui::Rect& frame) : HVBaseComponentView(frame) {
  // The pointers returned by the lookups below point into this value, so it has to outlive the
  // loop; the texts are copied into the rows.
  const boost::json::value holvan(VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic());
  for (const auto& key : kAboutKeys) {
    const auto* value = hv_getObjectForKey(holvan, key.setting);
    // A setting that is missing, not a string or empty gets no row. Row numbers therefore need not
    // match positions in kAboutKeys.
    if (value && value->is_string() && !value->as_string().empty())
      _aboutArray.push_back({HVLocalizedString(key.title), std::string(value->as_string())});
  }
  _tableView = new ui::TableView(bounds());
  // Each cell draws its own hairline, so the table's separators are off.
  _tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  _tableView->setDataSource(this);
  _tableView->setDelegate(this);
  auto* background = new ui::ImageView(bounds());
  background->setImage(ui::Image::named("fr_forum_bg1"));
  _tableView->setBackgroundView(background);
  _tableView->setTableFooterView(footer(ui::Screen::main().bounds().width()));
  addSubview(_tableView);
}

// Stacks the icon at 10 to 130, the version text at 130 to 190 and the label at 190 to 211 within
// a height of 230. It also sets _appLabel, which stays without text unless this is a test build.
ui::View* HVAboutComponentView::footer(double W) {
  auto* footer = new ui::View(ui::Rect{0, 0, W, 230});
  footer->setBackgroundColor(ui::Color::white());
  auto* icon = new ui::ImageView(ui::Rect{(W - 120) / 2, 10, 120, 120});
  _appLabel = new ui::Label(ui::Rect{0, 190, W, 21});
  _appLabel->setTextAlignment(ui::TextAlignment::Center);
  _appLabel->setFont(ui::Font::systemFont(14));
  _appLabel->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  const boost::json::value holvan(VIDAZ_Data::sharedVIDAZ_Data().holvanInfoDic());
  // A test build is handed on by its download code rather than through the stores.
  if (HVBuildSettings::isTestBuild()) {
    icon->setImageWithURL(siteAddress(textOf(hv_getObjectForKey(holvan, "DownloadQR"))));
    _appLabel->setText(HVLocalizedString("about_saomiao"));
  } else {
    icon->setImage(ui::Image::named("Icon.png"));
  }
  auto* version = new ui::Label(ui::Rect{0, 130, W, 60});
  version->setTextAlignment(ui::TextAlignment::Center);
  version->setNumberOfLines(2);
  version->setFont(ui::Font::systemFont(16));
  version->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  // The line break puts the name on the first of the two lines and the version with the build on
  // the second. Missing parts become empty text.
  version->setText(HVPackageInfo::displayName().value_or("") + " \n version " +
                   HVPackageInfo::buildVersion().value_or("") + " build " +
                   textOf(hv_getObjectForKey(holvan, "projectVersion")));
  footer->addSubview(icon);
  footer->addSubview(version);
  footer->addSubview(_appLabel);
  return footer;
}

double HVAboutComponentView::getCellHeight(const HVAboutModel& model) {
  const double W = ui::Screen::main().bounds().width();
  const auto font = ui::Font::systemFont(17);
  // The taller column decides, plus 20 above and 20 below: heights of 21 and 42 give 82. Measuring
  // uses 17 point, larger than the 14 and 15 used for drawing, so the result errs on the tall
  // side.
  return std::max(fittedHeight(model.name, font, 70), fittedHeight(model.desc, font, W - 110)) + 40;
}

std::optional<double> HVAboutComponentView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return getCellHeight(_aboutArray.at(static_cast<std::size_t>(path.row)));
}

ui::TableViewCell* HVAboutComponentView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const double W = ui::Screen::main().bounds().width();
  auto* cell = table.dequeueReusableCellWithIdentifier(kCell);
  // Subviews are created only for a new cell. Whatever depends on the row is set further down,
  // because a reused cell still shows its former row.
  if (!cell) {
    cell = new ui::TableViewCell(kCell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto* name = new HVUILabel(ui::Rect{20, 20, 70, 0});
    name->setTag(kName);
    name->setFont(ui::Font::systemFont(15));
    auto* desc = new HVUILabel(ui::Rect{90, 20, W - 110, 0});
    desc->setTag(kDesc);
    auto* line = new ui::ImageView();
    line->setTag(kLine);
    line->setImage(ui::Image::named("fr_forum_wire"));
    for (ui::View* v : std::initializer_list<ui::View*>{name, desc, line}) cell->contentView()->addSubview(v);
  }
  const auto& model = _aboutArray.at(static_cast<std::size_t>(path.row));
  // The casts hold only because these two tags are given to HVUILabel objects above.
  auto* name = static_cast<HVUILabel*>(cell->contentView()->viewWithTag(kName));
  auto* desc = static_cast<HVUILabel*>(cell->contentView()->viewWithTag(kDesc));
  // The height starts at zero so that nothing remains from the former row. After the text is set,
  // the fitted height is read back and the origin and width are fixed again.
  name->setFrame({20, 20, 70, 0});
  name->setAutoresizeHeightText(model.name);
  name->setFrame({20, 20, 70, name->h()});
  // These two rows do nothing when tapped; the other five get the second colour.
  const bool plain = is(model, "about_desc") || is(model, "about_qq");
  desc->setTextColor(ui::Color::skin(plain ? "fr_forum_text4_normal_color" : "fr_forum_text6_normal_color"));
  desc->setFont(is(model, "about_desc") ? ui::Font::systemFont(15) : ui::Font::boldSystemFont(14));
  desc->setFrame({90, 20, W - 110, 0});
  desc->setAutoresizeHeightText(model.desc);
  desc->setFrame({90, 20, W - 110, desc->h()});
  // Uses the same function as the table's row height, so the line sits exactly on the row's lower
  // edge.
  const double height = getCellHeight(model), line = ui::Screen::main().hairline();
  cell->contentView()->viewWithTag(kLine)->setFrame({0, height - line, W, line});
  return cell;
}

void HVAboutComponentView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  const auto model = _aboutArray.at(static_cast<std::size_t>(path.row));
  if (is(model, "about_email")) {
    // Escapes everything except unreserved characters and "@", so a "?" in the setting cannot
    // start mail header fields: "a?b" becomes "a%3Fb".
    const QByteArray escaped = QUrl::toPercentEncoding(QString::fromStdString(model.desc), "@");
    ui::Application::shared().openURL("mailto:" + escaped.toStdString());
  } else if (is(model, "about_tel")) {
    auto* alert = new ui::AlertView("", "", nullptr, HVLocalizedString("about_cancel"), {HVLocalizedString("about_call")});
    // Only digits, "+", "-" and spaces reach the telephone opener.
    alert->showWithCompletion([number = model.desc](ui::AlertPanel&, int index) {
      // Index 1 is the call button. Spaces are dropped for the link but hyphens stay: "+1 23-45"
      // opens "tel:+123-45". A number with any other character, such as a bracket, opens nothing.
      if (index == 1 && number.find_first_not_of("0123456789+- ") == std::string::npos)
        ui::Application::shared().openURL("tel:" + QString::fromStdString(number).remove(' ').toStdString());
    });
  } else if (is(model, "about_website") || is(model, "about_sina") || is(model, "about_tencent")) {
    openUrlWithUrl(model.desc);
  }
}

// Puts the inset back to zero each time the page appears, so the rows start at the table's top
// edge.
void HVAboutComponentView::viewDidAppear(bool) { _tableView->setContentInset({0, 0, 0, 0}); }

}  // namespace hv
