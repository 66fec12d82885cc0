// The composer's send against the local site: uploads then the post, and what every failure keeps.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <QImage>
#include <boost/json.hpp>
#include <fstream>

#include "SiteVoice.h"
#include "api/HVMainTopicTitleModel.h"
#include "api/HVTopicDetailService.h"
#include "api/HVTopicListService.h"

#include "composer/HVDraftDBHelper.h"
#include "composer/HVPublishDraft.h"
#include "composer/HVSendTopicHelper.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "platform/testing/AlertSink.h"
#include "screen-support/ScreenSiteTest.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/TopicRows.h"

namespace hvtest {
namespace {

using hv::HVPublishInput;

// Undoes percent-encoding only, so a plus sign stays a plus sign. Lengths are carried along
// instead of ending at a zero byte, which the test with "a\0b" needs.
std::string unescape(const std::string& text) {
  return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}
using hv::HVSendTopicHelper;

// The body at an address, fetched as a player fetches a clip; empty when the fetch fails.
std::string HVSendTopicHelperTestFetch(const std::string& address) {
  std::string body;
  // The handle is cleaned up whether the transfer worked or not. An answer with an error status
  // still counts as fetched, so callers compare the body itself.
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  // The plus turns the lambda into a plain function pointer, which the variadic curl_easy_setopt
  // needs. The callback has to return the full byte count; libcurl takes another number as a
  // failed write and ends the transfer.
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t size, std::size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
  });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const bool ok = curl_easy_perform(curl) == CURLE_OK;
  curl_easy_cleanup(curl);
  return ok ? body : std::string();
}

// Fixture for sends against the local site. A test fills an HVPublishInput from topic(), sends it
// with send(), then looks at three places: the requests the site recorded, the alerts and toasts
// caught by alerts_, and the draft store. Failures are made by injecting an answer at the site or
// by pointing the connection probe elsewhere.
class HVSendTopicHelperTest : public ScreenSiteTest {
 protected:
  void SetUp() override {
    ScreenSiteTest::SetUp();
    logInDemoMember(site(), 2);
    // The network check is pointed at the site's own port, so it succeeds while the site runs. The
    // base has to be set up first, as the port comes from it.
    hv::setConnectionProbeForTesting("127.0.0.1", site().port());
    board_ = std::to_string(site().db().query("SELECT id FROM boards WHERE redirect = '' LIMIT 1").front().at("id").as_int64());
  }
  void TearDown() override {
    // The probe is global, so it is put back before the site goes; otherwise a later test would
    // probe a port that no longer answers.
    hv::setConnectionProbeForTesting("", 0);
    ScreenSiteTest::TearDown();
  }
  // A photo of the library, wider than a send keeps.
  ui::PhotoAsset photo(int n, int width = 1600) {
    QImage image(width, width * 3 / 4, QImage::Format_RGB32);
    // Each number gives its own hue: 1, 2 and 3 become 90, 180 and 270. Hues end at 359, so n has
    // to stay from 0 to 3. The number also names the file, so a repeated n writes over the earlier
    // photo.
    image.fill(QColor::fromHsv(n * 90, 200, 200));
    const auto path = tempRoot() / ("photo" + std::to_string(n) + ".jpg");
    image.save(QString::fromStdString(path.string()), "JPG");
    return ui::PhotoAsset(path, path.filename().string());
  }
  // A complete topic that the site accepts as it stands, so a test changes only what it is about.
  // The quotes in the title go through the JSON and the database in each send.
  HVPublishInput topic() {
    HVPublishInput in;
    in.boardId = board_;
    in.title = "新帖 it's \"quoted\"";
    in.content = "正文[微笑]";
    in.sendType = 373;
    return in;
  }
  // Sends and waits for the completion.
  std::shared_ptr<hv::HVBaseModel> send(HVPublishInput in) {
    // The completion writes to these locals by reference, so the function has to wait for it
    // before returning. After 30 seconds without one the test is marked failed and the result is
    // null.
    std::shared_ptr<hv::HVBaseModel> result;
    bool done = false;
    HVSendTopicHelper::HVSendTopicHelperSendTopicWithImages(std::move(in), [&](std::shared_ptr<hv::HVBaseModel> model) {
      result = std::move(model);
      done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done; }, std::chrono::seconds(30)));
    return result;
  }
  // Unwraps the newest topic post: the json field is percent-decoded, and the post itself lies
  // inside it under body and json. Its content is encoded once more, so tests decode that a second
  // time. With no post recorded the object is empty.
  boost::json::object sentPost() {
    const auto sent = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC");
    if (sent.empty()) return {};
    const auto json = unescape(sentField(sent.back(), "json"));
    return boost::json::parse(json).at("body").at("json").as_object();
  }
  // The query has to name its number n, as the counts below do with AS n.
  std::int64_t count(const std::string& sql) { return site().db().query(sql).front().at("n").as_int64(); }
  ui::testing::AlertSink alerts_;
  std::string board_;
};

