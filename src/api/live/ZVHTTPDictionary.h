#pragma once
// The base body every live request starts from.
#include <boost/json.hpp>

namespace hv {

struct ZVHTTPDictionary {
  // token, secret, version, imsi, imse, platType, lng, lat and sysVersion; a value the client lacks
  // leaves its key out.
  static boost::json::object ZVHTTPDictionaryWithBaseHttpBody();
};

}  // namespace hv
