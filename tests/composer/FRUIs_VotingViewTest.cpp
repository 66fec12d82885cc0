// The poll editor: rows added and deleted, the choices field held to the options, and what a send takes.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "composer/publish/FRUIs_VotingView.h"
#include "composer/publish/PublishContentView.h"
#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/testing/AlertSink.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

namespace kit = ui::testing;
using hv::FRUIs_VotingView;

// Works on a bare editor, or on a content view holding one, without a site or a publish screen.
class FRUIs_VotingViewTest : public hvtest::PlatformTest {
 protected:
  static std::vector<std::string> options(const hv::HVPollInput& poll) {
    std::vector<std::string> names;
    // The poll travels as a JSON array of objects, each with its option text under itemName; the
    // order of the array is the order of the options.
    const auto parsed = boost::json::parse(poll.pollJson);
    for (const auto& item : parsed.as_array()) names.emplace_back(item.at("itemName").as_string());
    return names;
  }
  static void type(ui::TextField* field, const std::string& text) {
    ASSERT_TRUE(kit::typeText(field, text));
    // Leaving the field ends the edit as a user would, so what the editor does at that point has
    // run before a test reads the result.
    field->resignFirstResponder();
  }
  ui::testing::AlertSink alerts_;
};

TEST_F(FRUIs_VotingViewTest, ADeletedRowClosesItsGapAndTheRowsAfterItTakeItsNumber) {
  FRUIs_VotingView editor({0, 0, 300, 220});
  // Two options are built in, so the rows added here are options 3 and 4. They start at y 100 and
  // each adds 30 to the base height: 220 + 2 * 30 = 280.
  for (int i = 0; i < 2; ++i) kit::tap(editor.AddButton());
  ASSERT_EQ(editor.rows().size(), 2u);
  EXPECT_EQ(editor.rows()[0]->y(), 100);
  EXPECT_EQ(editor.h(), 280);
  kit::tap(editor.rows()[0]->deleteButton());
  ASSERT_EQ(alerts_.alerts().size(), 1u);
  EXPECT_EQ(alerts_.alerts()[0].message, hv::HVLocalizedString("sendTopic_sure_to_delete"));
  ASSERT_TRUE(alerts_.answer(0));  // cancel keeps it
  EXPECT_EQ(editor.rows().size(), 2u);
  kit::tap(editor.rows()[0]->deleteButton());
  ASSERT_TRUE(alerts_.answer(1));
  // Lets the removal and the closing of the gap run out before positions are read.
  kit::advanceTime(0.5);
  ASSERT_EQ(editor.rows().size(), 1u);
  EXPECT_EQ(editor.rows()[0]->y(), 100);
  // The row that was number 4 has moved up to y 100 and become 3; the count from num() covers
  // added rows only, not the two built-in options.
  EXPECT_EQ(editor.rows()[0]->numberLabel()->text(), "3");
  EXPECT_EQ(editor.h(), 250);
  EXPECT_EQ(editor.num(), 1);
}

TEST_F(FRUIs_VotingViewTest, TheNinthRowHidesTheAddControlAndADeletionShowsItAgain) {
  FRUIs_VotingView editor({0, 0, 300, 220});
  for (int i = 0; i < FRUIs_VotingView::kMaxRows; ++i) kit::tap(editor.AddButton());
  // Row eight sits at 100 + 7 * 30 = 310. The add control is still visible then; the next tap adds
  // no row and hides it.
  EXPECT_EQ(editor.rows().back()->y(), 310);
  EXPECT_FALSE(editor.AddButton()->isHidden());
  kit::tap(editor.AddButton());
  EXPECT_TRUE(editor.AddButton()->isHidden());
  EXPECT_EQ(editor.rows().size(), 8u);
  kit::tap(editor.rows().back()->deleteButton());
  ASSERT_TRUE(alerts_.answer(1));
  EXPECT_FALSE(editor.AddButton()->isHidden());
  // Seven rows are left. The height is read without moving the clock, so it has to follow the
  // answer at once.
  EXPECT_EQ(editor.h(), 220 + 7 * 30);
}

TEST_F(FRUIs_VotingViewTest, TheOutputTakesFilledOptionsInOrderAndHoldsTheChoicesToThem) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;  // typed into added rows; "-" types and erases
    const char* most;
    const char* days;
    std::vector<std::string> options;
    std::int64_t typeItem, expiration;
  };
  // An empty or zero number of choices becomes the number of filled options: 3 in the first case,
  // 2 in the last. In the second case four fields exist but one is blank, so three options go.
  // Days that are no number count as 0.
  const Case cases[] = {
      {"choices left empty: every option", {"丙"}, "", "", {"甲", "乙", "丙"}, 3, 0},
      {"an erased row is skipped, later rows still go", {"-", "丁"}, "2", "7", {"甲", "乙", "丁"}, 2, 7},
      {"choices of 0 count the options", {}, "0", "x", {"甲", "乙"}, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FRUIs_VotingView editor({0, 0, 300, 220});
    type(editor.textOne(), "甲");
    type(editor.textTwo(), "乙");
    for (const auto& text : c.rows) {
      kit::tap(editor.AddButton());
      auto* field = editor.rows().back()->textField();
      if (text == "-") {
        // Typing and erasing leaves a row that has been edited but is blank, which a row never
        // touched would not test.
        ASSERT_TRUE(kit::typeText(field, "x"));
        kit::pressBackspace(field);
        field->resignFirstResponder();
      } else {
        type(field, text);
      }
    }
    // An empty string in the table means the field is left untouched.
    if (*c.most) type(editor.pollItemNumTextField(), c.most);
    if (*c.days) type(editor.daysLimitTextField(), c.days);
    const auto poll = editor.pollOutput();
    EXPECT_EQ(options(poll), c.options);
    EXPECT_EQ(poll.typeItem, c.typeItem);
    EXPECT_EQ(poll.expiration, c.expiration);
  }
}

