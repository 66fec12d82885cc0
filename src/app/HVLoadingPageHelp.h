#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ui {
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

  void addLoadingPageWithWindow(ui::Window* window);

  // The size name of a screen of these points.
  static std::string sizeName(double width, double height);
  // The splash address template ("xgsize" for the size name) on the site; none without one.
  static std::optional<std::string> addressTemplate();
  static std::filesystem::path cacheFile();

 private:
  void hideLoadImg();

  ui::Window* window_ = nullptr;
  std::shared_ptr<ui::Timer> timer_;
};

}  // namespace hv
