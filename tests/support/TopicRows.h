#pragma once
// Short names for the rows of a topic page, so tests can compare a page's shape at a glance.
#include "api/HVTopicRow.h"

#include <memory>
#include <string>
#include <vector>

namespace hvtest {

std::string rowKind(const hv::HVTopicRow& row);
std::vector<std::string> rowKinds(const std::vector<hv::HVTopicRow>& rows);

// The row at an index as its model type; nullptr when it is another kind or out of range.
template <class Model>
std::shared_ptr<Model> rowAs(const std::vector<hv::HVTopicRow>& rows, std::size_t index) {
  if (index >= rows.size()) return nullptr;
  const auto* held = std::get_if<std::shared_ptr<Model>>(&rows[index]);
  return held ? *held : nullptr;
}

}  // namespace hvtest