TEST_F(FRUIs_VotingViewTest, TooManyChoicesFallToTheOptionsShownAndDeletingLaterStillHoldsTheSend) {
  FRUIs_VotingView editor({0, 0, 300, 220});
  type(editor.pollItemNumTextField(), "5");
  // Both options are still blank here, so the limit counts the options on show, not the filled
  // ones: 5 falls to 2.
  EXPECT_EQ(editor.pollItemNumTextField()->text(), "2");
  kit::tap(editor.AddButton());
  type(editor.rows()[0]->textField(), "丙");
  type(editor.textOne(), "甲");
  type(editor.textTwo(), "乙");
  // Clears the 2 so the typed 3 stands alone; with three options on show it is accepted.
  editor.pollItemNumTextField()->setText("");
  type(editor.pollItemNumTextField(), "3");
  // Two options remain while the field still reads 3, so the limit has to be applied again when
  // the output is built.
  kit::tap(editor.rows()[0]->deleteButton());
  ASSERT_TRUE(alerts_.answer(1));
  EXPECT_EQ(editor.pollItemNumTextField()->text(), "3") << "the field keeps what was typed";
  EXPECT_EQ(editor.pollOutput().typeItem, 2) << "a ballot never gets more choices than options";
}

TEST_F(FRUIs_VotingViewTest, APollBodyFollowsTheEditorAndRefusesBlankOptionsForASecond) {
  hv::PublishContentView body({0, 0, 320, 100}, 376, false, nullptr, true, std::nullopt);
  auto* editor = body.votingView();
  ASSERT_NE(editor, nullptr);
  // The body ends 20 below the editor. An added row takes the editor from 220 to 250, and the body
  // must grow by the same 30.
  EXPECT_EQ(body.h(), body.contentArea()->bottom() + 220 + 20);
  kit::tap(editor->AddButton());
  EXPECT_EQ(body.h(), body.contentArea()->bottom() + 250 + 20);
  type(editor->textOne(), "甲");
  type(editor->textTwo(), "乙");
  EXPECT_EQ(body.h(), body.contentArea()->bottom() + 250 + 20) << "focus moving between fields leaves it";

  struct Case {
    const char* name;
    const char* one;
    const char* two;
    const char* toast;
    double seconds;
  };
  // No title is set in these cases, yet a blank option gets the vote toast, so options are checked
  // before the title. Text made of spaces counts as blank.
  const Case cases[] = {
      {"second option of spaces", "甲", "   ", "sendTopic_no_nul_vote", hv::PublishContentView::kCheckToastSeconds},
      {"first option of spaces", "  ", "乙", "sendTopic_no_nul_vote", hv::PublishContentView::kCheckToastSeconds},
      {"options filled, no title", "甲", "乙", "sendTopic_please_input_title", hv::PublishContentView::kCheckToastSeconds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::testing::AlertSink sink;
    // One editor serves all cases, so the former text is cleared before typing.
    editor->textOne()->setText("");
    editor->textTwo()->setText("");
    type(editor->textOne(), c.one);
    type(editor->textTwo(), c.two);
    // The body text is filled so that its absence cannot be the reason for the refusal.
    body.contentText()->setText("正文");
    EXPECT_FALSE(body.sendToNetWork());
    ASSERT_EQ(sink.toasts().size(), 1u);
    EXPECT_EQ(sink.toasts()[0].first, hv::HVLocalizedString(c.toast));
    EXPECT_EQ(sink.toasts()[0].second, c.seconds);
  }
}

TEST_F(FRUIs_VotingViewTest, AKeptPollComesBackWithItsRowsChoicesAndDays) {
  // Two choices, five days and three options. The first two options go back into the built-in
  // fields, so restoring adds just one row.
  const hv::HVPollInput kept{2, 5, R"([{"itemName":"甲"},{"itemName":"乙"},{"itemName":"丙"}])"};
  const auto text = kept.draftText();
  const auto back = hv::HVPollInput::fromDraftText(text);
  ASSERT_TRUE(back.has_value());
  FRUIs_VotingView editor({0, 0, 300, 220});
  editor.restore(*back);
  EXPECT_EQ(editor.rows().size(), 1u);
  const auto poll = editor.pollOutput();
  EXPECT_EQ(options(poll), (std::vector<std::string>{"甲", "乙", "丙"}));
  EXPECT_EQ(poll.typeItem, 2);
  EXPECT_EQ(poll.expiration, 5);
  // Draft text that can't be read gives std::nullopt instead of a half-filled poll: empty text, an
  // array, a typeItem held as a string, and an object cut off before its end.
  for (const char* broken : {"", "[]", R"({"typeItem":"2","expiration":5,"pollJson":"[]"})", "{\"typeItem\":1"})
    EXPECT_FALSE(hv::HVPollInput::fromDraftText(broken).has_value()) << broken;
}

}  // namespace
