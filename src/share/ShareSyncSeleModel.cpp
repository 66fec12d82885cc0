/*
 * Fills the site list in two passes: loadData shows the stored reply for the language, then
 * requests a fresh one, and both go through doJsonData. The delegate's bound sites come first in
 * the result as the same objects, followed by new entries for the remaining sites.
 */
#include "share/ShareSyncSeleModel.h"

#include <algorithm>
#include <boost/json/parse.hpp>

#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/HVUserDefaults.h"
#include "share/FRSDevice.h"
#include "share/FRSGlobals.h"

namespace hv {
namespace {

std::string textAtKey(const boost::json::object& object, std::string_view key) {
  return textIfPresent(object.if_contains(key)).value_or("");
}

// The search resumes after the inserted text, so a replacement that contains the pattern cannot
// loop. The pattern must not be empty, or the search would never end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string storedSelection(std::string_view key) {
  return HVUserDefaults::standardUserDefaults().stringForKey(key).value_or("");
}

}  // namespace

void ShareSyncSeleModel::loadData(const std::string& language) {
  const bool same = language == lan_;
  // Set before any parsing or request, because requestDidFinishLoad builds the storage key from
  // it.
  lan_ = language;
  hasLoadData_ = false;
  const std::string cached = storedSelection(cacheKey(language));
  if (!same && !cached.empty()) {
    doJsonData(cached);
    // Set after the parse because doJsonData calls loaded() just while this is false. The stored
    // copy triggers that call, and the fresh reply then replaces feeds_ without a second one.
    hasLoadData_ = true;
  }
  if (storedSelection(kUserUID).empty()) return;
  // Detaches the earlier request, whose late reply would otherwise be stored under the new
  // language's key.
  if (table_request) table_request->setDelegate(nullptr);
  table_request = FRSHTTPRequest::requestWithURL(FRSBaseUrl() + "/share/weibo/wbList.do");
  table_request->setDelegate(this);
  table_request->addPostValue("lan", language);
  table_request->startAsynchronous();
}

void ShareSyncSeleModel::requestDidFinishLoad(FRSHTTPRequest& request) {
  // A reply without a base address is not stored, so it cannot overwrite a good copy.
  if (doJsonData(request.responseString())) {
    HVUserDefaults::standardUserDefaults().setObject(boost::json::value(request.responseString()), cacheKey(lan_));
  }
}

bool ShareSyncSeleModel::doJsonData(const std::string& text) {
  boost::system::error_code error;
  const auto value = boost::json::parse(text, error);
  if (error || !value.is_object()) return false;
  const auto& reply = value.get_object();
  const std::string baseUrl = textAtKey(reply, "baseUrl"), domainUrl = textAtKey(reply, "domainUrl");
  SyncSiteFeeds& bound = syncDelegate_->ShareSyncGetSyncedSiteItems();
  if (const auto* list = reply.if_contains("list"); list && list->is_array()) {
    // Copies the pointers, not the sites, so the composer's own vector keeps its length while new
    // sites are appended here.
    SyncSiteFeeds next = bound;
    for (const auto& element : list->get_array()) {
      if (!element.is_object()) continue;
      const auto& site = element.get_object();
      const std::int64_t id = integerOf(site.if_contains("id"));
      const std::string picPath = textAtKey(site, "picPath"), bindUrl = textAtKey(site, "bindUrl");
      // With a base of "B/", the path "5_xgsize.png" becomes "B/5_320x480.png". An empty path
      // gives an empty icon instead of the bare base address.
      const std::string icon = replaceAll((picPath.empty() ? "" : baseUrl) + picPath, "xgsize", "320x480");
      const std::string bindAddress = (bindUrl.empty() ? "" : domainUrl) + bindUrl + "?mark=" + std::to_string(id) +
                                      "&packageName=" + HVPackageInfo::bundleIdentifier().value_or("") +
                                      "&appKey=" + storedSelection(FRSDevice::kAppKey) + "&userId=" + storedSelection(kUserUID);
      const auto known = std::find_if(bound.begin(), bound.end(), [&](const auto& feed) { return feed->syncSiteId == id; });
      if (known != bound.end()) {
        (*known)->syncSiteUrl = bindAddress;
        // The bound site is already in the copy, so appending it would list it twice. Only its
        // address is refreshed; its type, and with it the member's selection, stays.
        continue;
      }
      next.push_back(std::make_shared<SyncSiteFeed>(
          SyncSiteFeed{SyncSiteFeed::Unbound, id, textAtKey(site, "name"), icon, bindAddress}));
    }
    feeds_ = std::move(next);
  }
  if (!hasLoadData_) loaded();
  return !baseUrl.empty();
}

}  // namespace hv