TEST_F(HVSendTopicHelperTest, PhotosAndAClipGoFirstThenTheTopicWithItsItemsInOrder) {
  auto in = topic();
  // Two photos are 1600 wide and the third 400, to cover both a picture that has to shrink and one
  // that does not.
  in.images = std::vector{photo(1), photo(2), photo(3, 400)};
  const auto clip = tempRoot() / "clip.mp3";
  std::ofstream(clip) << "ID3 a clip";
  in.mp3File = clip.string();
  in.typeId = "5";
  in.anonymous = true;
  in.longitude = "116.4";
  in.latitude = "39.9";
  in.location = "北京";
  std::vector<std::string> notices;
  // The observer is registered under this fixture and writes to a local vector, so it has to be
  // removed before the test ends.
  hv::HVNotificationCenter::addObserver(this, hv::HVNotificationCenter::HVSendTopicCallBackNotification,
                                        [&](const hv::HVNotification& n) { notices.push_back(boost::json::serialize(n.userInfo)); });
  const auto model = send(in);
  ASSERT_TRUE(model && model->rs) << model->errorInfo.value_or("");
  const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  // The three photos share one upload and the clip has its own, in that order.
  ASSERT_EQ(uploads.size(), 2u);
  ASSERT_EQ(uploads[0].files.size(), 3u);
  for (const auto& file : uploads[0].files) {
    const auto image = QImage::fromData(QByteArray::fromStdString(file.content), "JPG");
    EXPECT_LE(image.width(), 800);
  }
  // A photo already narrower than 800 keeps its width; it is not enlarged.
  EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(uploads[0].files[2].content)).width(), 400);
  ASSERT_EQ(uploads[1].files.size(), 1u);

  const auto post = sentPost();
  const auto items = boost::json::parse(unescape(std::string(post.at("content").as_string()))).as_array();
  ASSERT_EQ(items.size(), 5u);
  std::string kinds;
  for (const auto& item : items) kinds += std::string(item.at("type").as_string());
  // One digit for each item in its order: 0 for the text, 1 for each of the three photos, 3 for
  // the clip.
  EXPECT_EQ(kinds, "01113");
  EXPECT_EQ(std::count(post.at("aid").as_string().begin(), post.at("aid").as_string().end(), ','), 3);
  EXPECT_EQ(post.at("typeId").as_string(), "5");
  EXPECT_EQ(post.at("isAnonymous").as_string(), "1");
  // A flag that is off is left out of the post; one that is on goes as the text "1".
  EXPECT_FALSE(post.contains("isHidden"));
  EXPECT_EQ(post.at("longitude").as_string(), "116.4");
  EXPECT_TRUE(hv::HVDraftDBHelper::getDraftBoxList().empty());
  // The notice may come after the completion, so it is waited for, and then there has to be
  // exactly one.
  ASSERT_TRUE(pumpUntil([&] { return !notices.empty(); }));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("\"OK\""), std::string::npos);
  hv::HVNotificationCenter::removeObserver(this);
}

// The position's fields are absent from the post, not sent empty.
TEST_F(HVSendTopicHelperTest, WithoutAPositionNoneIsSent) {
  ASSERT_TRUE(send(topic())->rs);
  EXPECT_FALSE(sentPost().contains("longitude"));
  EXPECT_FALSE(sentPost().contains("latitude"));
}

