#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hv {

// A value bound to a "?" of a statement. SQL text never carries values itself.
class HVSqlValue {
 public:
  using Storage = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

  HVSqlValue(std::nullptr_t = nullptr) {}
  template <std::integral Integer>
  HVSqlValue(Integer value) : value_(static_cast<std::int64_t>(value)) {}
  HVSqlValue(double value) : value_(value) {}
  HVSqlValue(std::string value) : value_(std::move(value)) {}
  HVSqlValue(std::string_view value) : value_(std::string(value)) {}
  HVSqlValue(const char* value) : value_(value ? Storage(std::string(value)) : Storage(nullptr)) {}
  // A missing text binds as NULL.
  HVSqlValue(const std::optional<std::string>& value) : value_(value ? Storage(*value) : Storage(nullptr)) {}

  const Storage& storage() const { return value_; }

 private:
  Storage value_;
};

}  // namespace hv
