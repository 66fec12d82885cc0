// The member's own centre, headless at scale 2, each against a bare baseline in the same run:
// - the login's code-6 reply, as the site sent it, to the centre's first frame: the reply parsed into the centre's
//   model (the own figures stored as a login stores them), the header filled and laid out, the screen drawn;
//   against a bare Boost.JSON parse of the same bytes plus QPainter drawing the same header and 10 rows;
// - the whole way from the "login" notice: the centre asks the site on the shared queue and draws (reported);
// - a list of 10,000 members scrolled, avatars in the picture cache, 1,000 beside it (a frame should cost the
//   same), and the platform's plain table of the same row height beside both.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "LocalSite.h"
#include "RatioReporter.h"
#include "ScrollFrames.h"
#include "account/lists/HVUserListComponentView.h"
#include "account/user/HVUserCentViewController.h"
#include "api/HVUserCentService.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "platform/ImageCache.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"

namespace {

// Each centre benchmark builds an OwnCentre, which starts the local site, logs this member in and
// waits until the screen displays the name, all before timing begins. The reply benchmarks then
// work on bytes fetched once, while the login benchmark goes back to the site in each iteration.
// The member list runs without a site, on generated members and avatars cached beforehand. The uid
// serves both the login and the screen's route, which makes the centre shown the member's own.
constexpr std::int64_t kMe = 2;

// 640×1136 pixels at ratio 2 give painters the 320×568 points the screen bounds are set to.
QImage frameImage() {
  QImage frame(640, 1136, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  return frame;
}

// Keeps the event loop running while it waits, for at most 30 seconds, so work the queue hands to
// the main thread can still land.
bool idle() {
  return ui::testing::pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; },
                                std::chrono::seconds(30));
}

// The own centre shown under its bar, loaded once from the site.
class OwnCentre {
 public:
  // The order matters: local_ has already started the site and pointed the request table at it,
  // and the queue and the login must be in place before the screen is created and asks for its
  // data.
  OwnCentre() : local_("account-centre") {
    ui::testing::ensureApplication();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    hv::HVAppGlobals::shared().setGlobalQueue(&hv::HVOperationQueue::GlobalQueue());
    forumsite::logInClient(local_.site().db(), kMe);
    screen_ = std::make_unique<hv::HVUserCentViewController>(
        hv::route::UserCent{std::to_string(kMe), "style2", nullptr, nullptr, false});
    screen_->view()->setFrame({0, 0, 320, 568});
    screen_->viewWillAppear(false);
    // Two waits: first for the name to be on screen, then for the queue to drain, so leftover
    // requests do not run into the timed loop. If the name never appears, idle() is skipped and
    // loaded() stays false.
    shownLoaded_ = ui::testing::pumpUntil([this] { return !name().empty(); }, std::chrono::seconds(30)) && idle();
  }

  bool loaded() const { return shownLoaded_; }
  // Not simply the stored name: it is returned only when a view in the centre displays it, so a
  // non-empty result means the header has been filled.
  std::string name() const {
    auto* label = ui::testing::findViewWithText(centre(), nameText());
    return label ? nameText() : std::string();
  }
  hv::HVUserCentCellComponentView* centre() const { return screen_->userCentCellComponentView(); }
  ui::View* view() const { return screen_->view(); }

  // The code-6 reply the site gives the member, as bytes.
  static std::string replyBytes() {
    // Needs a living OwnCentre although it is static, because that object's LocalSite directs the
    // request. The bytes are the answer serialised again by Boost.JSON, and both reply benchmarks
    // parse this same form.
    return boost::json::serialize(hv::HVUserCentService(std::to_string(kMe)).getUserCentDataWithUid());
  }

 private:
  static std::string nameText() {
    return hv::HVUserData::sharedInstance().currentUserValue("userName").value_or("");
  }
  // Declared before screen_ so that it is built first and destroyed last: the screen goes away
  // while the site and the main-thread object still exist.
  hvbench::LocalSite local_;
  std::unique_ptr<hv::HVUserCentViewController> screen_;
  bool shownLoaded_ = false;
};

