#include "core/HVCurl.h"

namespace hv {
namespace {

// Set up before main, on the only thread there is: set up by the first transfer on a worker, it could run while
// the exit tears down the TLS library under it.
struct CurlSetUp {
  CurlSetUp() { curl_global_init(CURL_GLOBAL_DEFAULT); }
} const curlSetUp;

}  // namespace

CURL* HVCurlEasyInit() { return curl_easy_init(); }

}  // namespace hv
