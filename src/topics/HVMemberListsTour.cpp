/*
 * Registers the tour stops for the board split, user topics, nearby posts, albums, photos and
 * photo upload. Registering only stores the closures; each one later opens its screen through the
 * tour context and lets loads and pictures finish. Some stops change shared state, namely the
 * device's position, the location provider and the photo library's folder, so a stop that depends
 * on such state sets it up itself.
 */
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "api/kit/TSLLocationProvider.h"
#include "composer/photos/HVPhotoAlbumViewController.h"
#include "core/HVDeviceIdentity.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVPublicViewController.h"
#include "kit/TSLLocationManager.h"
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "platform/Toast.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"
#include "topics/HVTopicsTour.h"
#include "topics/albums/HVAlbumListComponentView.h"
#include "topics/albums/HVUploadingPhotoViewController.h"
#include "topics/boards/HVBoardListSplitComponentView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// Brings a screen to rest. The first 0.3 s passes the 0.2 s after which a list loader asks again,
// then the queue is drained. Answers can queue further loads, such as a reload folded in while
// another ran, so the queue is drained a second time before waiting for pictures.
void settle(TourContext& t) {
  t.advance(0.3);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
  waitForPictures(t);
}

// The picker takes from the photo library; the tour gives it five pictures of its own rather than the user's.
void giveLibraryFivePictures() {
  const auto folder = std::filesystem::temp_directory_path() / "hv-tour-pictures";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 5; ++i) {
    // Each picture gets its own colour, and all channels stay within 0 to 255: the first is (120,
    // 200, 160), the last (220, 120, 220).
    const auto picture = imageWithImageScaledToSize(
        HVGetImageWithColor(ui::Color::fromRGB255(120 + 25 * i, 200 - 20 * i, 160 + 15 * i)), {400, 300});
    // The stream is a temporary, so each file is closed at the end of this statement, before the
    // library is pointed at the folder. A later run overwrites the same five names.
    std::ofstream(folder / ("tour" + std::to_string(i) + ".png"), std::ios::binary) << picture.pngData();
  }
  ui::PhotoLibrary::shared().setFolder(folder);
}

// Gives nothing for a missing key, a value that isn't a string, or text that doesn't start with a
// number in range. from_chars ignores the locale, so the decimal sign is a point everywhere.
std::optional<double> storedCoordinate(const boost::json::object& device, const char* key) {
  const auto* text = device.if_contains(key);
  if (!text || !text->is_string()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text->get_string().data(), text->get_string().end(), value);
  return error == std::errc() ? std::optional(value) : std::nullopt;
}

// A fresh start on a device whose location is switched off: no position is known, the list asks without one
// and shows the site's answer. The demo's device and its position come back for the later stops.
void showNearbyWithoutAPosition(TourContext& t) {
  auto& identity = HVDeviceIdentity::sharedInstance();
  // A copy, taken before the identity is reset, because the position to put back is read from it
  // at the end.
  const auto device = identity.data();
  auto& location = kit::TSLLocationManager::sharedInstance();
  // The denying provider has to be in place before requestLocation() asks for a position.
  kit::TSLLocationManager::setProviderFactory([] { return std::make_unique<TSLDeniedLocationProvider>(); });
  location.resetForTesting();
  identity.resetForTesting();
  location.requestLocation();
  t.pumpUntil([&location] { return !location.isLocated(); });
  openTourList(t, "surroudingPostlist", "flat", "", "附近的帖子");
  // Waits for the toast itself instead of calling settle(), whose fixed steps alone take 1.3 s,
  // while a list's error text shows for one second. The snapshot has to be taken while the text is
  // up.
  t.pumpUntil([&t] {
    auto* toast = ui::testing::findView<ui::Toast>(&t.window());
    return toast && ui::testing::isVisible(toast);
  });
  t.snapshot("nearby-no-position");
  kit::TSLLocationManager::setProviderFactory(nullptr);
  location.resetForTesting();
  const auto lng = storedCoordinate(device, "longitude"), lat = storedCoordinate(device, "latitude");
  // Put back only when both coordinates could be read; half a position is not set.
  if (lng && lat) identity.setPosition(*lng, *lat);
  t.advance(1.5);
}

