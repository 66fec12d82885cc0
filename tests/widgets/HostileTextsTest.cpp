/*
 * Takes a topic full of awkward replies from the test site through the topic detail service into
 * attributed labels, and checks what ends up on screen. The text rows of the fetched page are
 * collected first, then each is shown in its own label, whose drawn text, picture count and size
 * are compared. Markup, entities and unknown bracket words have to come out as literal text, while
 * recognised tokens turn into pictures.
 */
#include <memory>
#include <string>
#include <vector>

#include "SiteHostileTexts.h"
#include "api/HVTopicDetailService.h"
#include "platform/ImageView.h"
#include "platform/testing/Testing.h"
#include "screen-support/ScreenSiteTest.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;

class HostileTextsTest : public ScreenSiteTest {
 protected:
  // The text rows of the site's hostile topic, as the topic page service reads them.
  std::vector<std::string> servedTexts() {
    // Seeding comes first because it creates the topic and returns the id the service is then
    // asked for.
    const auto id = forumsite::SiteHostileTexts::seed(site());
    const auto page = hv::HVTopicDetailService(std::to_string(forumsite::SiteHostileTexts::kBoard), std::to_string(id),
                                               std::nullopt, "0")
                          .refreshGetTopicDetail();
    std::vector<std::string> texts;
    for (const auto& row : page->cellListArr) {
      // Rows of other kinds are skipped, so an index into the result counts text rows only.
      if (const auto* text = std::get_if<std::shared_ptr<hv::HVContentTextInfo>>(&row)) texts.push_back((*text)->infor);
    }
    return texts;
  }

  std::unique_ptr<ui::View> cell = std::make_unique<ui::View>(ui::Rect{0, 0, 320, 4000});
};

TEST_F(HostileTextsTest, TheSitesHostileRepliesShowAsPlainTextWithPicturesOnlyForTokens) {
  struct Case {
    std::string shown;  // what the label draws: a "-" under each picture slot, a closing space
    std::size_t pictures;
  };
  // Listed in the order the replies are served. The last entry states its length because a string
  // made from the bare literal would end at the embedded null: 9 bytes, the null, 9 bytes and a
  // space make 20.
  const std::vector<Case> cases = {
      {"会动的远程表情-来了 ", 1},
      {"远程图片当表情- ", 1},
      {"不存在的表情[没有这个词]照样显示 ", 0},
      {"比较：1 < 2，3 > 2，<b>不是标签</b> ", 0},
      {"转义：<font color='red'> 和 & ", 0},
      {"<font size='99999999999' color='red'>大字</font><img src='/etc/passwd' width='99999'> ", 0},
      {"坏地址--完 ", 0},
      {"半个括号[微笑 和 [-] 和 结尾一个[ ", 1},
      {std::string("空字符\0在中间 ", 20), 0},
  };
  const auto texts = servedTexts();
  ASSERT_EQ(texts.size(), 1 + forumsite::SiteHostileTexts::texts().size()) << "the opening post, then one per reply";
  // Guards the alignment: text 0 is the opening post, so texts[3] belongs to cases[2].
  ASSERT_EQ(texts[3], "不存在的表情[没有这个词]照样显示");

  // Keeps the labels alive while their views hang in the cell. Holding them by pointer also keeps
  // the returned addresses valid when the vector grows.
  std::vector<std::unique_ptr<hv::ZLAttributedLabelEx>> labels;
  auto show = [&](const std::string& text) {
    auto& label = *labels.emplace_back(std::make_unique<hv::ZLAttributedLabelEx>());
    label.setFont(ui::Font::systemFont(15));
    label.setText(text);
    label.setMaxWidth(300);
    // Comes after font, text and width, so the layout is made from all three.
    label.updateUI();
    cell->addSubview(label.view());
    return &label;
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto* label = show(texts[i + 1]);
    EXPECT_EQ(label->view()->displayedText(), cases[i].shown) << "reply " << i + 1;
    EXPECT_EQ(kit::findViews<ui::ImageView>(label->view()).size(), cases[i].pictures) << "reply " << i + 1;
    EXPECT_GT(label->view()->h(), 0);
    EXPECT_LE(label->view()->w(), 301);
  }
  // Remote pictures arrive through the event loop, so the test pumps it until the image is set or
  // the wait gives up.
  for (std::size_t i : {0u, 1u}) {
    const auto pictures = kit::findViews<ui::ImageView>(labels[i]->view());
    EXPECT_TRUE(pumpUntil([&] { return !pictures[0]->image().isNull(); })) << "the site serves remote emoticon " << i;
  }

  // The last reply is checked by picture count and height, not by its exact text.
  auto* longest = show(texts.back());
  EXPECT_EQ(kit::findViews<ui::ImageView>(longest->view()).size(), 100u);
  EXPECT_GT(longest->view()->h(), 40 * ui::Font::systemFont(15).lineHeight()) << "long text wraps to its end";
}

}  // namespace
}  // namespace hvtest
