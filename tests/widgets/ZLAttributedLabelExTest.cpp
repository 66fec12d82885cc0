/*
 * Checks the label that draws post text with emoticon pictures: where the pictures go, how the
 * text wraps and breaks, and whether measuring and drawing agree. Posts and remote pictures come
 * from the test site that the base fixture provides, so those tests pump the event loop or call a
 * service. The label object is not a view itself: a test sets font, text and maximum width, calls
 * updateUI to lay them out, and then inspects or attaches the view it holds.
 */
#include <QImage>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "api/HVTopicListService.h"
#include "platform/ImageView.h"
#include "platform/TextLayout.h"
#include "platform/testing/Testing.h"
#include "richtext/FRUIs_EmotionDic.h"
#include "screen-support/ScreenSiteTest.h"
#include "support/ShownWhole.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;

class ZLAttributedLabelExTest : public ScreenSiteTest {
 protected:
  // The first topic text of board 2 that holds an emoticon, as the site sends it.
  std::string siteTextWithEmoticon() {
    // Loads the first page of the board. Rows of other kinds are skipped, a topic without a
    // subject counts as empty text, and an opening bracket is taken as the sign of an emoticon.
    // The result is empty when no topic qualifies.
    hv::HVTopicListService service("2", 20);
    const auto model = service.getTopicListModelWithPage(1, false);
    for (const auto& row : model->topicList) {
      if (const auto* topic = std::get_if<std::shared_ptr<hv::HVTopicModel>>(&row)) {
        const std::string subject = (*topic)->subject.value_or("");
        if (subject.find('[') != std::string::npos) return subject;
      }
    }
    return {};
  }
  static std::vector<ui::ImageView*> pictures(hv::ZLAttributedLabelEx& label) {
    return kit::findViews<ui::ImageView>(label.view());
  }

  std::unique_ptr<ui::View> cell = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 200});
};

TEST_F(ZLAttributedLabelExTest, ASitePostGetsOneSquarePictureOnTheBaselinePerToken) {
  const std::string text = siteTextWithEmoticon() + "[微笑]";
  // The appended token alone is 8 bytes, two 3-byte characters and two brackets, so this fails
  // when the site gave no text.
  ASSERT_GT(text.size(), 8u);
  hv::ZLAttributedLabelEx label;
  const ui::Font font = ui::Font::systemFont(15);
  label.setFont(font);
  label.setText(text);
  label.setMaxWidth(300);
  label.setFrameOrigin({10, 5});
  label.updateUI();
  cell->addSubview(label.view());

  const auto views = pictures(label);
  ASSERT_EQ(views.size(), 2u);
  // A picture's side is the line height for this font cut to a whole number, measured on letters
  // that reach below and above.
  const double side = std::trunc(ui::TextLayout::sizeOfLine("gH", font).height);
  for (ui::ImageView* view : views) {
    EXPECT_EQ(view->w(), side);
    EXPECT_EQ(view->h(), side);
    EXPECT_FALSE(view->image().isNull());
    EXPECT_GE(view->y(), 0) << "not clipped at the top";
    EXPECT_LE(view->frame().maxY(), label.view()->h()) << "not clipped at the bottom";
  }
  EXPECT_EQ(views[0]->frame().maxY(), views[1]->frame().maxY()) << "both on the one baseline";
  EXPECT_EQ(label.view()->origin(), (ui::Point{10, 5}));
  // The view may be one point wider than the maximum of 300.
  EXPECT_LE(label.view()->w(), 301);
  EXPECT_TRUE(kit::writePng(cell.get(), "/tmp/views10-label.png"));
}

