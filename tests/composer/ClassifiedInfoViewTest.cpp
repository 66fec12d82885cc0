// The classified form against the local site: its entries by field type, the checks and their alerts, the
// choice popups, the date panel, picture uploads, a failed load that blocks sending, and the values a post carries.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QPointer>
#include <boost/json.hpp>

#include "composer/ComposerRegistration.h"
#include "composer/ComposerScreenTest.h"
#include "composer/HVSendTopicHelper.h"
#include "composer/classified/ClassifiedInfoView.h"
#include "composer/publish/NewPublishViewController.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/DatePicker.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "platform/testing/Testing.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;
using hv::ClassifiedInfoView;
using hv::FRUIs_ClassifiedTopicPublisherView;
using hv::NewPublishViewController;

// Opens the publish screen through the app's own navigation and hands tests the form inside it.
// Entries are found by field name, so most checks don't depend on the order in which the site
// lists the fields.
class ClassifiedInfoViewTest : public ComposerMemberTest {
 protected:
  // A classified topic of kind 3 (a field of every type) on board 2.
  NewPublishViewController* openForm(const std::string& kind = "3") {
    hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), kind, 375);
    settle();
    auto* screen = dynamic_cast<NewPublishViewController*>(nav_->topViewController());
    // Waits just for Loading to end, so a Failed form comes back as well as a Loaded one, and a
    // test that needs a certain state asserts it. The cast gives nullptr when another screen is on
    // top, which the tests catch with ASSERT_NE.
    if (screen) pumpUntil([screen] { return form(*screen)->state() != ClassifiedInfoView::State::Loading; });
    return screen;
  }
  static ClassifiedInfoView* form(NewPublishViewController& screen) {
    return screen.contentView()->classifiedInfoView();
  }
  static FRUIs_ClassifiedTopicPublisherView* entry(NewPublishViewController& screen, const std::string& name) {
    for (auto* e : form(screen)->entries())
      if (e->cellItem().classifiedName == name) return e;
    // A name the form lacks gives nullptr. The callers use the result directly, so they must ask
    // for fields that the opened kind has.
    return nullptr;
  }
  // Fills every required field and every checked one with a value that passes.
  static void fillValid(NewPublishViewController& screen) {
    entry(screen, "job")->titleTextField()->setText("工程师");
    entry(screen, "salary")->titleTextField()->setText("8000");
    // Mobile and e-mail are optional, and an empty one passes its format check. Emptying them also
    // wipes what an earlier case typed, while the salary of 8000 above lies within the allowed
    // 1000 to 50000.
    entry(screen, "mobile")->titleTextField()->setText("");
    entry(screen, "email")->titleTextField()->setText("");
  }
};

