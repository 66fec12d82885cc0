/*
 * Names the rows of a topic page by using each variant's index as a position in a fixed table.
 */
#include "support/TopicRows.h"

#include <array>

namespace hvtest {

std::string rowKind(const hv::HVTopicRow& row) {
  // In the order of the variant's alternatives.
  static const std::array<const char*, std::variant_size_v<hv::HVTopicRow>> names{
      "title", "text", "image", "video", "audio", "link", "activity", "poll", "bottom", "rate", "replyTop", "quote",
      "replyBottom"};
  // The variant sets the table's size, so a new alternative needs its name at the same position; a
  // forgotten one would leave a null pointer at the end.
  return names[row.index()];
}

std::vector<std::string> rowKinds(const std::vector<hv::HVTopicRow>& rows) {
  std::vector<std::string> kinds;
  for (const auto& row : rows) kinds.push_back(rowKind(row));
  return kinds;
}

}  // namespace hvtest
