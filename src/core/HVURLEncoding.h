#pragma once
// Component escaping for credentials and typed texts before they enter a form body or a
// JSON field: only ASCII letters, digits and "-._~" stay; every other byte of the UTF-8
// text becomes "%" and two upper-case hex digits. The form transport escapes once more.
#include <string>
#include <string_view>

namespace hv {

std::string stringByURLEncodingStringParameter(std::string_view text);

// The reverse, for the site and for tests; a malformed escape is kept as written.
std::string stringByURLDecodingStringParameter(std::string_view text);

}  // namespace hv
