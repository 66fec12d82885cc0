#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Timer;
class Window;
}  // namespace ui

namespace hv {

// The splash: a full-screen picture over the window for 3 seconds. The picture named for the screen's size is
// fetched from the site's splash address and kept in the Library folder, so from the second launch it shows at
// once while the current one is fetched for the next launch. Main thread only.
class HVLoadingPageHelp {
 public:
  static constexpr int kSplashTag = 12345;
  static constexpr double kShowSeconds = 3.0;
  // The longest a first launch keeps its window off the screen for the picture to arrive.
  static constexpr double kFirstShowWaitSeconds = 1.0;

  HVLoadingPageHelp() = default;
  HVLoadingPageHelp(const HVLoadingPageHelp&) = delete;
  HVLoadingPageHelp& operator=(const HVLoadingPageHelp&) = delete;
  ~HVLoadingPageHelp();

  // Shows the window (key and visible) with the splash as its first frame: a phone shows its launch picture before
  // the app draws anything, and a window shown empty is black and then white on a desktop. With a kept picture it
  // shows at once; on a first launch once the picture has come or failed, and after kFirstShowWaitSeconds at the
  // latest. Without a splash address it shows at once.
  void showWindowWithSplash(ui::Window* window);
  // Lays the splash over the root view for kShowSeconds (the one showWindowWithSplash put in, when it did).
  void addLoadingPageWithWindow(ui::Window* window);

  // The size name of a screen of these points.
  static std::string sizeName(double width, double height);
  // The splash address template ("xgsize" for the size name) on the site; none without one.
  static std::optional<std::string> addressTemplate();
  static std::filesystem::path cacheFile();

 private:
  ui::ImageView* makeSplash(ui::Window* window);
  void showWindowOnce();
  void hideLoadImg();
  // A failure said while the splash covers the window is said once it has gone.
  void holdToasts(bool hold);

  ui::Window* window_ = nullptr;
  std::shared_ptr<ui::Timer> timer_;
  std::shared_ptr<ui::Timer> showTimer_;
  bool keptPictureShown_ = false;  // the splash holds the kept picture: the download is for the next launch
  bool fetching_ = false;          // the splash itself is fetching its picture
  bool holdingToasts_ = false;
};

}  // namespace hv
