#pragma once
// Fills the specifiers of a string-table format ("%d", "%lu", "%@", "%.2f", ...) with texts, in order, by
// substitution: the format is never handed to printf, so a text of the table cannot read what is not there.
#include <initializer_list>
#include <string>
#include <string_view>

namespace hv {

// "%%" gives "%"; a specifier without a text left becomes empty; texts beyond the specifiers are dropped.
std::string HVFormatText(std::string_view format, std::initializer_list<std::string> texts);
// The same with the string table's text of a key.
std::string HVLocalizedFormat(std::string_view key, std::initializer_list<std::string> texts);

}  // namespace hv