TEST_F(HVSendTopicHelperTest, EveryFailureKeepsTheWholePostAsADraftAndTellsTheMember) {
  struct Case {
    std::string name;
    std::string route;
    forumsite::Injection fault;
    std::string alertKey;  // an alert before the post; empty: the post's toast
  };
  // The first two faults hit the upload, where two photos are sent: an answer naming one
  // attachment counts as a failure just like one that does not parse. The others hit the post.
  // With the connection dropped or the answer cut off, the member is told that the answer was
  // lost, since the topic may be up already.
  const std::vector<Case> cases{
      {"short upload", "URL_SUFFIX_SEND_ATTACHMENTEX",
       {.body = R"({"rs":1,"body":{"attachment":[{"id":1,"urlName":"a.jpg"}]}})", .times = 1},
       "sendTopic_pic_upload_err"},
      {"malformed upload", "URL_SUFFIX_SEND_ATTACHMENTEX", {.body = "{\"rs\":", .times = 1}, "sendTopic_pic_upload_err"},
      {"failed post", "URL_SUFFIX_PUBLISH_TOPIC", {.body = R"({"rs":0,"head":{"errInfo":"不行"}})", .times = 1}, ""},
      {"dropped post", "URL_SUFFIX_PUBLISH_TOPIC", {.dropConnection = true, .times = 1}, "sendTopic_answer_lost_topic"},
      {"post answer cut off", "URL_SUFFIX_PUBLISH_TOPIC", {.truncate = true, .times = 1}, "sendTopic_answer_lost_topic"},
      // An answer came: a failed send, not one that may have been posted.
      {"post answer over the limit", "URL_SUFFIX_PUBLISH_TOPIC",
       {.body = R"({"rs":1,"big":")" + std::string(5u << 20, 'a') + "\"}", .times = 1}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The box is emptied before each case, so the single draft found later is this send's own.
    for (const auto& d : hv::HVDraftDBHelper::getDraftBoxList()) hv::HVDraftDBHelper::deleteDraftWithDraftID(d.draftId);
    site().inject(c.route, c.fault);
    auto in = topic();
    in.images = std::vector{photo(1), photo(2)};
    in.hidden = true;
    // The sink gathers over all the cases, so each one compares with the counts before its send.
    const std::size_t alertsBefore = alerts_.alerts().size();
    const std::size_t toastsBefore = alerts_.toasts().size();
    const auto model = send(in);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->rs);
    if (!c.alertKey.empty()) {
      ASSERT_EQ(alerts_.alerts().size(), alertsBefore + 1);
      EXPECT_EQ(alerts_.alerts().back().message, hv::HVLocalizedString(c.alertKey));
    } else {
      EXPECT_EQ(alerts_.alerts().size(), alertsBefore) << "this send's word is a toast, no alert";
      ASSERT_EQ(alerts_.toasts().size(), toastsBefore + 1);
      // rfind with position 0 tests for a beginning: the site's own words may follow the fixed
      // text.
      EXPECT_EQ(alerts_.toasts().back().first.rfind(hv::HVLocalizedString("sendTopic_send_error_put_in_draft_box"), 0), 0u);
    }
    const auto drafts = hv::HVDraftDBHelper::getDraftBoxList();
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].title, in.title);
    EXPECT_EQ(drafts[0].content, in.content);
    // The draft names the photos by their local addresses, each followed by a comma, even where
    // the upload went through and only the post failed.
    EXPECT_EQ(drafts[0].aid, (*in.images)[0].url() + "," + (*in.images)[1].url() + ",");
    EXPECT_EQ(drafts[0].isHiddent, "1");
    // A fault that was not used up would otherwise strike the next case.
    site().clearInjections();
  }
  // Without a network nothing is sent and the post is kept.
  for (const auto& d : hv::HVDraftDBHelper::getDraftBoxList()) hv::HVDraftDBHelper::deleteDraftWithDraftID(d.draftId);
  // Earlier requests are forgotten first, so an empty list afterwards shows that this send did not
  // reach the site at all.
  site().clearRequests();
  hv::setConnectionProbeForTesting("127.0.0.1", 1);
  EXPECT_FALSE(send(topic())->rs);
  EXPECT_EQ(alerts_.alerts().back().message, hv::HVLocalizedString("sendTopic_net_error_content"));
  EXPECT_TRUE(site().requests().empty());
  ASSERT_EQ(hv::HVDraftDBHelper::getDraftBoxList().size(), 1u);
  hv::setConnectionProbeForTesting("127.0.0.1", site().port());
  // Sent again from the draft, it goes and takes the draft with it.
  auto in = topic();
  // Linking the kept draft to the input tells the send which draft it came from, so success
  // removes that one instead of leaving a copy behind.
  in.draft = hv::HVDraftDBHelper::getDraftBoxList().front();
  ASSERT_TRUE(send(in)->rs);
  EXPECT_TRUE(hv::HVDraftDBHelper::getDraftBoxList().empty());
}

