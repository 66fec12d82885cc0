/*
 * Turns the text of an e-mail field into completed addresses and offers them in a table over the
 * form. Each text change rebuilds items_, reloads the table and hides it when nothing fits; the
 * table then asks back for rows by their index in items_. A tapped row writes its address into the
 * field and hides the list.
 */
#include "account/login/HVEmailSelector.h"

#include <QString>

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

namespace {

constexpr const char* kEmailCell = "FRUIs_EmailSelectorTableViewCell";

const std::vector<std::string>& emailDomains() {
  static const std::vector<std::string> domains{"qq.com",      "163.com",   "126.com",   "sina.com",
                                                "sohu.com",    "yeah.net",  "139.com",   "foxmail.com",
                                                "hotmail.com", "gmail.com", "yahoo.com"};
  return domains;
}

}  // namespace

HVEmailSelector::HVEmailSelector(ui::View& parent, ui::TextField& field, const ui::Rect& frame)
    : parent_(parent), field_(field), table_(new ui::TableView(frame)) {
  table_->setBackgroundColor(ui::Color::clear());
  table_->setDataSource(this);
  table_->setDelegate(this);
  table_->setHidden(true);
  parent_.addSubview(table_);
}

// The table belongs to the parent view, so it must stop calling back here. It still has to exist
// at this point: destroy the selector before the parent's views go.
HVEmailSelector::~HVEmailSelector() {
  table_->setDataSource(nullptr);
  table_->setDelegate(nullptr);
}

std::vector<std::string> HVEmailSelector::suggestions(const std::string& text) {
  const auto at = text.find('@');
  const std::string name = text.substr(0, at);
  if (name.empty()) return {};
  std::string typed;
  if (at != std::string::npos) {
    const auto second = text.find('@', at + 1);
    typed = text.substr(at + 1, second == std::string::npos ? std::string::npos : second - at - 1);
  }
  std::vector<std::string> items;
  for (const auto& domain : emailDomains()) {
    // With nothing after the '@' the whole list fits; a typed "1" leaves 163.com, 126.com and
    // 139.com. The domain must be longer than the typed part, so "qq.com" in full offers nothing
    // and the list closes.
    if (typed.empty() || (domain.size() > typed.size() && domain.compare(0, typed.size(), typed) == 0))
      items.push_back(name + "@" + domain);
  }
  return items;
}

void HVEmailSelector::fieldWillChange(ui::TextRange range, const std::string& replacement) {
  // Edited as a QString because the range is applied in UTF-16 units; on the UTF-8 bytes it would
  // slip after a non-ASCII character.
  QString changed =
      QString::fromStdString(field_.text()).replace(range.location, range.length, QString::fromStdString(replacement));
  changed.remove(QChar(0x2006)).remove(QChar(' '));
  textFieldHasChangeToText(changed.toStdString());
}

void HVEmailSelector::textFieldHasChangeToText(const std::string& text) {
  items_ = suggestions(text);
  table_->reloadData();
  setHidden(items_.empty());
}

void HVEmailSelector::setHidden(bool hidden) {
  if (!hidden) parent_.bringSubviewToFront(table_);
  table_->setHidden(hidden);
}

ui::TableViewCell* HVEmailSelector::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* cell = table.dequeueReusableCellWithIdentifier(kEmailCell);
  if (!cell) {
    cell = new ui::TableViewCell(kEmailCell);
    auto* background = new ui::ImageView();
    background->setImage(ui::Image::named("fr_forum_pop_upmenu_bg2"));
    background->setHighlightedImage(ui::Image::named("fr_forum_pop_upmenu_bg2_h"));
    cell->setBackgroundView(background);
    cell->textLabel()->setFont(ui::Font::systemFont(12));
  }
  // Set on each call, since a reused cell still holds its former row's text.
  cell->textLabel()->setText(items_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

void HVEmailSelector::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  field_.setText(items_.at(static_cast<std::size_t>(path.row)));
  setHidden(true);
}

}  // namespace hv
