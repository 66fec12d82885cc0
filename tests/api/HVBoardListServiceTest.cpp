// Board lists against the local forum site: the "fid" rule, row pairing, the cache, the
// board picker and the followed boards.
#include "api/HVBoardListService.h"
#include "api/HVBoardListSplitService.h"
#include "core/HVCache.h"
#include "core/HVJson.h"
#include "support/SiteMember.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

using hvtest::sentField;
using hv::HVBoardListCategoryModel;
using hv::HVBoardListSplitAttentionItem;
using hv::HVBoardListTableItem;
using hv::HVBoardListTwoTableItem;

// at() and std::get throw on a missing section or another kind of item, so a wrong shape fails the
// test. The reference points into model, which must outlive it.
const HVBoardListCategoryModel& section(const hv::HVBoardListModel& model, std::size_t i) {
  return std::get<HVBoardListCategoryModel>(model.boardList.at(i));
}

// Builds one category as the site would send it, with boards numbered from 1. Zero boards gives an
// empty board_list, not a missing one.
boost::json::value category(int type, int boards) {
  boost::json::array list;
  for (int i = 1; i <= boards; ++i) list.push_back({{"board_id", i}, {"board_name", "b"}, {"board_img", ""}});
  return {{"board_category_id", 1}, {"board_category_name", "c"}, {"board_category_type", type}, {"board_list", list}};
}

class HVBoardListServiceTest : public hvtest::SiteTest {
 protected:
  // back() needs an earlier request, so call this after a service has asked the site for boards.
  forumsite::RecordedRequest lastRequest() { return site().requestsTo("URL_SUFFIX_BOARDLIST").back(); }
};

TEST_F(HVBoardListServiceTest, BoardIdTravelsOnlyForARealBoard) {
  // Just "5" is a real board. No id, "0", "(null)" and a blank leave the field out of the request
  // instead of sending it with such a value.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
      {"5", "5"}, {"0", "<absent>"}, {std::nullopt, "<absent>"}, {"(null)", "<absent>"}, {" ", "<absent>"}};
  for (const auto& [boardId, sent] : cases) {
    hv::HVBoardListService(boardId).getBoardList();
    EXPECT_EQ(sentField(lastRequest(), "fid"), sent) << boardId.value_or("none");
    EXPECT_EQ(sentField(lastRequest(), "type"), "<absent>");
  }
  // The split service's "attention" travels as type "rec"; without a kind the field is left out.
  hv::HVBoardListSplitService(std::nullopt, "attention").getBoardList();
  EXPECT_EQ(sentField(lastRequest(), "type"), "rec");
  hv::HVBoardListSplitService(std::nullopt, std::nullopt).getBoardList();
  EXPECT_EQ(sentField(lastRequest(), "type"), "<absent>");
}

TEST_F(HVBoardListServiceTest, WholeSiteListPairsBoardsAndFeedsThePicker) {
  hv::HVBoardListService service;
  // Passing false goes to the site and fills the cache that getCacheBoardList() reads further
  // down.
  const auto model = service.getBoardListWithCache(false);
  ASSERT_TRUE(model->rs);
  ASSERT_EQ(model->boardList.size(), 3u);

  const auto& life = section(*model, 0);
  EXPECT_EQ(life.categoryName, "社区生活");
  ASSERT_EQ(life.boardListArr.size(), 3u);
  const auto& tea = std::get<HVBoardListTableItem>(life.boardListArr[0]);
  EXPECT_EQ(tea.boardTitle, "茶馆");
  EXPECT_EQ(tea.boardId, "2");
  EXPECT_FALSE(tea.isLastRow);
  EXPECT_TRUE(std::get<HVBoardListTableItem>(life.boardListArr[2]).isLastRow);

  // Three boards two a row: the last row is padded and both halves are flagged.
  const auto& tech = section(*model, 1);
  // The first row holds boards one and two, the second holds board three and a right half without
  // a boardId.
  ASSERT_EQ(tech.boardListArr.size(), 2u);
  const auto& padded = std::get<HVBoardListTwoTableItem>(tech.boardListArr[1]);
  EXPECT_EQ(padded.leftItem.boardTitle, "手机");
  EXPECT_FALSE(padded.rightItem.boardId);
  EXPECT_TRUE(padded.leftItem.isLastRow && padded.rightItem.isLastRow);
  EXPECT_TRUE(std::get<HVBoardListTwoTableItem>(tech.boardListArr[0]).leftItem.hasSubBoard);

  // The picker reads the cache: one board a row, no redirecting board, the last row flagged.
  const auto picker = service.getCacheBoardList();
  const auto& desk = section(*picker, 2);
  ASSERT_EQ(desk.boardListArr.size(), 1u);
  const auto& only = std::get<HVBoardListTableItem>(desk.boardListArr[0]);
  EXPECT_EQ(only.boardTitle, "公告与建议");
  EXPECT_TRUE(only.isLastRow);
  // The same section has two rows in the paired list but three here, as the picker puts one board
  // in each row.
  EXPECT_EQ(section(*picker, 1).boardListArr.size(), 3u);
  // Still one request after the picker was read, so its list came from the cache.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_BOARDLIST").size(), 1u);

  // A failed reply leaves the cache as it was.
  site().inject("URL_SUFFIX_BOARDLIST", {.body = R"({"rs": 0, "head": {"errInfo": "维护中"}})"});
  const auto failed = service.getBoardList();
  EXPECT_FALSE(failed->rs);
  EXPECT_TRUE(failed->boardList.empty());
  EXPECT_EQ(service.getCacheBoardList()->boardList.size(), 3u);
  // With true the stored list answers, so the three sections are there although the load before it
  // failed.
  EXPECT_EQ(service.getBoardListWithCache(true)->boardList.size(), 3u);
}

