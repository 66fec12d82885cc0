/*
 * Stores each site's choice as text and reads it back as a number, where just 11 counts as
 * selected.
 */
#include "share/SyncSiteFeed.h"

#include "core/HVJson.h"
#include "core/HVUserDefaults.h"

namespace hv {

// A site whose name changes loses its stored choice.
std::string FRSSiteFlagKey(const std::string& siteName) { return "FerrunShareSDK_Bind_" + siteName; }

bool FRSSiteFlagSelected(const std::string& siteName) {
  return HVUserDefaults::standardUserDefaults().integerForKey(FRSSiteFlagKey(siteName)) == 11;
}

void FRSSetSiteFlag(const std::string& siteName, bool selected) {
  HVUserDefaults::standardUserDefaults().setObject(boost::json::value(selected ? "11" : "00"), FRSSiteFlagKey(siteName));
}

}  // namespace hv
