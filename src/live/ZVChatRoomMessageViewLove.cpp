// The like column of the chat view: hearts that rise, the counter and the pooled report.
#include <charconv>
#include <random>
#include <string_view>
#include <utility>

#include "api/live/ZVChatRoomHelper.h"
#include "api/live/ZVChatRoomService.h"
#include "api/live/ZVLiveCredentials.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "live/ZVChatRoomMessageView.h"
#include "platform/Animation.h"
#include "platform/AnimationClock.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/Timer.h"

namespace hv {
namespace {

int zvRandom(int below) {
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, below - 1)(engine);
}

std::string zvHeartName(int number) { return "video_detail_dianzan_icon" + std::to_string(number); }

// Only this app's own hearts: a received name is outside input and picks no other picture. Read without
// building the names, as it is asked for every like of a burst.
bool zvIsHeartName(std::string_view name) {
  constexpr std::string_view kPrefix = "video_detail_dianzan_icon";
  if (name == ZVChatRoomMessageView::kSpecialHeart) return true;
  if (!name.starts_with(kPrefix)) return false;
  const auto digits = name.substr(kPrefix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() && digits.front() != '0' && number >= 1 &&
         number <= ZVChatRoomMessageView::kHeartCount;
}

constexpr double kLoveTop = 120;
constexpr double kColumnWidth = 80;
// A heart's centre sways anywhere over the column's left 64 points, so half a heart may hang out on the left, as
// the column does not clip what it holds. A view here clips its subviews to itself, so the column reaches that
// far to the left and everything in it sits that much further right.
constexpr double kHeartSize = 40;
constexpr double kOverhang = kHeartSize / 2;

}  // namespace

void ZVChatRoomMessageView::makeLoveBox() {
  loveBoxView_ = new ui::View(ui::Rect{w() - kColumnWidth - kOverhang, kLoveTop, kColumnWidth + kOverhang, h() - 180});
  loveBoxView_->setBackgroundColor(ui::Color::clear());
  loveBoxView_->setUserInteractionEnabled(false);
  const double height = loveBoxView_->h();
  auto* ornament = new ui::ImageView(ui::Rect{kOverhang + 27.5, height - 45, 25, 25});
  ornament->setImage(ui::Image::named("video_detail_dianzan_special_icon1"));
  loveBoxView_->addSubview(ornament);
  loveNumberLabel_ = new ui::Label(ui::Rect{kOverhang, height - 20, kColumnWidth, 15});
  loveNumberLabel_->setBackgroundColor(ui::Color::clear());
  loveNumberLabel_->setFont(ui::Font::systemFont(11));
  loveNumberLabel_->setTextColor(ui::Color::white());
  loveNumberLabel_->setTextAlignment(ui::TextAlignment::Center);
  loveNumberLabel_->setText("0");
  loveBoxView_->addSubview(loveNumberLabel_);
  addSubview(loveBoxView_);
  if (!isRecordClient_) {
    singleTap_ = new ui::TapGestureRecognizer(this, [this](ui::GestureRecognizer&) { onClickLove(); });
    singleTap_->setDelegate(this);
    setUserInteractionEnabled(true);
  }
  loveImageName_ = zvHeartName(zvRandom(kHeartCount) + 1);
}

bool ZVChatRoomMessageView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
  return !(inputViewBox_ && touch.view && touch.view->isDescendantOf(inputViewBox_));
}

std::vector<ui::ImageView*> ZVChatRoomMessageView::hearts() const {
  std::vector<ui::ImageView*> flying;
  const auto parts = loveBoxView_->subviews();
  for (std::size_t i = 2; i < parts.size(); ++i) {
    if (auto* heart = dynamic_cast<ui::ImageView*>(parts[i])) flying.push_back(heart);
  }
  return flying;
}

void ZVChatRoomMessageView::onClickLove() { popLoveView(std::nullopt); }

// The 31st own heart and every 30th after it is the special one.
std::string ZVChatRoomMessageView::ownHeart() {
  std::string name = loveImageName_;
  if (loveCount30_ >= 30) {
    loveCount30_ -= 30;
    name = kSpecialHeart;
  }
  ++loveCount30_;
  return name;
}