TEST_F(ZLAttributedLabelExTest, ARemoteEmoticonShowsOnceServedAndOtherSourcesStayEmpty) {
  // Any path below this prefix is answered with the same bundled picture, so the file name in the
  // post does not matter. The file is read when the request arrives.
  site().routeFiles("/emoticons/", [](const forumsite::RecordedRequest&) {
    const auto path = hv::FRUIs_EmotionDic::sharedFRUIs_EmotionDic().bundlePath() / "02_大笑.gif";
    std::ifstream in(path, std::ios::binary);
    return std::optional<forumsite::RawReply>({"image/gif", std::string(std::istreambuf_iterator<char>(in), {})});
  });
  hv::ZLAttributedLabelEx label;
  label.setText("看[ferrun_phiz=" + site().baseUrl() + "/emoticons/laugh.gif]和[ferrun_phiz=/etc/hostname]");
  label.setMaxWidth(300);
  label.updateUI();
  cell->addSubview(label.view());
  const auto views = pictures(label);
  // The second token names a local path and gets no image view at all, not merely an empty one.
  ASSERT_EQ(views.size(), 1u) << "a file path from a post is never read";
  // The view exists before its picture does; the image arrives only while the event loop is
  // pumped.
  ASSERT_TRUE(pumpUntil([&] { return !views[0]->image().isNull(); }));
}

TEST_F(ZLAttributedLabelExTest, EmptyTextIsOneLineAndTheLabelLetsTouchesThrough) {
  hv::ZLAttributedLabelEx label;
  label.setMaxWidth(300);
  // The text was never set, and the label still takes up the height of a line.
  label.updateUI();
  EXPECT_GT(label.view()->h(), 0);
  // A null hit lets the touch go to whatever lies beneath, such as the row holding the label.
  EXPECT_EQ(label.view()->hitTest({1, 1}), nullptr);
  EXPECT_EQ(hv::ZLAttributedLabelEx::heightWithText("", ui::Font::systemFont(15), 300),
            hv::ZLAttributedLabelEx::heightWithText(" ", ui::Font::systemFont(15), 300));
  // The 2000 letters have no space between them, so they wrap only if a word may be broken in the
  // middle.
  label.setText(std::string(2000, 'x') + "[微笑]");
  label.updateUI();
  EXPECT_GT(label.view()->h(), 10 * ui::Font::systemFont(17).lineHeight()) << "long text wraps";
}

