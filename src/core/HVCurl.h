#pragma once
#include <curl/curl.h>

namespace hv {

// A new transfer handle, or null. Every handle comes from here so that the library is set up before main.
CURL* HVCurlEasyInit();

}  // namespace hv
