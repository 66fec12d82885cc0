// The draft table: what a save keeps and replaces, whose drafts a list shows, and the flags of new drafts.
#include <gtest/gtest.h>

#include "composer/HVDraftDBHelper.h"
#include "composer/HVPublishDraft.h"
#include "core/HVBaseDBHelper.h"
#include "support/SiteMember.h"
#include "support/SiteTest.h"

namespace hvtest {
namespace {

using hv::HVDraftDBHelper;
using hv::HVPublishDraftModel;

// Checks the draft table through HVDraftDBHelper and the HVPublishDraft calls that use it. A
// draft's act sorts it into the topic or the reply list, the logged-in member decides whose rows
// are seen, and a sending mark shields a reply from other writes. Drafts either are saved directly
// or go through storeSending and then settleDraft, as a send does. The two builders give unsaved
// drafts without an id, so saving a topic draft from them adds a row.
HVPublishDraftModel topicDraft(std::string title) {
  HVPublishDraftModel d;
  d.act = "new";
  d.title = std::move(title);
  d.content = "正文";
  d.boardId = "2";
  d.sendType = 373;
  d.isShowTopicTitle = true;
  d.isQuote = "0";
  return d;
}

// The title is left unset on purpose: the first test relies on it to see that a missing title is
// read back as missing and not as empty text.
HVPublishDraftModel replyDraft(std::string tid, std::string content) {
  HVPublishDraftModel d;
  d.act = "reply";
  d.tid = std::move(tid);
  d.content = std::move(content);
  return d;
}

class HVDraftDBHelperTest : public SiteTest {
 protected:
  // Drafts belong to the logged-in member, so a login has to come before any save. Tests that need
  // a second member log in as 4 later.
  void SetUp() override {
    SiteTest::SetUp();
    logInDemoMember(site(), 2);
  }
};

TEST_F(HVDraftDBHelperTest, HostileTextsComeBackAsSavedAndAMissingTitleStaysMissing) {
  // These texts would break a statement built by pasting them in, or be cut on the way. The
  // explicit length 3 keeps the zero byte and the b after it; without it the string would end at
  // "a".
  const std::vector<std::string> texts{"it's", "'); DROP TABLE hvDraft_box_list; --", std::string("a\0b", 3),
                                      std::string(100 * 1024, 'x'), "0 or 1=1"};
  for (const auto& text : texts) {
    auto d = topicDraft(text);
    d.content = text;
    d.aid = "file:///a.jpg,file:///b.jpg,";
    ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(d));
    // The list is newest first, so the front is the draft just saved, whatever earlier passes
    // left.
    const auto back = HVDraftDBHelper::getDraftBoxList().front();
    EXPECT_EQ(back.title, text);
    EXPECT_EQ(back.content, text);
    EXPECT_EQ(back.aid, d.aid);
    EXPECT_EQ(back.sendType, 373);
    EXPECT_TRUE(back.isShowTopicTitle);
  }
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(replyDraft("0 or 1=1", "回复")));
  const auto reply = HVDraftDBHelper::getDraftBoxListWithActTypeReply();
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_FALSE(reply.front().title) << "NULL, not empty text";
  EXPECT_EQ(HVDraftDBHelper::getDraftBoxList().size(), 5u) << "reply drafts are not topic drafts";
}

TEST_F(HVDraftDBHelperTest, AReSaveReplacesItsRowAndAReplyDraftReplacesTheTopicsLast) {
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(topicDraft("第一")));
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(topicDraft("第二")));
  auto list = HVDraftDBHelper::getDraftBoxList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().title, "第二") << "newest first";
  // The back of the list is the older draft, and the copy carries its draftId, which makes the
  // next save a replacement and not an addition.
  auto reopened = list.back();
  reopened.title = "第一改";
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(reopened));
  list = HVDraftDBHelper::getDraftBoxList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().title, "第一改");
  // A re-save puts in a new row with a higher id, which is what moves the draft to the front. An
  // id held from before the save no longer names a row.
  EXPECT_GT(list.front().draftId, reopened.draftId);

  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(replyDraft("7", "旧的")));
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(replyDraft("7", "新的")));
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(replyDraft("8", "别的")));
  EXPECT_EQ(hv::HVPublishDraft::getDraftInforWithTopicId("7")->content, "新的");
  // Three saves over two topics leave two rows, since the second save for topic 7 took the place
  // of the first.
  EXPECT_EQ(HVDraftDBHelper::getDraftBoxListWithActTypeReply().size(), 2u);
  EXPECT_FALSE(hv::HVPublishDraft::getDraftInforWithTopicId("9"));
  EXPECT_FALSE(hv::HVPublishDraft::getDraftInforWithTopicId(""));
}