void ZVChatRoomMessageView::popLoveView(const std::optional<ZVChatMessageModel>& message) {
  // One's own like comes back once sent; it showed already.
  if (message && !message->userId.empty() && message->userId == ZVLiveCredentials::userId()) return;
  if (chatRoomId_.empty()) return;
  const auto own = message ? std::nullopt : std::optional<std::string>(ownLike());
  setPraiseNumber(std::nullopt);
  // The member's own taps come one at a time; others' likes may come a thousand in a frame.
  if ((message && !heartStartsNow()) || hearts().size() >= kMostHearts) return;
  const std::string name = own ? *own : zvIsHeartName(message->icon) ? message->icon : kStandbyHeart;
  const int seconds = zvRandom(3) + 4;
  auto* heart =
      new ui::ImageView(ui::Rect{kOverhang + kColumnWidth / 2, loveBoxView_->h() - 50, kHeartSize, kHeartSize});
  heart->setImage(ui::Image::named(name));
  loveBoxView_->addSubview(heart);
  const bool keyboardUp = loveBoxView_->y() < kLoveTop;
  const double flight = keyboardUp ? seconds / 2 : seconds;
  flyHeart(heart, flight, keyboardUp ? 2 : 4);
  fadeHeart(heart, flight);
}

bool ZVChatRoomMessageView::heartStartsNow() {
  const double now = ui::AnimationClock::shared().now();
  if (now - heartFrameStart_ >= 1.0 / 60) {
    heartFrameStart_ = now;
    heartsThisFrame_ = 0;
  }
  return ++heartsThisFrame_ <= kHeartsPerFrame;
}

// The member's own tap: pooled for the report, announced to the room, and its heart's picture.
std::string ZVChatRoomMessageView::ownLike() {
  const auto name = ownHeart();
  ++loveCountPool_;
  schedulePraiseReport();
  if (auto helper = ZVChatRoomHelper::sharedInstance()) helper->sendMessageCommand(chatRoomId_, ZVMessageCommandLove, name);
  return name;
}

// In over 0.3 s, out over the flight, then gone: one track, where chained blocks would each look over every view.
void ZVChatRoomMessageView::fadeHeart(ui::ImageView* heart, double flight) {
  heart->setAlpha(0);
  const double lives = kHeartShows + flight;
  ui::KeyframeAnimation fade;
  fade.keyPath = "opacity";
  fade.values = {{0}, {1}, {0}};
  fade.keyTimes = {0, kHeartShows / lives, 1};
  fade.curves = {ui::AnimationCurve::EaseInOut};
  fade.duration = lives;
  fade.didStop = [held = QPointer<ui::ImageView>(heart)](bool) {
    if (held) delete held.data();
  };
  ui::Animation::addAnimation(*heart, "fade", std::move(fade));
}

// Every flight ends at the column's resting top, however high the keyboard lifted the column.
void ZVChatRoomMessageView::flyHeart(ui::ImageView* heart, double seconds, int steps) {
  const double height = loveBoxView_->h();
  const double step = (height - (kLoveTop - loveBoxView_->y())) / steps;
  ui::KeyframeAnimation flight;
  flight.keyPath = "position";
  flight.values.push_back({kOverhang + kColumnWidth / 2, height - 50});
  for (int k = 1; k <= steps; ++k) {
    flight.values.push_back({kOverhang + static_cast<double>(zvRandom(65)), height - k * step});
  }
  flight.curves = {ui::AnimationCurve::Linear};
  flight.duration = seconds;
  flight.removedOnCompletion = false;
  ui::Animation::addAnimation(*heart, "position", std::move(flight));
}

void ZVChatRoomMessageView::setPraiseNumber(const std::optional<std::int64_t>& number) {
  loveNumber_ = number ? *number : ZVCountStep(loveNumber_, 1);
  loveNumberLabel_->setText(ZVCountText(loveNumber_));
}

void ZVChatRoomMessageView::schedulePraiseReport() {
  if (addPraiseTimer_) addPraiseTimer_->invalidate();
  addPraiseTimer_ =
      ui::Timer::scheduledTimerWithTimeInterval(kPraiseWait, false, owner_.guard([this](ui::Timer&) { addPraise(); }));
}

// The pool goes with its report: taps while it is on its way make a report of their own. A report the server
// refused is carried by the next one; one whose answer was lost may have been counted, so it never goes again;
// one that never reached the server goes again after the same wait, as no later tap may come to carry it.
void ZVChatRoomMessageView::addPraise() {
  const int number = std::exchange(loveCountPool_, 0);
  if (!chatRoomService_) chatRoomService_ = std::make_shared<ZVChatRoomService>();
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(
      owner_,
      [service = chatRoomService_, room = chatRoomId_, number] {
        return service->addPraiseWithChatRoomId(room, std::to_string(number));
      },
      [this, number](std::shared_ptr<ZVPraiseReply> reply) {
        if (!reply || reply->rs || reply->answerLost) return;
        loveCountPool_ += number;
        if (reply->unsent) schedulePraiseReport();
      }));
}

void ZVChatRoomMessageView::stopTimer() {
  if (addPraiseTimer_) addPraiseTimer_->invalidate();
  addPraiseTimer_.reset();
}

}  // namespace hv
