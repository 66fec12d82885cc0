// How topic page rows look where their layout values are easy to get wrong: names that grow on reuse, and
// separators thinner than a point that must still be drawn.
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

}  // namespace