TEST_F(ClassifiedInfoViewTest, EveryFieldTypeGetsItsEntryInFieldOrderUnderTheTitle) {
  auto* screen = openForm();
  ASSERT_NE(screen, nullptr);
  auto* info = form(*screen);
  ASSERT_EQ(info->state(), ClassifiedInfoView::State::Loaded);
  const auto entries = info->entries();
  ASSERT_EQ(entries.size(), 10u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Tags count up from kEntryTag by index and rows stack 60 apart: the entry at index 3 sits at
    // y 180, and ten entries give the form height of 600 checked below.
    EXPECT_EQ(entries[i]->tag(), ClassifiedInfoView::kEntryTag + static_cast<int>(i));
    EXPECT_EQ(entries[i]->y(), 60.0 * static_cast<double>(i));
  }
  EXPECT_EQ(info->h(), 600);
  // The form sits between the title row and the content area, and the bottom bar follows the
  // content view with a gap of 8. A change in the form's height therefore has to move what lies
  // under it.
  EXPECT_EQ(info->y(), screen->contentView()->titleRow()->bottom());
  EXPECT_EQ(screen->contentView()->contentArea()->y(), info->bottom());
  EXPECT_EQ(screen->bottomView()->y(), screen->contentView()->bottom() + 8);

  auto* job = entry(*screen, "job");
  EXPECT_EQ(job->value(), "工程师") << "a text entry starts with its default";
  EXPECT_EQ(job->titleTextField()->placeholder(), hv::HVLocalizedString("sendTopic_necessity"));
  // The default text is cleared first so that the limit counts from zero. Twelve of these
  // characters take 36 bytes in UTF-8 and still fit, so the limit counts characters, not bytes.
  job->titleTextField()->setText("");
  ASSERT_TRUE(kit::typeText(job->titleTextField(), "一二三四五六七八九十一二"));
  EXPECT_FALSE(kit::typeText(job->titleTextField(), "三")) << "the 13th character of a 12-long field is refused";
  // Leaving the field ends the edit: the text field hides and the label takes over showing the
  // text.
  job->titleTextField()->resignFirstResponder();
  EXPECT_TRUE(job->titleTextField()->isHidden());
  EXPECT_EQ(job->titleTextFieldLabel()->text(), "一二三四五六七八九十一二");

  // A choice field with choices offers its button. One without any hides the button and explains
  // itself through the text field's placeholder.
  EXPECT_FALSE(entry(*screen, "welfare")->choicesButton()->isHidden());
  auto* note = entry(*screen, "note");
  EXPECT_TRUE(note->choicesButton()->isHidden()) << "a choice field without choices";
  EXPECT_EQ(note->titleTextField()->placeholder(), hv::HVLocalizedString("sendTopic_no_options"));
  auto* photo = entry(*screen, "photo");
  EXPECT_TRUE(photo->titleTextField()->isHidden());
  EXPECT_FALSE(photo->uploadHeadView()->isHidden());

  // Each entry is put into editing before its keyboard type is read, the state in which the type
  // matters to the user.
  kit::tap(entry(*screen, "salary")->beginButton());
  EXPECT_EQ(entry(*screen, "salary")->titleTextField()->keyboardType(), ui::KeyboardType::NumberPad);
  kit::tap(entry(*screen, "mobile")->beginButton());
  EXPECT_EQ(entry(*screen, "mobile")->titleTextField()->keyboardType(), ui::KeyboardType::NumberPad)
      << "the number pad wins over the phone pad";
  entry(*screen, "email")->doBeginEditTitle();  // below the screen's end
  EXPECT_EQ(entry(*screen, "email")->titleTextField()->keyboardType(), ui::KeyboardType::EmailAddress);
}

