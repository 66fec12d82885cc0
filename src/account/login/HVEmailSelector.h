#pragma once
// The completion list under an e-mail field: one line per common mail domain that fits what is typed, and a
// tapped line fills the field. The sign-up form and the platform sign-up page share it.
#include <string>
#include <vector>

#include "platform/TableView.h"
#include "platform/TextField.h"

namespace hv {

class HVEmailSelector : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // The list lies in `parent` at `frame`, hidden; both views belong to the parent.
  HVEmailSelector(ui::View& parent, ui::TextField& field, const ui::Rect& frame);
  ~HVEmailSelector() override;
  HVEmailSelector(const HVEmailSelector&) = delete;
  HVEmailSelector& operator=(const HVEmailSelector&) = delete;

  // The addresses offered for a text (spaces already taken out).
  static std::vector<std::string> suggestions(const std::string& text);
  // The field is about to hold its text with `range` replaced; spaces typed there change no line.
  void fieldWillChange(ui::TextRange range, const std::string& replacement);
  void textFieldHasChangeToText(const std::string& text);
  void setHidden(bool hidden);
  const std::vector<std::string>& items() const { return items_; }
  ui::TableView& table() const { return *table_; }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(items_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 25; }
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  ui::View& parent_;
  ui::TextField& field_;
  ui::TableView* table_;
  std::vector<std::string> items_;
};

}  // namespace hv
