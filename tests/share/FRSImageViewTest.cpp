/*
 * Loads pictures into hv::FRSImageView from the local forum test site and checks the delegate
 * calls, the spinner and the picture left in the view. A recording delegate keeps the order of
 * calls and the width of the last finished picture, while the fixture's settle waits for the view,
 * the background queue and the event loop, in that order. One test walks through good and broken
 * replies; the other overlaps two loads in one view and then asks a second view for the cached
 * result.
 */
#include <gtest/gtest.h>

#include "core/HVOperationQueue.h"
#include "platform/ImageCache.h"
#include "platform/testing/Testing.h"
#include "share/FRSImageView.h"
#include "share/ShareTest.h"

namespace hvtest {
namespace {

struct Told : hv::FRSImageViewDelegate {
  std::vector<std::string> calls;
  // Stays 0 until a load finishes, so a row that expects 0 also checks that no picture was handed
  // over.
  double width = 0;
  void FRSImageViewDidStartedLoadImage(hv::FRSImageView&, const ui::Image&) override { calls.push_back("started"); }
  void FRSImageViewDidFinishedLoadImage(hv::FRSImageView&, const ui::Image& image) override {
    calls.push_back("finished");
    width = image.pixelSize().width;
  }
  void FRSImageViewDidFailedLoadImage(hv::FRSImageView&, const ui::Image&) override { calls.push_back("failed"); }
};

class FRSImageViewTest : public ShareTest {
 protected:
  std::string photo(const std::string& name) { return site().baseUrl() + "/forum-site/photo/" + name; }
  // Until the view's load has ended, whatever it told.
  void settle(hv::FRSImageView& view) {
    // A view that shows a default picture is not waiting even while it loads, so this can end at
    // once. The queue is then drained and the events pumped to deliver whatever the load still has
    // to tell.
    pumpUntil([&] { return !view.isWaiting(); }, std::chrono::seconds(20));
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    ui::testing::pumpEvents();
  }
};

TEST_F(FRSImageViewTest, APictureLoadsAndAnErrorPageIsIgnored) {
  const std::string html = "<html><body>Not Found</body></html>";
  struct Row {
    const char* name;
    std::string file;
    std::optional<forumsite::Injection> injection;
    std::string outcome;  // "" when the delegate hears nothing after the start
    double width = 0;
  };
  // The body decides the outcome more than the status does: an HTML page is passed over in silence
  // with or without a 404, while an empty 404 and broken picture data both report a failure. Each
  // row has its own file name, so a picture cached by one row cannot answer another.
  const std::vector<Row> rows{
      {"a big picture, past an ordinary reply's limit", "3_ferrunBigPreview.png", std::nullopt, "finished", 1280},
      {"an error page", "4_xgsize.png", forumsite::Injection{.body = html}, ""},
      {"an error page with 404", "5_xgsize.png", forumsite::Injection{.body = html, .status = 404}, ""},
      {"404 without a page", "6_xgsize.png", forumsite::Injection{.body = "", .status = 404}, "failed"},
      {"not a picture", "7_xgsize.png", forumsite::Injection{.body = "GIF89a broken"}, "failed"},
      {"dropped", "8_xgsize.png", forumsite::Injection{.dropConnection = true}, "failed"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.injection) site().inject("/forum-site/photo/" + row.file, *row.injection);
    hv::FRSImageView view(ui::Rect{0, 0, 80, 110});
    Told told;
    view.setImageDelegate(&told);
    view.LoadImageWithDefaultImage({}, photo(row.file));
    EXPECT_TRUE(view.isWaiting()) << "an empty view shows a spinner";
    settle(view);
    EXPECT_FALSE(view.isWaiting());
    const std::vector<std::string> expected =
        row.outcome.empty() ? std::vector<std::string>{"started"} : std::vector<std::string>{"started", row.outcome};
    EXPECT_EQ(told.calls, expected);
    EXPECT_EQ(view.image().isNull(), row.outcome != "finished");
    EXPECT_EQ(told.width, row.width);
    site().clearInjections();
  }
}

TEST_F(FRSImageViewTest, ALaterLoadWinsAndACachedPictureAnswersAtOnce) {
  hv::FRSImageView view(ui::Rect{0, 0, 80, 110});
  Told told;
  view.setImageDelegate(&told);
  // The delay makes the first load answer after the second, the order in which an old reply could
  // overwrite the newer picture.
  site().inject("/forum-site/photo/1_xgsize.png", {.delay = std::chrono::milliseconds(300)});
  view.LoadImageWithDefaultImage({}, photo("1_xgsize.png"));
  const ui::Image placeholder = ui::Image::named("Icon");
  view.LoadImageWithDefaultImage(placeholder, photo("2_ferrunSmallPreview.png"));
  EXPECT_FALSE(view.isWaiting()) << "no spinner over a default picture";
  pumpUntil([&] { return told.calls.size() == 3; });
  // Waits for the delayed first load too, so a late callback from it would appear in the list
  // checked next.
  settle(view);
  EXPECT_EQ(told.calls, (std::vector<std::string>{"started", "started", "finished"})) << "the first load is dropped";
  // The width tells which of the two pictures reached the delegate last.
  EXPECT_EQ(told.width, 320);

  site().clearRequests();
  told.calls.clear();
  hv::FRSImageView again(ui::Rect{0, 0, 80, 110});
  again.setImageDelegate(&told);
  again.LoadImageWithDefaultImage({}, photo("2_ferrunSmallPreview.png"));
  // Nothing is pumped after the load, so the callback must come from inside the call, and with no
  // "started" before it.
  EXPECT_EQ(told.calls, (std::vector<std::string>{"finished"})) << "from the image cache, no spinner";
  EXPECT_FALSE(again.image().isNull());
  EXPECT_TRUE(site().requestsTo("/forum-site/photo/2_ferrunSmallPreview.png").empty());
}

}  // namespace
}  // namespace hvtest
