/*
 * Builds a menu of platform tiles and carries out the share a tap asks for. The constructor makes
 * a cell per code, then styles and lays them out, so the finished height is known before the sheet
 * places the grid. A tap goes through tapAction, which accepts one per grid, schedules the handler
 * and calls tapIndex. tapIndex works on the item held by the shared QWActionView, settles its link
 * and title from stored values, and hands it to the sender for the code.
 */
#include "share/QWGridMenu.h"

#include <map>

#include "core/HVUserDefaults.h"
#include "platform/DelayedCall.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "share/FRSGlobals.h"
#include "share/FRSPlatformSender.h"
#include "share/FRSShareAppController.h"
#include "share/HVShareFerrunHelp.h"
#include "share/QWActionView.h"

namespace hv {
namespace {

ui::Color darkText() { return ui::Color::fromWhite(0.2); }
ui::Color lightText() { return ui::Color::fromWhite(0.9); }

ui::ImageView* wire() {
  auto* line = new ui::ImageView();
  line->setImage(ui::Image::named("fr_forum_wire"));
  return line;
}

std::string stored(std::string_view key) {
  return HVUserDefaults::standardUserDefaults().stringForKey(key).value_or("");
}

}  // namespace

QWGridItem::QWGridItem(const std::string& title, const ui::Image& image) {
  setTitle(title);
  setImage(image);
  titleLabel()->setFont(ui::Font::systemFont(14));
  titleLabel()->setTextAlignment(ui::TextAlignment::Center);
  setTitleColor(darkText());
}

// The base class lays out first and is then overruled. In an 80 by 80 button the icon is 40 wide
// and centred at (41, 31), and the title runs from y 53 to 77.
void QWGridItem::layoutSubviews() {
  ui::Button::layoutSubviews();
  const double b = w(), c = h();
  imageView()->setFrame({0.2 * b, 0.2 * b, 0.5 * b, 0.5 * b});
  imageView()->setCenter({b / 2 + 1, c / 2 - 9});
  titleLabel()->setFrame({0.05 * b, 0.7 * b - 3, 0.9 * b, c - 0.7 * b});
}

FRSGridCell::FRSGridCell(const std::string& title, const ui::Image& image)
    : rightLine_(wire()), downLine_(wire()), button_(new QWGridItem(title, image)) {
  addSubview(rightLine_);
  addSubview(downLine_);
  addSubview(button_);
}

// Lines on the right and bottom edges alone give neighbours one line between them; the button is
// inset by 1 so as not to cover them.
void FRSGridCell::layoutSubviews() {
  rightLine_->setFrame({w() - 1, 0, 1, h()});
  downLine_->setFrame({0, h() - 1, w(), 1});
  button_->setFrame({1, 1, w() - 2, h() - 2});
}

std::string QWGridMenu::tileTitle(int code) {
  static const std::map<int, std::string> kTitles{{kShareOneKey, "一键分享"}, {kShareWeChat, "微信"},
                                                  {kShareMoments, "朋友圈"},  {kShareQzone, "空间"},
                                                  {kShareQQ, "QQ"},           {kShareWeibo, "新浪微博"}};
  const auto title = kTitles.find(code);
  // An unknown code gets an empty title but still a tile.
  return title == kTitles.end() ? std::string() : title->second;
}

QWGridMenu::QWGridMenu(std::vector<std::string> types, FRSPlatformIds sdkKeyDict)
    : QWBaseMenu(ui::Screen::main().bounds()),
      sdkKeyDict_(std::move(sdkKeyDict)),
      titleLabel_(new ui::Label()),
      contentScrollView_(new ui::ScrollView()),
      cancelButton_(new ui::Button()) {
  titleLabel_->setFont(ui::Font::boldSystemFont(16));
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(titleLabel_);
  contentScrollView_->setShowsVerticalScrollIndicator(true);
  contentScrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(contentScrollView_);
  for (const auto& type : types) {
    // std::stoi throws on a text that does not begin with a number, so the codes must be numeric.
    const int code = std::stoi(type);
    const std::string icon = "fr_forum_ico" + std::to_string(code) + "_h";
    auto* cell = new FRSGridCell(tileTitle(code), ui::Image::named(icon));
    cell->button()->setTag(code);
    cell->button()->addAction([this, code](ui::Control&) { tapAction(code); }, ui::TouchUpInside);
    contentScrollView_->addSubview(cell);
    items_.push_back(cell);
  }
  for (int row = 0; row < 2; ++row) {
    rowLines_.push_back(wire());
    contentScrollView_->addSubview(rowLines_.back());
  }
  cancelButton_->setTitle("取  消");
  cancelButton_->titleLabel()->setFont(ui::Font::systemFont(16));
  cancelButton_->setTitleColor(ui::Color::white(), ui::StateHighlighted);
  // Code 0 runs the handler, which closes the sheet, without sending anything.
  cancelButton_->addAction([this](ui::Control&) { tapAction(0); }, ui::TouchUpInside);
  addSubview(cancelButton_);
  setStyle(0);
  layOut();
}

QWGridMenu::~QWGridMenu() { ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this); }