TEST_F(HVSendTopicHelperTest, APollReachesItsRouteAndAFailedOneIsKept) {
  auto in = topic();
  in.poll = hv::HVPollInput{1, 7, R"([{"itemName":"甲"},{"itemName":"乙"}])"};
  in.typeId = "3";
  ASSERT_TRUE(send(in)->rs);
  const auto sent = site().requestsTo("URL_SUFFIX_PUBLISHPOLL");
  // A poll goes to its own route, and the 7 given in the input arrives there as the expiration.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sentField(sent[0], "expiration"), "7");
  // send() took a copy, so the same input can be changed and sent again. With a single choice the
  // site refuses it, and the one draft found is from this second send, as the first succeeded.
  in.poll->pollJson = R"([{"itemName":"甲"}])";  // the site wants two
  EXPECT_FALSE(send(in)->rs);
  EXPECT_EQ(hv::HVDraftDBHelper::getDraftBoxList().size(), 1u);
}

TEST_F(HVSendTopicHelperTest, ATopicTopsItsBoardAndItsPageShowsItsPicturesAClipThatPlaysAndNoAuthor) {
  auto in = topic();
  in.title = "山顶见";
  in.images = std::vector{photo(1), photo(2), photo(3)};
  const auto clip = tempRoot() / "clip.mp3";
  const auto mp3 = forumsite::SiteVoice::mp3Clip(3);
  // Binary mode keeps the bytes as made; they are compared one for one with what the site gives
  // back.
  std::ofstream(clip, std::ios::binary) << mp3;
  in.mp3File = clip.string();
  in.anonymous = true;
  ASSERT_TRUE(send(in)->rs);

  // Another member reads the list and the page, so the hidden name is checked from outside; the
  // author might be shown more.
  logInDemoMember(site(), 3);  // as others see it
  // The false passes over the cache, so the list comes from the site and holds the new topic.
  const auto list = hv::HVTopicListService(board_, 20).getTopicListModelWithCache(false);
  ASSERT_TRUE(list && list->rs);
  std::shared_ptr<hv::HVTopicModel> first;
  // Rows can be of several types, so the first one that is a topic is taken. Its title shows that
  // the new topic stands at the top.
  for (const auto& row : list->topicList)
    if (const auto* topic = std::get_if<std::shared_ptr<hv::HVTopicModel>>(&row); topic && !first) first = *topic;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->title, "山顶见");
  EXPECT_EQ(first->userNickName, "匿名");

  const auto detail =
      hv::HVTopicDetailService(board_, first->sourceId.value_or(""), std::nullopt, "0").refreshGetTopicDetail();
  ASSERT_TRUE(detail && detail->rs);
  const auto kinds = rowKinds(detail->cellListArr);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "image"), 3);
  std::shared_ptr<hv::HVContentAudioInfo> voice;
  std::shared_ptr<hv::HVMainTopicTitleModel> head;
  // rowAs gives null for a row of another type, so each pointer settles on the first row that fits
  // and the later ones are passed over.
  for (std::size_t i = 0; i < detail->cellListArr.size(); ++i) {
    if (!voice) voice = rowAs<hv::HVContentAudioInfo>(detail->cellListArr, i);
    if (!head) head = rowAs<hv::HVMainTopicTitleModel>(detail->cellListArr, i);
  }
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(HVSendTopicHelperTestFetch(voice->infor.value_or("")), mp3) << "the clip's address gives the clip back";
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->userNickName, "匿名");
}