TEST_F(HVDraftDBHelperTest, AFailedSaveKeepsTheDraftItWouldHaveReplaced) {
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(topicDraft("留着")));
  auto kept = HVDraftDBHelper::getDraftBoxList().front();
  // A trigger refusing every insert stands for a full disk.
  hv::HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([](hv::HVDatabase& db) {
    // ABORT undoes the failing insert but not earlier statements of the same transaction. The old
    // row therefore survives only if it is removed after the insert, or if its removal is rolled
    // back.
    db.executeUpdate("CREATE TRIGGER refuse BEFORE INSERT ON hvDraft_box_list BEGIN SELECT RAISE(ABORT, 'full'); END");
  });
  auto changed = kept;
  changed.title = "丢了";
  EXPECT_FALSE(HVDraftDBHelper::saveDraftBoxWith(changed));
  const auto list = HVDraftDBHelper::getDraftBoxList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front().title, "留着");
}

TEST_F(HVDraftDBHelperTest, EachMemberSeesOnlyTheirOwnDrafts) {
  hv::HVPublishDraft::saveReplyDraft("7", "二号的回复");
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(topicDraft("二号的帖子")));
  logInDemoMember(site(), 4);
  EXPECT_FALSE(hv::HVPublishDraft::getDraftInforWithTopicId("7"));
  EXPECT_TRUE(hv::HVPublishDraft::getDraftList().empty());
  EXPECT_TRUE(hv::HVPublishDraft::getNewDraftList().empty());
  hv::HVPublishDraft::saveReplyDraft("7", "四号的回复");
  hv::HVPublishDraft::saveReplyDraft("", "");  // an empty text of no topic removes nothing
  logInDemoMember(site(), 2);
  EXPECT_EQ(hv::HVPublishDraft::getDraftInforWithTopicId("7")->content, "二号的回复");
  // Saving an empty text removes the draft of that topic, but for the current member alone: member
  // 4's draft for the same topic 7 is still there below.
  hv::HVPublishDraft::saveReplyDraft("7", "");
  EXPECT_FALSE(hv::HVPublishDraft::getDraftInforWithTopicId("7"));
  logInDemoMember(site(), 4);
  EXPECT_EQ(hv::HVPublishDraft::getDraftInforWithTopicId("7")->content, "四号的回复");
}

// The input holds one draft's photos or clip: saving its text over several failed replies keeps every other's.
TEST_F(HVDraftDBHelperTest, ReplyTextSavedOverSeveralDraftsKeepsEachOnesPhotosAndClip) {
  auto photos = replyDraft("7", "带图的");
  photos.aid = "file:///a.jpg,";
  auto clip = replyDraft("7", "带声音的");
  clip.mp3File = "/tmp/clip.mp3";
  // Failed replies each keep a draft of their own, as their sends stored them.
  for (const auto& draft : {photos, clip, replyDraft("7", "只有字")}) {
    // storeSending adds a row per send, where a plain save would replace the topic's last reply
    // draft. That is how three drafts of topic 7 come to exist side by side.
    const auto id = HVDraftDBHelper::storeSending(draft);
    ASSERT_TRUE(id && HVDraftDBHelper::settleDraft(*id, false));
  }
  const auto held = hv::HVPublishDraft::getReplyDraftsWithTopicId("7");
  EXPECT_EQ(held.size(), 2u) << "the text-only draft and the newest with a clip";
  // `held` names the drafts this save may replace. The photo draft is not among them, so it has to
  // stay, while the clip is passed on to the new row.
  hv::HVPublishDraft::saveReplyDraft("7", "改过的话", {}, clip.mp3File, held);
  int photosKept = 0;
  int clipsKept = 0;
  for (const auto& draft : HVDraftDBHelper::getDraftBoxListWithActTypeReply()) {
    // Each comparison adds 0 or 1, so a total of exactly one rules out both a lost attachment and
    // a doubled one.
    photosKept += draft.aid == photos.aid;
    clipsKept += draft.mp3File == clip.mp3File;
  }
  EXPECT_EQ(photosKept, 1);
  EXPECT_EQ(clipsKept, 1);
  EXPECT_EQ(hv::HVPublishDraft::getReplyDraftsWithTopicId("7").back().content, "改过的话");
}

