#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace ui {

// Values by key within a byte and an entry limit, the least recently used dropped first. Not thread-safe.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class RecentlyUsed {
 public:
  using Cost = std::function<std::size_t(const Value&)>;
  struct Limits {
    std::size_t bytes;
    std::size_t entries;
    std::size_t alwaysKept = 0;  // the newest ones stay even over the byte limit
  };

  RecentlyUsed(Limits limits, Cost cost) : limits_(limits), cost_(std::move(cost)) {}

  // The value, now the most recently used, or null; valid until the next change.
  const Value* find(const Key& key) {
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) return nullptr;
    recent_.splice(recent_.begin(), recent_, found->second);  // iterators stay valid
    return &found->second->second;
  }

  void put(const Key& key, Value value) {
    erase(key);
    bytes_ += cost_(value);
    recent_.emplace_front(key, std::move(value));
    byKey_[key] = recent_.begin();
    while (recent_.size() > limits_.alwaysKept && (bytes_ > limits_.bytes || recent_.size() > limits_.entries)) {
      erase(recent_.back().first);
    }
  }

  void erase(const Key& key) {
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) return;
    bytes_ -= cost_(found->second->second);
    recent_.erase(found->second);
    byKey_.erase(found);
  }

  void clear() {
    recent_.clear();
    byKey_.clear();
    bytes_ = 0;
  }

  std::size_t bytes() const { return bytes_; }

 private:
  using Entries = std::list<std::pair<Key, Value>>;

  const Limits limits_;
  const Cost cost_;
  Entries recent_;  // most recently used first
  std::unordered_map<Key, typename Entries::iterator, Hash> byKey_;
  std::size_t bytes_ = 0;
};

}  // namespace ui