TEST_F(HVSendTopicHelperTest, OddTextGoesAsTypedAndBadInputFailsWithItsAlertKeepingThePost) {
  // Texts that go through exactly as typed.
  const std::vector<std::string> texts{"it's \"quoted\" '); DROP TABLE posts; --", std::string("a\0b", 3),
                                       std::string(100 * 1024, 'x')};
  // The three texts try quotes and SQL, a zero byte, and 100 * 1024 = 102400 characters. The
  // middle one is built with its length of 3, as it would otherwise end at the zero byte.
  for (const auto& text : texts) {
    SCOPED_TRACE(text.size());
    auto in = topic();
    in.content = text;
    ASSERT_TRUE(send(in)->rs);
    // Two layers of encoding come off here, one in sentPost() and one around the content; only
    // then is the text compared.
    const auto items = boost::json::parse(unescape(std::string(sentPost().at("content").as_string()))).as_array();
    EXPECT_EQ(items.at(0).at("infor").as_string(), text);
  }
  EXPECT_TRUE(hv::HVDraftDBHelper::getDraftBoxList().empty());

  // A reply to a topic id that is no number: the site refuses it, changes nothing, and the reply is kept.
  const auto posts = count("SELECT COUNT(*) AS n FROM posts");
  auto reply = topic();
  reply.act = "reply";
  reply.title.reset();
  reply.tid = "0 or 1=1";
  reply.content = "回复";
  EXPECT_FALSE(send(reply)->rs);
  EXPECT_EQ(count("SELECT COUNT(*) AS n FROM posts"), posts);
  ASSERT_FALSE(alerts_.toasts().empty());
  EXPECT_EQ(alerts_.toasts().back().first.rfind(hv::HVLocalizedString("sendTopic_Err"), 0), 0u);
  // Reply drafts have a list of their own, and the tid is kept in it exactly as typed.
  const auto replies = hv::HVDraftDBHelper::getDraftBoxListWithActTypeReply();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].tid, "0 or 1=1");

  struct Case {
    std::string name;
    // Changes one thing in a sound topic and, for the clip cases, sets the site's fault as well.
    // It runs just before the send, so the fault meets that send's upload.
    std::function<void(HVPublishInput&)> spoil;
    std::string alertKey;
  };
  const auto broken = tempRoot() / "broken.jpg";
  std::ofstream(broken, std::ios::binary) << "not a picture";
  const auto clip = tempRoot() / "ok.mp3";
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(1);
  const std::vector<Case> cases{
      {"unreadable photo",
       [&](HVPublishInput& in) { in.images = std::vector{photo(1), ui::PhotoAsset(broken, "broken.jpg")}; },
       "sendTopic_pic_upload_err"},
      {"missing clip", [&](HVPublishInput& in) { in.mp3File = (tempRoot() / "gone.mp3").string(); },
       "sendTopic_voice_upload_err"},
      {"refused clip",
       [&](HVPublishInput& in) {
         in.mp3File = clip.string();
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.body = R"({"rs":0,"head":{"errInfo":"no"}})", .times = 1});
       },
       "sendTopic_voice_upload_err"},
      {"clip upload cut off",
       [&](HVPublishInput& in) {
         in.mp3File = clip.string();
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.truncate = true, .times = 1});
       },
       "sendTopic_voice_upload_err"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& d : hv::HVDraftDBHelper::getDraftBoxList()) hv::HVDraftDBHelper::deleteDraftWithDraftID(d.draftId);
    // The requests of earlier cases are cleared, so the check for posts further down speaks of
    // this send alone.
    site().clearRequests();
    auto in = topic();
    c.spoil(in);
    EXPECT_FALSE(send(in)->rs);
    ASSERT_FALSE(alerts_.alerts().empty());
    EXPECT_EQ(alerts_.alerts().back().message, hv::HVLocalizedString(c.alertKey));
    // A failed upload has to stop the send: a topic posted without its photo or clip could not be
    // told from a whole one.
    EXPECT_TRUE(site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").empty()) << "nothing is posted";
    const auto drafts = hv::HVDraftDBHelper::getDraftBoxList();
    ASSERT_EQ(drafts.size(), 1u);
    // The draft is compared with the input as the spoiling left it, so a clip that could not be
    // uploaded is still named there.
    EXPECT_EQ(drafts[0].content, in.content);
    EXPECT_EQ(drafts[0].mp3File, in.mp3File);
    site().clearInjections();
  }
}

