#pragma once
// The app's shape with a drawn photo library, a camera that shoots a drawn picture, and alerts and toasts
// recorded.
#include <memory>
#include <string>

#include "composer/photos/HVPhotoAlbumManger.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/PhotoLibraryGenerator.h"
#include "screen-support/routed/RoutedScreenTest.h"

namespace hvtest {

class ComposerScreenTest : public RoutedScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Moves the clock and pumps until the shared queue is idle.
  void settle(double seconds = 0.4);
  // A screen pushed on the stack to start pickers from.
  std::shared_ptr<ui::ViewController> pushHost();
  // Installs the drawn camera; without it there is no camera.
  static void installCamera();

  std::unique_ptr<ui::testing::AlertSink> alerts_;
  ui::testing::GeneratedPhotoLibrary library_;
};

// The composer's screens for a logged-in member of the local site whose board settings have come.
class ComposerMemberTest : public ComposerScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static std::string unescape(const std::string& text);
};

// Records what the picker reports.
struct RecordingPickerDelegate : hv::HVPhotoAlbumMangerDelegate {
  void selectPhotoComplete(const hv::HVAssetArray& assets) override { picked.push_back(assets); }
  void selectHeadPhotoComplete(const std::string& jpeg) override { crops.push_back(jpeg); }
  void takingPhotoCompleteWithImage(const ui::Image& image, const hv::HVAssetArray& assets,
                                    const std::optional<std::string>& path) override {
    shots.push_back({image, assets ? *assets : std::vector<ui::PhotoAsset>{}, path});
  }
  struct Shot {
    ui::Image image;
    std::vector<ui::PhotoAsset> assets;
    std::optional<std::string> path;
  };
  std::vector<hv::HVAssetArray> picked;
  std::vector<std::string> crops;
  std::vector<Shot> shots;
};

}  // namespace hvtest
