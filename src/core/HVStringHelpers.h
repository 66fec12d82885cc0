#pragma once
// Text helpers of the request layer and the list rows.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// MD5 of the UTF-8 bytes as 32 lower-case hex digits; nothing for an empty text.
std::optional<std::string> stringFromMD5(std::string_view text);

// The empty text for 0; the text itself when it has at most n UTF-16 units; otherwise its
// first n units and "...". A surrogate pair is never split: the cut moves before it.
std::string hv_substringToIndex(std::string_view text, std::size_t n);

// Length in UTF-16 units; a byte that is not valid UTF-8 counts as one unit.
std::size_t utf16Length(std::string_view text);

// Percent-escapes everything but letters, digits and "-._~" (UTF-8 bytes, spaces as "%20"),
// so the result is safe as one key or value of a query.
std::string stringByURLEncodingStringParameter(std::string_view text);

// Makes an address legal: spaces, control and non-ASCII bytes and the other characters that
// may not stand in an address are escaped; reserved characters ("?", "&", "=", "/" ...) and
// existing escapes ("%" and two hex digits) stay, so escaping twice changes nothing.
std::string stringByAddingAddressEscapes(std::string_view address);

// Bytes the text takes in GB 18030; a byte that is not valid UTF-8 counts as a replacement character.
std::size_t gb18030ByteCount(std::string_view text);

}  // namespace hv
