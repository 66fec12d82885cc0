/*
 * Puts a splash picture over the window during launch and keeps the latest download on disk for
 * the next one. showWindowWithSplash comes first and decides between the kept picture and a
 * download; addLoadingPageWithWindow then finds that splash by its tag, or makes one, and starts
 * the countdown to hideLoadImg. The two share keptPictureShown_ and fetching_, so the splash's own
 * picture is downloaded at most once. Toasts are held from the making of the splash until it is
 * hidden or this object goes.
 */
#include "app/HVLoadingPageHelp.h"

#include "core/HVAtomicFile.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/VIDAZ_Data.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "platform/Toast.h"
#include "platform/Window.h"

namespace hv {

namespace {

// The search resumes after the inserted text, so a replacement that contains the pattern isn't
// replaced again. The pattern must not be empty: it would match at every position and the loop
// would not end.
void replaceAll(std::string& text, std::string_view from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Keeps a downloaded picture for the next launch; a failed download leaves the kept one.
void keepForNextLaunch(const ui::Image& image) {
  if (image.isNull()) return;
  HVAtomicFile::write(HVLoadingPageHelp::cacheFile(), image.pngData(), 0644);
}

}  // namespace

// Only exact portrait sizes match: 375 by 667 points gives "750x1334", while a desktop size or a
// rotated 667 by 375 falls to "640x960".
std::string HVLoadingPageHelp::sizeName(double width, double height) {
  if (width == 320 && height == 568) return "640x1136";
  if (width == 375 && height == 667) return "750x1334";
  if (width == 414 && height == 736) return "1242x2208";
  return "640x960";
}

std::optional<std::string> HVLoadingPageHelp::addressTemplate() {
  const auto settings = HVResources::readJson("Builtin-Settings.json");
  const auto path = settings ? textIfPresent(hv_getObjectForKey(&*settings, "splashImageTemplate")) : std::nullopt;
  const auto base = VIDAZ_Data::sharedVIDAZ_Data().siteBase();
  if (isEmpty(path) || !base) return std::nullopt;
  return *base + *path;
}

// The size name is part of the file name, as in "launch750x1334.png", so a picture kept for one
// screen size is not shown on another.
std::filesystem::path HVLoadingPageHelp::cacheFile() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const auto folder = HVFileManagerHelper::createDirectoryAtLibraryDirectoryPath("launch");
  return folder.value_or(std::filesystem::path()) / ("launch" + sizeName(screen.width(), screen.height()) + ".png");
}

HVLoadingPageHelp::~HVLoadingPageHelp() {
  // Both timers' callbacks hold a bare this, so neither may fire after the object is gone.
  for (const auto& timer : {timer_, showTimer_}) {
    if (timer) timer->invalidate();
  }
  holdToasts(false);
}

void HVLoadingPageHelp::holdToasts(bool hold) {
  // Keeps holds and releases paired: a repeated call with the same value does nothing, so
  // hideLoadImg followed by the destructor releases once.
  if (hold == holdingToasts_) return;
  holdingToasts_ = hold;
  hold ? ui::Toast::hold() : ui::Toast::release();
}

ui::ImageView* HVLoadingPageHelp::makeSplash(ui::Window* window) {
  auto* splash = new ui::ImageView(window->bounds());
  splash->setContentMode(ui::ContentMode::ScaleAspectFill);
  splash->setClipsToBounds(true);
  splash->setUserInteractionEnabled(true);
  splash->setTag(kSplashTag);
  window->addSubview(splash);
  holdToasts(true);
  return splash;
}

namespace {
std::string splashAddress(const std::string& addressForm) {
  const ui::Rect screen = ui::Screen::main().bounds();
  std::string address = addressForm;
  replaceAll(address, "xgsize", HVLoadingPageHelp::sizeName(screen.width(), screen.height()));
  return address;
}
}  // namespace

void HVLoadingPageHelp::showWindowWithSplash(ui::Window* window) {
  window_ = window;
  window->makeKeyWindow();
  const auto addressForm = addressTemplate();
  if (!addressForm) return showWindowOnce();
  const auto file = cacheFile();
  // A missing file and a null image from the file are treated alike: both go on to the download
  // below.
  const auto cached = std::filesystem::exists(file) ? ui::Image::fromFile(file.string()) : ui::Image();
  ui::ImageView* splash = makeSplash(window);
  if (!cached.isNull()) {
    splash->setImage(cached);
    keptPictureShown_ = true;
    return showWindowOnce();
  }
  fetching_ = true;
  // The completion shows the window whether or not a picture came; keepForNextLaunch skips a null
  // one.
  splash->setImageWithURL(splashAddress(*addressForm), {}, [this](const ui::Image& image) {
    keepForNextLaunch(image);
    showWindowOnce();
  });
  showTimer_ = ui::Timer::scheduledTimerWithTimeInterval(kFirstShowWaitSeconds, false,
                                                         [this](ui::Timer&) { showWindowOnce(); });
}

// Reached from the download's completion and from the timer. The first call shows the window, and
// the visibility check turns the later one into nothing, even when the completion ran before the
// timer was set.
void HVLoadingPageHelp::showWindowOnce() {
  if (showTimer_) showTimer_->invalidate();
  showTimer_.reset();
  if (window_ && !window_->QWidget::isVisible()) window_->makeKeyAndVisible();
}

void HVLoadingPageHelp::addLoadingPageWithWindow(ui::Window* window) {
  window_ = window;
  const auto file = cacheFile();
  const auto addressForm = addressTemplate();
  if (!addressForm) {
    std::error_code ignored;
    // With no splash address the kept picture goes too, so it can't turn up at a later launch. The
    // error_code form keeps a failed removal from throwing.
    std::filesystem::remove(file, ignored);
    return;
  }
  auto* splash = dynamic_cast<ui::ImageView*>(window->viewWithTag(kSplashTag));
  if (splash) {
    // Views added to the window since the splash was made would otherwise cover it.
    window->bringSubviewToFront(splash);
  } else {
    splash = makeSplash(window);
    keptPictureShown_ = std::filesystem::exists(file);
    if (keptPictureShown_) splash->setImage(ui::Image::fromFile(file.string()));
  }
  const std::string address = splashAddress(*addressForm);
  if (keptPictureShown_) {
    // A separate image view does the download, so the picture on show doesn't change under the
    // member's eyes; the result goes only to the file.
    auto* loader = new ui::ImageView();
    window->addSubview(loader);
    loader->setImageWithURL(address, {}, keepForNextLaunch);
  } else if (!fetching_) {
    fetching_ = true;
    splash->setImageWithURL(address, {}, keepForNextLaunch);
  }
  // The three seconds count from here, not from when the window was first shown.
  timer_ = ui::Timer::scheduledTimerWithTimeInterval(kShowSeconds, false, [this](ui::Timer&) { hideLoadImg(); });
}

void HVLoadingPageHelp::hideLoadImg() {
  if (timer_) timer_->invalidate();
  if (ui::View* splash = window_ ? window_->viewWithTag(kSplashTag) : nullptr) splash->setHidden(true);
  holdToasts(false);
}

}  // namespace hv