// A topic's draft waits in the draft box and a reply's in its topic's reply input: each failure's word says where,
// and the draft is there. A reply's clip alone, with no text, waits there too.
TEST_F(HVSendTopicHelperTest, AFailedPostsWordSaysWhereItWaitsATopicInTheDraftBoxAReplyInItsTopicsInput) {
  const std::string topicId = "7";
  struct Kind {
    std::string name;
    // Sets up one failure for both the topic and the reply run. The clip case also looks at act,
    // so the reply branch has to be filled in before this is called.
    std::function<void(HVPublishInput&)> spoil;
    std::string topicWord, replyWord;
    bool toast = false;  // the site's refusal: a toast with the site's text after the word
  };
  const auto clip = tempRoot() / "reply.mp3";
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(1);
  const std::vector<Kind> kinds{
      {"network", [](HVPublishInput&) { hv::setConnectionProbeForTesting("127.0.0.1", 1); },
       "网络不可用，帖子已保存到草稿箱", "网络不可用，回复已保留在本帖的回复框中"},
      {"photo upload",
       [&](HVPublishInput& in) {
         in.images = std::vector{photo(1)};
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.dropConnection = true, .times = 1});
       },
       "图片上传失败，帖子已保存到草稿箱", "图片上传失败，回复已保留在本帖的回复框中"},
      {"voice upload",
       [&](HVPublishInput& in) {
         // The kept content then has to be unset as well, which shows that a draft is stored for a
         // clip without text.
         if (in.act == "reply") in.content.reset();  // a voice reply: the clip alone
         in.mp3File = clip.string();
         site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.body = R"({"rs":0,"head":{"errInfo":"no"}})", .times = 1});
       },
       "语音上传失败，帖子已保存到草稿箱", "语音上传失败，回复已保留在本帖的回复框中"},
      {"send error",
       [&](HVPublishInput&) {
         site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.body = R"({"rs":0,"head":{"errInfo":"不行"}})", .times = 1});
       },
       "发表失败，帖子已保存到草稿箱 \n不行", "回复失败，内容已保留在本帖的回复框中\n不行", true},
  };
  for (const auto& kind : kinds) {
    // Four kinds, each as a topic and as a reply, make eight sends.
    for (const bool reply : {false, true}) {
      SCOPED_TRACE(kind.name + (reply ? ", a reply" : ", a topic"));
      for (const auto& d : hv::HVDraftDBHelper::getDraftBoxList()) hv::HVDraftDBHelper::deleteDraftWithDraftID(d.draftId);
      // Both deletions are needed: the loop above empties the draft box, while a topic's reply
      // drafts are kept apart and go by topic id.
      hv::HVDraftDBHelper::deleteDraftWithTopicID(topicId);
      auto in = topic();
      if (reply) {
        in.act = "reply";
        in.title.reset();
        in.tid = topicId;
      }
      kind.spoil(in);
      EXPECT_FALSE(send(in)->rs);
      // The network case moved the probe to a port that does not answer; without this the
      // following kinds would fail for the wrong reason.
      hv::setConnectionProbeForTesting("127.0.0.1", site().port());
      site().clearInjections();
      ASSERT_FALSE(kind.toast ? alerts_.toasts().empty() : alerts_.alerts().empty());
      const auto word = kind.toast ? alerts_.toasts().back().first : alerts_.alerts().back().message;
      // The whole text is compared, including the space before the line break in the topic's
      // toast, which the reply's does not have.
      EXPECT_EQ(word, reply ? kind.replyWord : kind.topicWord);
      const auto box = hv::HVPublishDraft::getDraftList();
      const auto input = hv::HVPublishDraft::getReplyDraftsWithTopicId(topicId);
      // Adding up both lists catches a draft stored in both places, which a look at the right list
      // alone would not.
      ASSERT_EQ(box.size() + input.size(), 1u) << "kept once";
      const auto& kept = reply ? input : box;
      ASSERT_EQ(kept.size(), 1u) << "where the word says";
      EXPECT_EQ(kept[0].content, in.content);
      EXPECT_EQ(kept[0].mp3File, in.mp3File);
    }
  }
}