TEST_F(HVDraftDBHelperTest, NewFlagsClearOnceAndOnlyTopicDraftsAreNew) {
  EXPECT_FALSE(HVDraftDBHelper::updateDraftListNewdraftType()) << "no table yet, and none is made";
  EXPECT_TRUE(HVDraftDBHelper::getNewDraftBoxList().empty());
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(topicDraft("一")));
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(topicDraft("二")));
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(replyDraft("7", "回复")));
  EXPECT_EQ(HVDraftDBHelper::getNewDraftBoxList().size(), 2u);
  EXPECT_TRUE(HVDraftDBHelper::updateDraftListNewdraftType());
  EXPECT_TRUE(HVDraftDBHelper::getNewDraftBoxList().empty());
  // Clearing the flags takes the drafts off the new list but leaves their rows in the table.
  EXPECT_EQ(HVDraftDBHelper::getDraftBoxList().size(), 2u);
}

// A reply draft on its way is left by every write but its own send's; one an ended run left on its way is a plain
// draft again.
TEST_F(HVDraftDBHelperTest, ADraftOnItsWayIsLeftByOtherWritesAndOneAnEndedRunLeftIsPlain) {
  const auto onItsWay = HVDraftDBHelper::storeSending(replyDraft("7", "路上"));
  ASSERT_TRUE(onItsWay);
  // This save, the delete and the empty save below would each replace or remove a plain draft of
  // topic 7. The sending row has to outlast all three.
  ASSERT_TRUE(HVDraftDBHelper::saveDraftBoxWith(replyDraft("7", "留下的")));
  HVDraftDBHelper::deleteDraftWithTopicID("7");
  hv::HVPublishDraft::saveReplyDraft("7", "");
  hv::HVPublishDraft::saveReplyDraft("7", "又写的");
  const auto replies = HVDraftDBHelper::getDraftBoxListWithActTypeReply();
  // What is left is the sending row and "又写的". The sending row was stored first, so it comes last
  // in the newest-first list.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies.back().draftId, *onItsWay);
  EXPECT_TRUE(replies.back().sending);
  EXPECT_EQ(hv::HVPublishDraft::getDraftInforWithTopicId("7")->content, "又写的") << "the page never takes it up";

  // A topic on its way is listed as sending until it is settled.
  const auto topic = HVDraftDBHelper::storeSending(topicDraft("发送中"));
  ASSERT_TRUE(topic);
  EXPECT_TRUE(HVDraftDBHelper::getDraftBoxList().front().sending);
  ASSERT_TRUE(HVDraftDBHelper::settleDraft(*topic, true));
  EXPECT_FALSE(HVDraftDBHelper::getDraftBoxList().front().sending);
  // Settled with true, the topic also counts as a new draft, which the pages can flag.
  EXPECT_EQ(HVDraftDBHelper::getNewDraftBoxList().size(), 1u);

  hv::HVBaseDBHelper::helperGetDatabaseQueue()->inDatabase([&](hv::HVDatabase& db) {
    // Puts another run's mark in place of this run's. Such a mark reads as not sending, so the
    // delete below can now take the row along with the plain draft.
    db.executeUpdate("UPDATE hvDraft_box_list SET extend4 = 'sending 1-2' WHERE draftId = ?", {*onItsWay});
  });
  EXPECT_FALSE(HVDraftDBHelper::getDraftBoxListWithActTypeReply().back().sending);
  HVDraftDBHelper::deleteDraftWithTopicID("7");
  EXPECT_TRUE(HVDraftDBHelper::getDraftBoxListWithActTypeReply().empty());
}

}  // namespace
}  // namespace hvtest