void splitStop(int order, const std::string& name, int tab) {
  ui::testing::TourStops::shared().add(order, name, [tab](TourContext& t) {
    auto* split = dynamic_cast<HVBoardListSplitComponentView*>(openTourList(t, "forumlist", "boardSplit", "", "版块"));
    settle(t);
    // The tab is switched only after the first loads have settled. The followed tab gets no click,
    // and neither does a list that opened as some other view.
    if (split && tab != HVBoardListSplitComponentView::kFollowedTab) split->buttonClickTopicListCategoryWithIndex(tab);
    t.advance(0.5);
  });
}

}  // namespace

void addMemberListsTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  splitStop(450, "board-split-followed", HVBoardListSplitComponentView::kFollowedTab);
  splitStop(451, "board-split-category", 1);
  stops.add(452, "board-split-followed-member", [](TourContext& t) {
    snapshotAsMember(t, "board-split-followed-member", [&t] {
      openTourList(t, "forumlist", "boardSplit", "", "版块");
      settle(t);
    });
  });
  stops.add(460, "user-topics", [](TourContext& t) {
    HVNavigationHelper::HVNavigationHelperPushToUserCentTopicListWithConmentModel(nullptr, "2", 1, "TA的发表");
    settle(t);
  });
  stops.add(461, "nearby-no-position", showNearbyWithoutAPosition);
  stops.add(470, "albums", [](TourContext& t) {
    HVNavigationHelper::HVNAvigationHelperPushToAlbumListViewWithUid("5", nullptr, nullptr);
    settle(t);
  });
  stops.add(471, "photos", [](TourContext& t) {
    HVNavigationHelper::HVNAvigationHelperPushToPhotoListViewWithUid("5", "101", nullptr, nullptr);
    settle(t);
  });
  stops.add(472, "photo-upload-five", [](TourContext& t) {
    giveLibraryFivePictures();
    auto upload = std::make_shared<HVUploadingPhotoViewController>();
    HVAlbumModel album;
    album.albumId = "101";
    album.title = boost::json::value("街拍 1");
    // The upload screen gets a single album before it is pushed, so row 0, picked below, is that
    // album.
    upload->setAlbumList({album});
    t.navigation().pushViewController(upload, false);
    t.advance(0.3);
    upload->didSelectRowAtIndexPath(*upload->albumTable(), {0, 0});
    upload->SelectedImageButtonClick(102);
    t.advance(0.6);
    // The member checks every photo in the grid and presses done.
    if (auto* grid = dynamic_cast<HVPhotoAlbumViewController*>(t.navigation().topViewController())) {
      // Cells are selected through the grid's visible views, so this waits until every asset has
      // one; selecting earlier would miss photos.
      t.pumpUntil([grid] { return grid->waterFallView()->visibleViews().size() == grid->assets().size(); });
      for (const auto& [index, cell] : grid->waterFallView()->visibleViews())
        grid->didSelectCell(*grid->waterFallView(), *cell, index);
      grid->onclick(HVPhotoAlbumViewController::DoneButton);
    }
    t.advance(0.6);
  });
  // The closures run after this loop has ended. They copy the style pointer, which stays valid
  // because it points to a string literal.
  for (const auto& [order, style] : {std::pair{462, "flat"}, std::pair{463, "card"}}) {
    stops.add(order, std::string("nearby-") + style, [style](TourContext& t) {
      // Sets a position of its own, so the list has one whatever an earlier stop left behind.
      HVDeviceIdentity::sharedInstance().setPosition(116.397, 39.909);
      openTourList(t, "surroudingPostlist", style, "", "附近的帖子");
      settle(t);
    });
  }
}

}  // namespace hv