// Replies of one topic on their way at once: none takes another's draft, whatever the others' outcomes, and the
// topic's reply drafts cleared meanwhile leave them too. Each failed one stays, its clip with it.
TEST_F(HVSendTopicHelperTest, AReplyOnItsWayKeepsItsOwnDraftThroughOtherRepliesUntilItsOwnOutcome) {
  // A topic that exists in the board, because the site has to accept one of the replies.
  const auto topicId = std::to_string(
      site().db().query("SELECT id FROM topics WHERE board_id = ? LIMIT 1", {std::stoll(board_)}).front().at("id").as_int64());
  const auto reply = [&](const std::string& text) {
    auto in = topic();
    in.act = "reply";
    in.title.reset();
    in.tid = topicId;
    in.content = text;
    return in;
  };
  // Drafts are found by their text, so each reply in this test needs a text of its own.
  const auto draftOf = [&](const std::string& text) -> std::optional<hv::HVPublishDraftModel> {
    for (const auto& d : hv::HVDraftDBHelper::getDraftBoxListWithActTypeReply())
      if (d.content == text) return d;
    return std::nullopt;
  };
  const auto sent = [&] { return site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").size(); };
  // Filled in the order the outcomes arrive, which need not be the order of sending.
  std::vector<std::shared_ptr<hv::HVBaseModel>> outcomes;
  // Unlike send(), this returns at once, so several replies can be on their way together. Their
  // completions write to outcomes, so the test has to gather all three before it ends.
  const auto sendAway = [&](HVPublishInput in) {
    HVSendTopicHelper::HVSendTopicHelperSendTopicWithImages(
        std::move(in), [&](std::shared_ptr<hv::HVBaseModel> model) { outcomes.push_back(std::move(model)); });
  };

  // Two slow ones the site will refuse, the first with a clip.
  site().inject("URL_SUFFIX_PUBLISH_TOPIC",
                {.body = R"({"rs":0,"head":{"errInfo":"不行"}})", .held = true, .times = 2});
  const auto clip = tempRoot() / "reply.mp3";
  std::ofstream(clip, std::ios::binary) << forumsite::SiteVoice::mp3Clip(1);
  auto first = reply("慢的带语音");
  first.mp3File = clip.string();
  sendAway(first);
  // Waiting until the post is at the site makes sure that the two held answers go to the two slow
  // replies. The fault counts two requests, so the third reply gets the site's own answer.
  ASSERT_TRUE(pumpUntil([&] { return sent() == 1; }, std::chrono::seconds(30)));
  sendAway(reply("慢的第二条"));
  ASSERT_TRUE(pumpUntil([&] { return sent() == 2; }, std::chrono::seconds(30)));
  // The draft is already stored while the reply waits for its answer, not only once it has failed.
  ASSERT_TRUE(draftOf("慢的带语音")) << "the second hand-over left the first's draft";
  ASSERT_TRUE(draftOf("慢的第二条"));

  // A third the site takes, while both wait.
  sendAway(reply("快的"));
  ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 1; }, std::chrono::seconds(30)));
  // The two slow answers are still held, so the first outcome can only be the third reply's.
  ASSERT_TRUE(outcomes[0] && outcomes[0]->rs);
  EXPECT_FALSE(draftOf("快的")) << "its own draft goes";
  EXPECT_TRUE(draftOf("慢的带语音") && draftOf("慢的第二条")) << "a reply the site took leaves the others'";

  // The topic's reply drafts cleared, as a page leaving with an empty input does.
  hv::HVDraftDBHelper::deleteDraftWithTopicID(topicId);
  // Clearing by topic id passes over drafts whose send has no outcome yet, so a failure can still
  // be kept.
  EXPECT_TRUE(draftOf("慢的带语音") && draftOf("慢的第二条")) << "drafts on their way stay";

  // Both fail, in whatever order: each is kept, neither storing itself takes the other.
  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 3; }, std::chrono::seconds(30)));
  // A null model counts as a failure too; neither of the two may report success.
  EXPECT_FALSE((outcomes[1] && outcomes[1]->rs) || (outcomes[2] && outcomes[2]->rs));
  const auto voice = draftOf("慢的带语音");
  ASSERT_TRUE(voice);
  // The clip's path survived the other replies, the clearing and the reply's own failure.
  EXPECT_EQ(voice->mp3File, clip.string());
  EXPECT_TRUE(draftOf("慢的第二条"));
}

}  // namespace
}  // namespace hvtest
