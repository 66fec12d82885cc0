#pragma once
// A page's description of its top-bar buttons, read once into plain values: every field is optional and a field
// of the wrong kind reads as missing (a board id may be a number and becomes its text). No Qt.
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hv {

struct HVPageButton {
  std::string type;
  std::string title;
  std::string boardId;
  std::string boardName;
  bool isTitle = false;
  std::string url;
};

struct HVPageButtons {
  std::optional<HVPageButton> button1;
  std::optional<HVPageButton> button2;
  std::vector<std::pair<std::string, std::string>> more;  // name and value, entries lacking either left out

  static HVPageButtons from(const boost::json::value& description);
  // The value of the first entry of that name.
  std::optional<std::string> moreValueNamed(const std::string& name) const;
};

}  // namespace hv