TEST_F(HVBoardListServiceTest, SubBoardsAndAnEmptyCache) {
  hv::HVBoardListService service("5");
  // Nothing has been loaded for board 5 yet, and a lookup that finds nothing gives a model with rs
  // false rather than no model.
  EXPECT_FALSE(service.getCacheBoardList()->rs);
  const auto model = service.getBoardList();
  ASSERT_EQ(model->boardList.size(), 1u);
  EXPECT_EQ(section(*model, 0).boardListArr.size(), 2u);
  // The load was stored under board id "5". A lookup without an id finds nothing, so the boards
  // under one board do not pass for the list of the whole site.
  EXPECT_TRUE(hv::HVCache::getCacheWidthDataType(6, std::string("5")));
  EXPECT_FALSE(hv::HVCache::getCacheWidthDataType(6, std::nullopt));
}

TEST_F(HVBoardListServiceTest, RowShapesByCategoryType) {
  struct Case {
    int type, boards;
    std::size_t rows;
  };
  // Type 2 puts two boards in a row and rounds up: 5 boards need 3 rows and 4 need 2. Type 1 gives
  // each board its own row, and type 3 gives no rows even with 4 boards.
  for (const auto& c : std::vector<Case>{{2, 5, 3}, {2, 4, 2}, {1, 3, 3}, {3, 4, 0}, {2, 0, 0}}) {
    const boost::json::array categories{category(c.type, c.boards)};
    const auto sections = hv::HVBoardListService::parseTopicListWithArr(categories);
    const auto& rows = std::get<HVBoardListCategoryModel>(sections.at(0)).boardListArr;
    EXPECT_EQ(rows.size(), c.rows) << c.type << "/" << c.boards;
    // back() on an empty list is undefined, and the case of type 2 without boards has no rows. For
    // 5 boards the right half of the last row is padding and must be flagged all the same.
    if (c.type == 2 && !rows.empty()) {
      EXPECT_TRUE(std::get<HVBoardListTwoTableItem>(rows.back()).rightItem.isLastRow);
      // A sole row would be first and last at once, so the check on the first row needs at least
      // two.
      if (rows.size() > 1) {
        EXPECT_FALSE(std::get<HVBoardListTwoTableItem>(rows.front()).leftItem.isLastRow);
      }
    }
  }
  const auto board = hv::parseJson(R"({"board_id": 1, "board_name": "x", "board_child": "1"})");
  // Missing keys do not all read alike: the redirect becomes "", the image becomes "(null)". The
  // text "1" in board_child counts as having sub-boards.
  const auto item = HVBoardListTableItem::fromDic(*board, false);
  EXPECT_EQ(item.forumRedirect, "");
  EXPECT_EQ(item.Icon, "(null)");
  EXPECT_TRUE(item.hasSubBoard);
}

TEST_F(HVBoardListServiceTest, FollowedAndRecommendedBoards) {
  hvtest::logInDemoMember(site(), 2);
  const auto model = hv::HVBoardListSplitService(std::nullopt, "attention").getBoardList();
  ASSERT_EQ(model->boardList.size(), 2u);
  // The followed section comes first and the recommended one second. Both are the same type, told
  // apart by isMyAttention.
  const auto& followed = std::get<HVBoardListSplitAttentionItem>(model->boardList[0]);
  EXPECT_TRUE(followed.isMyAttention);
  ASSERT_EQ(followed.boardListArr.size(), 2u);
  EXPECT_TRUE(followed.boardListArr[0].isFocus);
  EXPECT_TRUE(followed.boardListArr[1].isLastRow);
  const auto& recommended = std::get<HVBoardListSplitAttentionItem>(model->boardList[1]);
  EXPECT_FALSE(recommended.isMyAttention);
  // On the recommended section this flag tells whether a followed section exists as well. Member 5
  // follows no board, so that list has the recommended section alone and the flag is false.
  EXPECT_TRUE(recommended.hasMyAttention);
  EXPECT_EQ(recommended.boardListArr.at(0).boardTitle, "茶馆");

  hvtest::logInDemoMember(site(), 5);
  const auto newcomer = hv::HVBoardListSplitService(std::nullopt, "attention").getBoardList();
  ASSERT_EQ(newcomer->boardList.size(), 1u);
  EXPECT_FALSE(std::get<HVBoardListSplitAttentionItem>(newcomer->boardList[0]).hasMyAttention);

  // Without a kind the split service returns the ordinary categories, but the section that
  // HVBoardListService pairs into two rows has three here.
  const auto plain = hv::HVBoardListSplitService(std::nullopt, std::nullopt).getBoardList();
  ASSERT_EQ(plain->boardList.size(), 3u);
  EXPECT_EQ(std::get<HVBoardListCategoryModel>(plain->boardList[1]).boardListArr.size(), 3u);  // one a row
}

}  // namespace