// A label keeps the layout that measured it: shown at its fitted width it must draw what a layout made afresh at
// that width draws, whatever the breaks (Chinese with emoticons, spaces, a word longer than the width).
TEST_F(ZLAttributedLabelExTest, AFittedLabelDrawsAsOneLaidOutAtItsOwnWidth) {
  const ui::Font font = ui::Font::systemFont(16);
  const std::string texts[] = {
      "周末一起出来玩吧[微笑]，天气不错，路线已经定好了。[微笑][微笑]大家来报名，人多热闹",
      "a bb ccc dddd eeeee ffffff ggggggg hhhhhhhh iiiiiiiii jjjjjjjjjj kkkkkkkkkkk [微笑]",
      std::string(90, 'x') + " [微笑] yy",
  };
  // Paints the view's own content on white. The flags leave out child widgets, so the emoticon
  // pictures are not in the image; their positions are compared separately through the placed
  // rectangles.
  const auto drawn = [](ui::View* view) {
    QImage image(static_cast<int>(view->w()), static_cast<int>(view->h()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
  };
  for (const auto& text : texts) {
    hv::ZLAttributedLabelEx fitted;
    fitted.setFont(font);
    fitted.setKerning(1.2);
    fitted.setText(text);
    fitted.setMaxWidth(259);
    fitted.updateUI();
    // The second label takes the fitted frame, which can be narrower than the 259 allowed. A break
    // that depended on the original width would show up as a difference.
    hv::ZLAttributedLabel fresh(fitted.view()->frame());
    fresh.setFont(font);
    fresh.setKerning(1.2);
    fresh.setAttString(hv::ZLAttributedLabelEx::help2GetAttributedStringWithText(text, font));

    const auto& placed = fitted.view()->imageInfoArr();
    const auto& freshPlaced = fresh.imageInfoArr();
    // The counts must match before the loop indexes both lists.
    ASSERT_EQ(placed.size(), freshPlaced.size()) << text;
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(placed[i].rect, freshPlaced[i].rect) << text;
    EXPECT_EQ(drawn(fitted.view()), drawn(&fresh)) << text;
  }
}

// A label measured at a width (a chat bubble's: the width its plain text needs), given the measured size as its
// frame and laid out at that frame's width draws every character inside that frame, on the lines measured.
TEST_F(ZLAttributedLabelExTest, ALabelLaidOutAtItsMeasuredWidthDrawsItsWholeTextInsideThatFrame) {
  const ui::Font font = ui::Font::systemFont(15);
  const double limit = 206;
  auto texts = textsShownWhole();
  texts.push_back(lineAsWideAs(limit, font));
  for (const auto& text : texts) {
    const double needed = ui::TextLayout::sizeOfText(text, font, {limit, ui::TextLayout::kUnlimited}).width;
    // One point less than needed may force another break, and one more leaves slack, so rounding
    // on either side of the exact width is covered.
    for (const double width : {needed - 1, needed, needed + 1, limit}) {
      SCOPED_TRACE(text + " measured at " + std::to_string(width));
      const ui::Rect frame = hv::ZLAttributedLabelEx::frameWithText(text, font, {0, 0}, width, 0);
      hv::ZLAttributedLabelEx label;
      label.setFont(font);
      // The layout gets the measured frame's width and not the width used for measuring. If the
      // measurement were rounded down, the last character would wrap and the frames would differ.
      label.setMaxWidth(frame.width());
      label.setText(text);
      label.updateUI();
      EXPECT_EQ(label.view()->frame(), frame);
      expectDrawnInside(label.view()->layout(), {0, 0, frame.width(), frame.height()});
    }
  }
}

// A label inside a view kept as one picture (a row's text, a chat bubble) shows its new text at once.
TEST_F(ZLAttributedLabelExTest, ANewTextShowsInsideAViewKeptAsOnePicture) {
  const ui::Font font = ui::Font::systemFont(16);
  ui::View holder(ui::Rect{0, 0, 200, 40});
  holder.setShouldRasterize(true);
  auto* label = new hv::ZLAttributedLabel(ui::Rect{0, 0, 200, 40});
  holder.addSubview(label);
  label->setAttString(hv::ZLAttributedLabelEx::help2GetAttributedStringWithText("周末", font));
  // Rendering once before the change lets the holder keep its picture; only then can the second
  // rendering reveal a stale one.
  const QImage before = holder.renderImage(2);
  label->setAttString(hv::ZLAttributedLabelEx::help2GetAttributedStringWithText("天气不错", font));
  EXPECT_NE(holder.renderImage(2), before);
}

TEST_F(ZLAttributedLabelExTest, EveryLineBreakOfAPostStartsALine) {
  const ui::Font font = ui::Font::systemFont(15);
  const auto lineHeight = [&](const std::string& text) {
    return hv::ZLAttributedLabelEx::frameWithText(text, font, {0, 0}, 300, 1.2).height();
  };
  const double one = lineHeight("一");
  ASSERT_GT(one, 0);
  struct Case {
    const char* text;
    int lines;
  };
  // Measured from two lines rather than assumed, so n lines should be one + (n - 1) * step high.
  const double step = lineHeight("一\n二") - one;  // a line and the spacing before it
  EXPECT_GT(step, 0.9 * one);
  // A carriage return followed by a newline is one break, a lone carriage return is a break too,
  // and two newlines leave an empty line between the texts, giving three lines.
  for (const Case& c : {Case{"一\r\n二\r\n三", 3}, Case{"一\n\n二", 3}, Case{"一\r二", 2}}) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(lineHeight(c.text), one + (c.lines - 1) * step, 1.0);
  }
  // Two hundred short lines stay two hundred lines; an emoticon keeps its place on its own line.
  std::string post;
  // Only the last line carries an emoticon, so a break lost anywhere above would move it up.
  for (int i = 1; i <= 200; ++i) post += "第" + std::to_string(i) + "段" + (i == 200 ? "[微笑]" : "") + "\n";
  hv::ZLAttributedLabelEx label;
  label.setFont(font);
  label.setText(post);
  label.setMaxWidth(300);
  label.updateUI();
  cell->addSubview(label.view());
  EXPECT_GT(label.view()->h(), 199 * one);
  const auto views = pictures(label);
  ASSERT_EQ(views.size(), 1u);
  // The picture must be on the two hundredth line, and the x limit of 100 keeps it close behind
  // that line's few characters.
  EXPECT_GT(views[0]->y(), 198 * one);
  EXPECT_LT(views[0]->x(), 100);
}

}  // namespace
}  // namespace hvtest
