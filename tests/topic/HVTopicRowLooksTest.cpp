// How the topic page looks where its layout values are easy to get wrong: names that grow on reuse, separators
// thinner than a point that must still be drawn, and the flat look whatever list opened the page.
#include <gtest/gtest.h>

#include <QImage>

#include "SiteTopicPage.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TextLayout.h"
#include "platform/testing/Testing.h"
#include "support/TopicRows.h"
#include "topic/HVReplyTopCell.h"
#include "topic/TopicCellsTest.h"
#include "topic/TopicPageTest.h"

namespace {

class HVTopicRowLooksTest : public hvtest::TopicCellsTest {};

ui::Label* labelShowing(ui::View* root, const std::string& text) {
  return dynamic_cast<ui::Label*>(ui::testing::findViewWithText(root, text));
}

TEST_F(HVTopicRowLooksTest, AReusedReplyHeaderShowsTheWholeNameWithTheLevelTitleAfterIt) {
  hv::HVReplyTopCell cell("HVReplyTopCell");
  const auto reply = [](const std::string& name) {
    auto model = std::make_shared<hv::HVReplyTopModel>();
    model->userNickName = name;
    model->userTitle = "中级会员";
    model->position = "2楼";
    return model;
  };
  const std::string longName = "霍尔凡管理员霍尔凡管理员霍尔凡";
  for (const std::string& name : {std::string("小明"), longName}) {
    cell.resetItem(reply(name));
    auto* label = labelShowing(&cell, name);
    ASSERT_NE(label, nullptr) << name;
    const double full = ui::TextLayout::sizeOfLine(name, label->font()).width;
    EXPECT_GE(label->w(), full - 0.5) << name << " is not cut";
    EXPECT_EQ(label->origin(), ui::Point(42, 10));
    EXPECT_DOUBLE_EQ(labelShowing(&cell, "中级会员")->x(), label->right() + 5);
  }
}

QColor devicePixel(const QImage& image, double x, double y) {
  return image.pixelColor(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

TEST_F(HVTopicRowLooksTest, ReplyFootersDrawTheirHairlineTwoAndAHalfPointsAboveTheRowsEnd) {
  const auto rows = pageRows(topicIdOf(forumsite::SiteTopicPage::kPictureTopic));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (hvtest::rowKind(rows[i]) != "replyBottom") continue;
    auto* cell = showRow(rows[i]);
    const QImage image = cell->renderImage(2);
    const double lineY = cell->h() - 2.5;
    const QColor wire(0xE0, 0xE0, 0xE0);
    for (const double x : {1.0, 160.0, 319.0}) {
      EXPECT_EQ(devicePixel(image, x, lineY), wire) << "at x " << x;
      EXPECT_EQ(devicePixel(image, x, lineY - 0.5), QColor(Qt::white));
      EXPECT_EQ(devicePixel(image, x, lineY + 0.5), QColor(Qt::white));
    }
    return;
  }
  FAIL() << "no reply footer";
}

class HVTopicPageLooksTest : public hvtest::TopicPageTest {};

// The page renders flat even from a list of cards: rows carry the plain margins, and the bottom bar draws its
// top line and its middle hairline (0.5 pt, 0.33 on wider screens).
TEST_F(HVTopicPageLooksTest, OpenedFromACardListThePageIsFlatAndItsBottomBarDrawsBothLines) {
  for (const double W : {320.0, 414.0}) {
    SCOPED_TRACE(W);
    auto* page = openFromBoard(forumsite::SiteTopicPage::kPictureTopic, "2", W);
    ASSERT_TRUE(page && page->bottomBar());
    std::shared_ptr<hv::HVContentTextInfo> text;
    for (std::size_t i = 0; i < page->rows().size() && !text; ++i)
      text = hvtest::rowAs<hv::HVContentTextInfo>(page->rows(), i);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->frameOrigin.x, 15);
    EXPECT_EQ(text->frameOrigin.y, 7.5) << "the plain margin, not the card's 0";
    EXPECT_EQ(text->maxW, W - 30);

    const QImage bar = page->bottomBar()->renderImage(2);
    EXPECT_NE(devicePixel(bar, W / 2, 25), QColor(Qt::white)) << "the middle hairline";
    EXPECT_EQ(devicePixel(bar, W / 2 + 2, 25), QColor(Qt::white));
    EXPECT_EQ(devicePixel(bar, 10, 0.5), QColor(0xE0, 0xE0, 0xE0)) << "the top line";
    nav_->popToRootViewControllerAnimated(false);
    settle();
  }
}

}  // namespace