// Walks one open form through the rule groups: required fields, the number range, then the mobile
// and e-mail formats. A broken form must give one alert and false, a good one true and no alert.
TEST_F(ClassifiedInfoViewTest, TheCheckAlertsTheFirstBrokenRuleGroupOnly) {
  auto* screen = openForm();
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;  // name, text
    std::string alert;                                        // "" passes
  };
  // The first case leaves job and salary empty and also has a wrong mobile, yet the alert names
  // only the empty fields, with two spaces around each name. The lower bound counts as inside the
  // range: 999 fails and 1000 passes. Text that is no number gets the same alert as a number out
  // of range.
  const Case cases[] = {
      {"two required fields empty, and a range broken",
       {{"job", ""}, {"salary", ""}, {"mobile", "123"}},
       hv::HVLocalizedString("sendTopic_necessity_content") + "  职位  月薪  "},
      {"below the range", {{"salary", "999"}}, hv::HVLocalizedFormat("sendTopic_advised_data_range", {"1000", "50000"})},
      {"above the range", {{"salary", "50001"}}, hv::HVLocalizedFormat("sendTopic_advised_data_range", {"1000", "50000"})},
      {"not a number", {{"salary", "abc"}}, hv::HVLocalizedFormat("sendTopic_advised_data_range", {"1000", "50000"})},
      {"the bounds themselves", {{"salary", "1000"}, {"mobile", "13800138000"}}, ""},
      {"a wrong mobile", {{"mobile", "1380013"}}, hv::HVLocalizedString("sendTopic_phone_number_err")},
      {"a wrong e-mail", {{"email", "a@"}}, hv::HVLocalizedString("sendTopic_email_address_err")},
      {"mobile and e-mail right", {{"mobile", "13800138000"}, {"email", "a@b.cn"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A sink made anew for each case keeps the count of 1 below free of alerts from earlier cases.
    ui::testing::AlertSink sink;
    // All cases share one screen, so the valid values are laid down again first; the case's own
    // values then go on top and are the only thing that can break a rule.
    fillValid(*screen);
    for (const auto& [name, text] : c.values) entry(*screen, name)->titleTextField()->setText(text);
    EXPECT_EQ(form(*screen)->checkIsOk(), c.alert.empty());
    if (c.alert.empty()) {
      EXPECT_TRUE(sink.alerts().empty());
      continue;
    }
    ASSERT_EQ(sink.alerts().size(), 1u);
    EXPECT_EQ(sink.alerts()[0].message, c.alert);
    EXPECT_EQ(sink.alerts()[0].buttons, std::vector<std::string>{hv::HVLocalizedString("HV_AlertSureButtonTitle")});
    // Presses the single button so that no alert stays open into the next case.
    sink.answer(0);
  }
}

TEST_F(ClassifiedInfoViewTest, PopupsHoldTheChosenValuesUnseenAndKeepTheirChecks) {
  auto* screen = openForm();
  ASSERT_NE(screen, nullptr);
  auto* welfare = entry(*screen, "welfare");
  kit::tap(welfare->choicesButton());
  // Moves the test clock so the popup's opening has run before its layout is read.
  kit::advanceTime(0.5);
  auto* popup = form(*screen)->popupOf(*welfare);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->superview(), screen->view());
  EXPECT_EQ(popup->tag(), welfare->tag() + ClassifiedInfoView::kPopupTagOffset);
  // Two choices share a row, so five need three rows: 3 * 40 plus a margin of 10 gives 130. Index
  // 1 starts at half the width, and index 2 begins the second row at 40.
  EXPECT_EQ(popup->h(), 130) << "five choices: three rows and the top margin";
  auto choices = popup->choiceViews();
  ASSERT_EQ(choices.size(), 5u);
  EXPECT_EQ(choices[1]->x(), popup->w() / 2);
  EXPECT_EQ(choices[2]->y(), 40);
  // Index 0 carries id 1 and index 2 carries id 3. Index 1 is tapped twice and drops out again, so
  // the entry's value becomes the ids "1,3" while its label shows the matching names.
  kit::tap(choices[0]->tapButton());
  kit::tap(choices[2]->tapButton());
  kit::tap(choices[1]->tapButton());
  kit::tap(choices[1]->tapButton());  // unchecked again
  kit::tap(popup->closeButton());
  kit::advanceTime(0.5);
  EXPECT_EQ(welfare->value(), "1,3");
  EXPECT_EQ(welfare->titleTextFieldLabel()->text(), "五险,年假");
  // Closing fades the popup out but keeps the object. That is why the next tap brings back the
  // same pointer with its checks, and why the lines below can go on using it.
  EXPECT_EQ(popup->alpha(), 0);

  kit::tap(welfare->choicesButton());
  kit::advanceTime(0.5);
  EXPECT_EQ(form(*screen)->popupOf(*welfare), popup) << "the same popup comes back";
  EXPECT_TRUE(popup->choiceViews()[2]->isSelected());
  // Taps the two checked choices again; with none left the value must be empty, with no comma left
  // behind.
  for (int i : {0, 2}) kit::tap(popup->choiceViews()[static_cast<std::size_t>(i)]->tapButton());
  kit::tap(popup->closeButton());
  kit::advanceTime(0.5);
  EXPECT_EQ(welfare->value(), "");

  auto* degree = entry(*screen, "degree");
  kit::tap(degree->choicesButton());
  kit::advanceTime(0.5);
  auto* single = form(*screen)->popupOf(*degree);
  ASSERT_NE(single, nullptr);
  kit::tap(single->choiceViews()[0]->tapButton());
  kit::advanceTime(0.5);
  EXPECT_EQ(degree->value(), "1") << "one tap chooses and closes";
  EXPECT_EQ(single->alpha(), 0);
  kit::tap(degree->choicesButton());
  kit::advanceTime(0.5);
  kit::tap(single->choiceViews()[1]->tapButton());
  // Read without moving the clock: the choice is written by the tap itself and does not wait for
  // the popup to fade.
  EXPECT_EQ(degree->value(), "2");
  EXPECT_EQ(degree->titleTextFieldLabel()->text(), "硕士");

  // The popup hangs on the screen's view, not on the form, so removing the form has to take it
  // along. QPointer turns null when its object is destroyed, which makes this visible without
  // touching a dead pointer.
  QPointer<hv::MultipleChoiceView> kept(popup);
  screen->contentView()->didSelectorBoardId("2", "闲聊区", std::nullopt);  // a kind without form
  // Gives a deletion left to the event loop its turn before the pointer is checked.
  kit::pumpEvents();
  EXPECT_EQ(form(*screen), nullptr);
  EXPECT_TRUE(kept.isNull()) << "popups go with their form";
  EXPECT_EQ(screen->contentView()->contentArea()->y(), screen->contentView()->titleRow()->bottom());
}

TEST_F(ClassifiedInfoViewTest, TheDatePanelWritesEveryChangeAndClosesByDoneOrASecondTap) {
  auto* screen = openForm();
  ASSERT_NE(screen, nullptr);
  auto* start = entry(*screen, "start");
  kit::tap(start->beginButton());
  auto* panel = form(*screen)->datePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tag(), ClassifiedInfoView::kDatePanelTag);
  EXPECT_EQ(panel->superview(), screen->view());
  EXPECT_EQ(start->value(), "") << "opening writes nothing";
  auto* picker = form(*screen)->datePicker();
  picker->setDate(QDate(2027, 1, 31));
  // A month after 31 January 2027 would be 31 February. 2027 is no leap year, so the date falls to
  // the 28th, and the day step that follows counts from there to the 27th.
  kit::tap(picker->afterButton(ui::DatePicker::Month));
  EXPECT_EQ(start->value(), "2027-02-28") << "a day past a shorter month's end falls to its last";
  kit::tap(picker->beforeButton(ui::DatePicker::Day));
  EXPECT_EQ(start->value(), "2027-02-27");
  // Done closes the panel and leaves the value at the picker's last change. The old panel pointer
  // is not used after this; the form is asked again and answers nullptr.
  kit::tap(form(*screen)->doneButton());
  settle();
  EXPECT_EQ(form(*screen)->datePanel(), nullptr);
  EXPECT_EQ(start->value(), "2027-02-27");

  kit::tap(start->beginButton());
  ASSERT_NE(form(*screen)->datePanel(), nullptr);
  kit::tap(start->beginButton());
  settle();
  EXPECT_EQ(form(*screen)->datePanel(), nullptr) << "a second tap closes it";
}