void BM_CentreReplyToFirstFrame(benchmark::State& state) {
  OwnCentre own;
  const std::string bytes = OwnCentre::replyBytes();
  if (!own.loaded() || bytes.empty()) {
    state.SkipWithError("the centre did not load");
    return;
  }
  // Allocated once outside the loop, so the iterations pay for drawing and not for the image's
  // memory.
  QImage frame = frameImage();
  for (auto _ : state) {
    const auto reply = hv::parseJson(bytes);
    // A reply that does not parse is passed on as a JSON null, leaving the model check below as
    // the single place where failure is handled.
    const auto model = hv::HVUserCentService(std::to_string(kMe)).parseDateWith(reply ? *reply : boost::json::value());
    if (!model || !model->rs) {
      state.SkipWithError("the reply held no member");
      // SkipWithError does not leave a range-for loop by itself, hence the break.
      break;
    }
    own.centre()->setUserInforWithModel(model);
    own.view()->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
// UseRealTime also appends "/real_time" to the reported name, and the pairs in main() must spell
// it that way.
BENCHMARK(BM_CentreReplyToFirstFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// From the login notice: the own centre asks the site again and draws once it has the answer.
void BM_CentreLoginToFirstFrame(benchmark::State& state) {
  OwnCentre own;
  if (!own.loaded()) {
    state.SkipWithError("the centre did not load");
    return;
  }
  QImage frame = frameImage();
  for (auto _ : state) {
    // The logout and the events it triggers stay off the clock. The wait below ends as soon as the
    // name is displayed, so the old name has to be gone before timing resumes.
    state.PauseTiming();
    hv::HVNotificationCenter::post({std::string(hv::HVNotificationCenter::HVUserLoginNotification), "loginout", {}});
    ui::testing::pumpEvents();
    state.ResumeTiming();
    hv::HVNotificationCenter::post({std::string(hv::HVNotificationCenter::HVUserLoginNotification), "login", {}});
    // This wait is part of the measurement: it covers the request on the shared queue, the site's
    // answer and the filling of the header. Other work may still be queued when it ends.
    if (!ui::testing::pumpUntil([&] { return !own.name().empty(); }, std::chrono::seconds(30))) {
      state.SkipWithError("the centre did not load");
      break;
    }
    own.view()->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_CentreLoginToFirstFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

struct BareHeader {
  std::string name, title, icon;
  std::vector<std::string> credits;
};

// The reply must be an object, which the caller checks. Missing or non-string texts become empty,
// a missing body or list leaves no credits, and list entries that are not objects are skipped.
BareHeader readHeader(const boost::json::value& reply) {
  BareHeader header;
  const auto& top = reply.as_object();
  const auto textAt = [](const boost::json::object& from, const char* key) {
    const auto* value = from.if_contains(key);
    return value && value->is_string() ? std::string(value->get_string()) : std::string();
  };
  header.name = textAt(top, "name");
  header.title = textAt(top, "userTitle");
  header.icon = textAt(top, "icon");
  const auto* body = top.if_contains("body");
  const auto* list = body && body->is_object() ? body->as_object().if_contains("creditShowList") : nullptr;
  if (list && list->is_array()) {
    for (const auto& entry : list->get_array()) {
      if (!entry.is_object()) continue;
      const auto* data = entry.as_object().if_contains("data");
      // Strings are taken as they are, since serialising them would add quotes; other kinds are
      // serialised. An entry with title "A" and data 12 becomes "A：12", and one without data
      // becomes "A：".
      const std::string figure = !data ? "" : data->is_string() ? std::string(data->get_string()) : boost::json::serialize(*data);
      header.credits.push_back(textAt(entry.as_object(), "title") + "：" + figure);
    }
  }
  return header;
}

// The header (avatar, name, title, two figures) and ten rows with an icon, a title and an arrow each.
void drawCentre(QImage& frame, const BareHeader& header, const QImage& avatar, const QImage& icon) {
  frame.fill(QColor(240, 240, 240));
  QPainter painter(&frame);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 64, 320, 150), QColor(60, 140, 220));
  painter.drawImage(QRectF(20, 90, 64, 64), avatar);
  painter.setPen(Qt::white);
  painter.setFont(QFont(QString(), 17, QFont::Bold));
  // With a QPointF, drawText takes y as the text's baseline, not its top; the same holds for the
  // other texts here.
  painter.drawText(QPointF(100, 110), QString::fromStdString(header.name));
  painter.setFont(QFont(QString(), 12));
  painter.drawText(QPointF(100, 135), QString::fromStdString(header.title));
  double x = 100;
  for (const auto& credit : header.credits) {
    painter.drawText(QPointF(x, 160), QString::fromStdString(credit));
    x += 100;
  }
  painter.setFont(QFont(QString(), 16));
  painter.setPen(QColor(0x33, 0x33, 0x33));
  for (int row = 0; row < 10; ++row) {
    // The integer division adds a 10-point gap after every second row: rows 0 and 1 start at 224
    // and 268, row 2 at 224 + 88 + 10 = 322.
    const double y = 224 + row * 44 + (row / 2) * 10;
    painter.fillRect(QRectF(0, y, 320, 44), Qt::white);
    painter.drawImage(QRectF(22, y + 9, 23, 23), icon);
    painter.drawText(QPointF(69, y + 28), QStringLiteral("我的资料"));
    painter.drawImage(QRectF(284, y + 15, 14, 14), icon);
  }
}

void BM_BareParseAndDraw(benchmark::State& state) {
  // Needed only as the source of the bytes; its screen is not drawn in this benchmark.
  OwnCentre own;
  const std::string bytes = OwnCentre::replyBytes();
  // Twice the 64 points it is drawn at, so it maps pixel for pixel onto the scale-2 frame; the
  // 46-pixel icon does the same for its 23 points.
  QImage avatar(128, 128, QImage::Format_ARGB32_Premultiplied);
  avatar.fill(QColor(200, 120, 80));
  QImage icon(46, 46, QImage::Format_ARGB32_Premultiplied);
  icon.fill(QColor(120, 120, 120));
  QImage frame = frameImage();
  for (auto _ : state) {
    // Passing an error code makes a malformed reply set it instead of throwing, so the run can be
    // skipped with a message.
    boost::system::error_code failed;
    const auto reply = boost::json::parse(bytes, failed);
    if (failed || !reply.is_object()) {
      state.SkipWithError("the reply did not parse");
      break;
    }
    drawCentre(frame, readHeader(reply), avatar, icon);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_BareParseAndDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The member list's rows

constexpr int kAvatars = 32;

// Serves as the picture's cache key too: cacheAvatars() and members() both build it here, so the
// strings match and the rows find their pictures.
std::string avatarAddress(int i) { return "http://127.0.0.1:1/avatar/" + std::to_string(i) + ".png"; }

void cacheAvatars() {
  for (int i = 0; i < kAvatars; ++i) {
    QImage picture(120, 120, QImage::Format_ARGB32_Premultiplied);
    // Hues step by 11 degrees up to 31 × 11 = 341, so the 32 avatars all differ in colour.
    picture.fill(QColor::fromHsv(i * 11 % 360, 140, 220));
    ui::ImageCache::shared().storeImage(ui::Image(picture, 2.0), avatarAddress(i));
  }
}

// Fields vary by index so that neighbouring rows differ, yet each run gets the same data. Member 0
// has neither signature nor distance; member 5 has gender "2", a signature and distance
// "125.000000"; member 33 shares avatar 1 with member 1.
std::vector<hv::HVUserModel> members(int count) {
  std::vector<hv::HVUserModel> list(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto& member = list[static_cast<std::size_t>(i)];
    member.uid = std::to_string(100 + i);
    member.name = boost::json::value("会员" + std::to_string(100 + i));
    member.gender = std::to_string(i % 3);
    member.icon = boost::json::value(avatarAddress(i % kAvatars));
    if (i % 4) member.signature = boost::json::value("今天也要开心[微笑]，一起去爬山吧");
    member.dateline = std::to_string(1'700'000'000 - i * 3600);
    if (i % 2) member.distance = std::to_string(120 + i % 5000) + ".000000";
  }
  return list;
}

// Feeds either kind of table from the same members at the same row height, so the two runs differ
// only in their cells. The table is given a plain pointer to it, so it must outlive the table.
class MemberRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  MemberRows(int count, bool plain) : members_(members(count)), plain_(plain) {}
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(members_.size()); }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
    return hv::HVUserListViewCell::kHeight;
  }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    const auto& member = members_[static_cast<std::size_t>(path.row)];
    if (plain_) {
      auto* cell = table.dequeueReusableCellWithIdentifier("plain");
      if (!cell) cell = new ui::TableViewCell("plain");
      // Dereferences the name unchecked, which holds because members() sets one for each member.
      cell->textLabel()->setText(hv::textOf(&*member.name));
      return cell;
    }
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    auto* cell = dynamic_cast<hv::HVUserListViewCell*>(table.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell) cell = new hv::HVUserListViewCell("Cell");
    // Runs for reused cells as well, since they still hold the row they displayed before.
    cell->setItems(member);
    return cell;
  }

 private:
  std::vector<hv::HVUserModel> members_;
  bool plain_;
};

// Arguments: members, plain (1: the platform's plain table with the list's row height).
void BM_MemberListScrollFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  cacheAvatars();
  // Declared before the table, so it is destroyed after it.
  MemberRows source(static_cast<int>(state.range(0)), state.range(1) != 0);
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, 64, 320, 504});
  table->setDataSource(&source);
  table->setDelegate(&source);
  table->reloadData();
  // The table is both what scrolls and what is drawn. The settle step is empty because the avatars
  // are already cached and no replies are awaited.
  hvbench::scrollBackFrames(state, *table, *table, [] {});
}
// Produces four runs, each size with each kind of cell. ArgNames puts "members:" and "plain:" into
// the reported names, which main() relies on.
BENCHMARK(BM_MemberListScrollFrame)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"members", "plain"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The names must match the reported ones exactly, suffixes and arguments included. If a baseline
// did not run or is misspelt, its ratio lines are silently left out; if only the first name is
// missing, the ratio prints as 0.00. Medians of 300 against 200 print 1.50.
int main(int argc, char** argv) {
  return hvbench::runWithRatios(
      argc, argv,
      {{"BM_CentreReplyToFirstFrame/real_time", "BM_BareParseAndDraw/real_time"},
       {"BM_CentreLoginToFirstFrame/real_time", "BM_BareParseAndDraw/real_time"},
       {"BM_MemberListScrollFrame/members:10000/plain:0", "BM_MemberListScrollFrame/members:1000/plain:0"},
       {"BM_MemberListScrollFrame/members:10000/plain:0", "BM_MemberListScrollFrame/members:10000/plain:1"}});
}
