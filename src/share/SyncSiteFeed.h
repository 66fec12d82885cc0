#pragma once
// One social site of the share server. The composer owns the member's bound sites and lends them to the site
// list, so a row's selection changes what the next share sends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hv {

struct SyncSiteFeed {
  enum Type : std::uint64_t { Unbound = 0, Bound = 1, Selected = 2 };
  std::uint64_t syncSiteType = Unbound;
  std::int64_t syncSiteId = 0;
  std::string syncSiteName, syncSiteIcon, syncSiteUrl;
};
using SyncSiteFeeds = std::vector<std::shared_ptr<SyncSiteFeed>>;

// What the site list asks of the composer.
class ShareSyncSeleModelDelegate {
 public:
  virtual ~ShareSyncSeleModelDelegate() = default;
  virtual SyncSiteFeeds& ShareSyncGetSyncedSiteItems() = 0;
  virtual void doSetSyncSiteWithSiteId(std::int64_t siteId, const std::string& siteUrl) = 0;
  virtual void resignKeyBoardResponder() = 0;
};

// The selection flag of a site, kept on the device by the site's name: "11" selected, "00" not.
std::string FRSSiteFlagKey(const std::string& siteName);
bool FRSSiteFlagSelected(const std::string& siteName);
void FRSSetSiteFlag(const std::string& siteName, bool selected);

}  // namespace hv