TEST_F(ClassifiedInfoViewTest, APictureUploadsAtOnceAndAFailedOneRestoresTheHeldPicture) {
  auto* screen = openForm();
  ASSERT_NE(screen, nullptr);
  auto* photo = entry(*screen, "photo");
  photo->takingPhotoCompleteWithImage(ui::Image(kit::drawPhoto(5, {640, 480})), nullptr, std::nullopt);
  // Checked before any pumping, so the upload must have begun inside the call above.
  EXPECT_TRUE(photo->isUploading());
  ASSERT_TRUE(pumpUntil([photo] { return !photo->isUploading(); }, std::chrono::seconds(30)));
  const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  ASSERT_EQ(uploads.size(), 1u);
  const auto address = forumsite::queryParams(uploads[0].query);
  EXPECT_EQ(sentField(address, "sortId"), "3");
  EXPECT_EQ(sentField(address, "type"), "image");
  EXPECT_FALSE(photo->value().empty());
  const auto held = photo->value();
  // The 640 wide picture is scaled down to 320, while the 200 wide one below keeps its size. The
  // widths then serve to tell which of the two pictures is on show.
  EXPECT_EQ(photo->headImageView()->image().size().width, 320) << "a wide picture goes at 320";

  forumsite::Injection drop;
  drop.dropConnection = true;
  // Drops the connection for one request only, the upload that follows.
  drop.times = 1;
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", drop);
  ui::testing::AlertSink sink;
  photo->takingPhotoCompleteWithImage(ui::Image(kit::drawPhoto(6, {200, 200})), nullptr, std::nullopt);
  // The new picture shows at once, while its upload still runs. When that fails, value and picture
  // must both go back, or the form would show one picture and send another.
  EXPECT_EQ(photo->headImageView()->image().size().width, 200);
  ASSERT_TRUE(pumpUntil([photo] { return !photo->isUploading(); }, std::chrono::seconds(30)));
  EXPECT_EQ(photo->value(), held);
  EXPECT_EQ(photo->headImageView()->image().size().width, 320) << "the picture the value holds";
  ASSERT_FALSE(sink.toasts().empty());
  EXPECT_EQ(sink.toasts().back().first, hv::HVLocalizedString("sendTopic_form_image_fail"));
}

