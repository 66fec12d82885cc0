#pragma once
// The bound-site list's model: the share server's sites for a language, read first from the device's copy of
// the last reply for that language, then fresh; sites the member has bound stay the composer's objects.
#include <string>

#include "share/FRSTableRequestModel.h"
#include "share/SyncSiteFeed.h"

namespace hv {

class ShareSyncSeleModel : public FRSTableRequestModel {
 public:
  static constexpr std::string_view kUserUID = "FerrunShareSDK_CurrentUserUID";

  ShareSyncSeleModel(TableModelDelegate* dataSource, ShareSyncSeleModelDelegate* syncDelegate)
      : FRSTableRequestModel(dataSource), syncDelegate_(syncDelegate) {}

  void loadData(const std::string& language);
  void requestDidFinishLoad(FRSHTTPRequest& request) override;
  // Parses a reply into `feeds`; true when it carries a base address (and so is worth keeping).
  bool doJsonData(const std::string& text);

  const SyncSiteFeeds& feeds() const { return feeds_; }
  const std::string& lan() const { return lan_; }
  static std::string cacheKey(const std::string& language) { return "FerrunShareSDK_LanList_" + language; }

 private:
  ShareSyncSeleModelDelegate* syncDelegate_;
  SyncSiteFeeds feeds_;
  std::string lan_;
  bool hasLoadData_ = false;
};

}  // namespace hv