// Six tiles on a screen 320 wide: tiles of 80, (6 - 1) / 4 + 1 = 2 rows, content 2 * 80 + 15 =
// 175, height 175 + 35 = 210. Content taller than the screen is wide scrolls: four rows need 335
// and show 320. An empty grid is tested for first, as size() - 1 would wrap around.
void QWGridMenu::layOut() {
  const double width = w(), screen = ui::Screen::main().bounds().width();
  const double tileW = width / 4, tileH = screen / 4;
  const int rows = items_.empty() ? 1 : static_cast<int>((items_.size() - 1) / 4 + 1);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    items_[i]->setFrame({tileW * static_cast<double>(i % 4), tileH * static_cast<double>(i / 4), tileW, tileH});
  }
  for (std::size_t row = 0; row < rowLines_.size(); ++row) {
    rowLines_[row]->setFrame({0, tileH * static_cast<double>(row + 1) - 1, width, 1});
  }
  const double content = tileH * rows + 15;
  const double visible = std::min(content, screen);
  titleLabel_->setFrame({0, 0, width, 0});
  contentScrollView_->setFrame({0, 0, width, visible});
  contentScrollView_->setContentSize({width, content});
  const double height = visible + kCancelHeight;
  setFrame({x(), y(), width, height});
  cancelButton_->setFrame({0, height - kCancelHeight, width, kCancelHeight});
}

void QWGridMenu::setStyle(int style) {
  QWBaseMenu::setStyle(style);
  setBackgroundColor(style == 0 ? ui::Color::white() : ui::Color::fromWhite(0.2));
  titleLabel_->setTextColor(style == 0 ? darkText() : lightText());
  cancelButton_->setTitleColor(ui::Color::fromRGB255(0, 122, 255));
  for (auto* item : items_) item->button()->setTitleColor(style == 0 ? darkText() : lightText());
}

void QWGridMenu::tapAction(int code) {
  // Without a handler a tap does nothing. tapped_ is not reset, so a second tap during the delay
  // cannot send twice.
  if (!actionHandle_ || tapped_) return;
  tapped_ = true;
  auto handle = actionHandle_;
  // The handler is copied into the call, and the grid is its target so that the destructor can
  // cancel it. The share itself starts at once, before the sheet closes.
  ui::DelayedCall::performAfterDelay(kActionDelay, [handle, code] { handle(code); }, this);
  if (code != 0) tapIndex(code);
}

void QWGridMenu::tapIndex(int code) {
  auto& sheet = QWActionView::sharedActionView();
  // A reference: the changes below stay in the sheet's item.
  FRShareItem& item = sheet.item();
  if (!item.appUrl.empty()) {
    const std::string appShareUrl = stored(kShareCurrentAppShareUrl);
    // The server's address wins for an ordinary share if one is stored; a free share keeps its own
    // appUrl. With appUrl empty, url is left as it came.
    item.url = !item.isFreeShare && !appShareUrl.empty() ? appShareUrl : item.appUrl;
  }
  const std::string contentTitle = stored(kShareCurrentContentTitle);
  if (!item.isFreeShare && item.msgType == FRShareItem::App && !contentTitle.empty()) item.title = contentTitle;
  HVUserDefaults::standardUserDefaults().setObject(boost::json::value(std::to_string(code)),
                                                   HVUserDefaults::kShareCurrentPlatform);
  HVShareFerrunHelp::sharedInstance().dispatchedTo(code);
  switch (code) {
    case kShareOneKey:
      FRSShareAppController::openShareAppWithViewController(sheet.viewController(), sheet.appKey(), item);
      break;
    case kShareWeChat:
    case kShareMoments:
      FRSPlatformSender::sendToWeChat(item, code == kShareWeChat ? 0 : 1);
      break;
    case kShareQzone:
    case kShareQQ:
      FRSPlatformSender::sendToQQ(item, code == kShareQzone);
      break;
    case kShareWeibo:
      FRSPlatformSender::sendToWeibo(item);
      break;
    // Other codes have been stored and dispatched above but send nothing.
    default:
      break;
  }
}

}  // namespace hv