TEST_F(ClassifiedInfoViewTest, AFailedLoadBlocksSendingUntilARetryBringsTheFields) {
  forumsite::Injection down;
  down.body = "<html>busy</html>";  // no JSON at all
  // Set before the form opens, because the form asks for its fields while opening.
  site().inject("URL_SUFFIX_HOLVAN_SENDPOST_LIST", down);
  auto* screen = openForm();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(form(*screen)->state(), ClassifiedInfoView::State::Failed);
  ASSERT_NE(form(*screen)->retryButton(), nullptr);
  // A failed form is 60 high, as much as one entry, and holds the retry button.
  EXPECT_EQ(form(*screen)->h(), 60);
  // Title and text are filled in so that the unloaded form is the only reason left for refusing to
  // send.
  kit::tap(screen->contentView()->titleButton());
  kit::typeText(screen->contentView()->titleField(), "招聘");
  kit::tap(screen->contentView()->contentButton());
  kit::typeText(screen->contentView()->contentText(), "欢迎投递");
  kit::tap(screen->sendButton());
  ASSERT_FALSE(alerts_->alerts().empty());
  EXPECT_EQ(alerts_->alerts().back().message, hv::HVLocalizedString("sendTopic_form_load_fail"));
  alerts_->answer(0);
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").empty());

  // The broken reply has to go before the retry is tapped, or the second load could meet it again.
  site().clearInjections();
  kit::tap(form(*screen)->retryButton());
  ASSERT_TRUE(pumpUntil([screen] { return form(*screen)->state() == ClassifiedInfoView::State::Loaded; }));
  ASSERT_EQ(form(*screen)->entries().size(), 10u);
  fillValid(*screen);
  // Writes the choice and the date straight into the entries; the popup and the date panel have
  // tests of their own.
  entry(*screen, "welfare")->setChosen("1,3", "五险,年假");
  entry(*screen, "start")->setPickedDate("2027-03-01");
  kit::tap(screen->sendButton());
  ASSERT_TRUE(pumpUntil([this] { return !site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").empty(); },
                        std::chrono::seconds(30)));
  // The request reaching the site and the screen closing are two separate moments, so each is
  // waited for. From here on the screen pointer is only compared, not followed, since the screen
  // may be gone once it has left the stack.
  ASSERT_TRUE(pumpUntil([this, screen] { return nav_->topViewController() != screen; },
                        std::chrono::seconds(30)))
      << "a classified topic closes once it went";
  const auto sent = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").back();
  // The post is encoded twice: the json field is percent-encoded JSON, and typeOption inside it is
  // a string that again holds percent-encoded JSON. Each layer is unescaped and then parsed.
  const auto post = boost::json::parse(unescape(sentField(sent, "json"))).at("body").at("json").as_object();
  EXPECT_EQ(post.at("sortId").as_string(), "3");
  const auto values = boost::json::parse(unescape(std::string(post.at("typeOption").as_string()))).as_object();
  EXPECT_EQ(values.at("job").as_string(), "工程师");
  EXPECT_EQ(values.at("salary").as_string(), "8000");
  EXPECT_EQ(values.at("welfare").as_string(), "1,3");
  EXPECT_EQ(values.at("start").as_string(), "2027-03-01");
  EXPECT_EQ(values.at("degree").as_string(), "") << "an untouched field goes empty";
  // The highest topic id is the topic just sent, and is_main = 1 picks its opening post.
  const auto stored = site().db().query("SELECT t.sort_id, p.content FROM topics t JOIN posts p ON p.topic_id = t.id "
                                        "AND p.is_main = 1 ORDER BY t.id DESC LIMIT 1");
  EXPECT_EQ(stored.front().at("sort_id").as_string(), "3");
  EXPECT_NE(std::string(stored.front().at("content").as_string()).find("月薪：8000"), std::string::npos)
      << "the values head the post";
}

TEST_F(ClassifiedInfoViewTest, AKindWithoutFieldsShowsNothingAndLetsTheTopicGo) {
  auto* screen = openForm("2");
  ASSERT_NE(screen, nullptr);
  // A kind without fields counts as Loaded, not Failed, so nothing blocks sending. It takes no
  // height and gives std::nullopt for its data instead of an empty set of values.
  EXPECT_EQ(form(*screen)->state(), ClassifiedInfoView::State::Loaded);
  EXPECT_EQ(form(*screen)->h(), 0);
  EXPECT_TRUE(form(*screen)->checkIsOk());
  EXPECT_EQ(form(*screen)->getClassifiedDictonaryData(), std::nullopt);
}

}  // namespace
}  // namespace hvtest
