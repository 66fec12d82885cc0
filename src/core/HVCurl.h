#pragma once
#include <curl/curl.h>

namespace hv {

// A new transfer handle, or null. Every handle comes from here so that the library is set up before main.
CURL* HVCurlEasyInit();

// Sets a transfer up to end with the run (curl_easy_reset undoes it): its sockets are opened and closed here, and it
// asks here whether to go on.
void HVCurlEndWithTheRun(CURL* curl);
// The run is ending: every transfer set up so fails now, one waiting on a site that does not answer included, and
// every later one fails at once. Any thread.
void HVCurlEndAllTransfers();
bool HVCurlTransfersEnded();
// A test's next run may make transfers again.
void HVCurlAllowTransfersForTesting();

}  // namespace hv
