/*
 * Surrounds each test with a running local site and a client that talks to it. SetUp moves the
 * app's folders, clears process-wide state, starts the site and points the client's address tables
 * at it. TearDown first lets queued work finish while the site can still answer, then stops the
 * site, runs the remaining main-thread tasks and clears the state again.
 */
#include "support/SiteTest.h"

#include "api/HVBaseModel.h"
#include "api/HVUserSettingSource.h"
#include "api/kit/TSLKitDevice.h"
#include "api/kit/TSLKitSettings.h"
#include "api/live/ZVAPI_Data.h"
#include "api/live/ZVHttpRequest.h"
#include "core/HVClock.h"
#include "core/HVCurl.h"
#include "core/HVDeviceIdentity.h"
#include "core/HVHttpTransport.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVPaths.h"
#include "core/HVUserData.h"
#include "core/HVUserDefaults.h"
#include "core/VIDAZ_Data.h"

namespace hvtest {
namespace {

// These objects live as long as the process, so they are reset on both sides of a test: before it
// for what code outside this fixture left, after it for what the test changed.
void resetSingletons() {
  hv::VIDAZ_Data::sharedVIDAZ_Data().resetForTesting();
  hv::HVUserData::sharedInstance().resetForTesting();
  hv::HVDeviceIdentity::sharedInstance().resetForTesting();
  hv::HVBaseModel::setLoginPageOpener(nullptr);
  hv::HVUserDefaults::resetForTesting();
  hv::HVNotificationCenter::resetForTesting();
  hv::HVClock::setForTesting(nullptr);
  hv::TSLKitSettings::shared().resetForTesting();
  hv::TSLKitDevice::shared().resetForTesting();
  hv::ZVAPI_Data::sharedInstance().resetForTesting();
  hv::ZVHttpRequest::setTimeOutForTesting(std::nullopt);
  hv::HVCurlAllowTransfersForTesting();
}

}  // namespace

void SiteTest::SetUp() {
  hv::HVPaths::setRootForTesting(temp_.path() / "app");
  // The folders are moved first, so that a reset which touches them does so under the temp root.
  resetSingletons();
  hv::MainThread::setInstance(&mainThread_);
  hv::HVUserSettingSource::install();
  site_ = std::make_unique<forumsite::ForumSite>(temp_.path() / "site");
  site_->start();
  // The port is chosen anew for each site, so the addresses can be set only after start().
  auto& table = hv::VIDAZ_Data::sharedVIDAZ_Data();
  table.setSiteBase(site_->baseUrl());
  table.setServiceBase(site_->baseUrl());
  table.setPlatformBase(site_->baseUrl());
  table.setWeChatBase(site_->baseUrl());
  // These addresses end in a slash or carry a whole path, unlike the bare bases above.
  auto& kit = hv::TSLKitSettings::shared();
  kit.setAdBaseUrl(site_->baseUrl() + "/");
  kit.setWeatherBaseUrl(site_->baseUrl() + "/dp/");
  kit.setGeocoderUrls(site_->baseUrl() + "/geocoder/v2/", site_->baseUrl() + "/maps/api/geocode/json");
  hv::ZVAPI_Data::sharedInstance().setBaseAddress(site_->baseUrl());
}

void SiteTest::TearDown() {
  // Work a test left on the queue (a settings refresh after a login) must not reach the next test.
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  // A kept connection would hold one of the site's workers until its keep-alive ran out.
  hv::HVHttpTransport::closeIdleConnections();
  site_->stop();
  // Tasks that the drained work posted run now, while the main thread is still installed and the
  // singletons still hold the test's state.
  mainThread_.runPending();
  hv::MainThread::setInstance(nullptr);
  resetSingletons();
  hv::HVPaths::setRootForTesting(std::nullopt);
}

bool SiteTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  return mainThread_.pumpUntil(done, bound);
}

}  // namespace hvtest
