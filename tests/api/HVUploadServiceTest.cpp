// Uploads to the local forum site: file parts, replies, and the stored files served back.
#include "api/HVUploadAttachmentService.h"
#include "api/HVUploadingPhotoService.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "SitePictures.h"
#include "support/SiteMember.h"
#include "support/SentFields.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

using hvtest::sentField;
class HVUploadServiceTest : public hvtest::SiteTest {
 protected:
  // Turns a full address into a path by cutting off the site's base, so the address must begin
  // with it. A failed request gives "<failed>", which cannot pass for the expected file content.
  std::string fetch(const std::string& address) {
    httplib::Client client(site().baseUrl());
    const auto reply = client.Get(address.substr(site().baseUrl().size()));
    return reply && reply->status == 200 ? reply->body : "<failed>";
  }
};

TEST_F(HVUploadServiceTest, PhotosGoInOneRequestInOrderAndComeBack) {
  hvtest::logInDemoMember(site(), 3);
  // The pictures are drawn from different numbers, so that the order of the parts can be checked
  // by their content.
  const std::vector<std::string> photos{forumsite::SitePictures::drawPng(1), forumsite::SitePictures::drawPng(2),
                                       forumsite::SitePictures::drawPng(3)};
  const auto model = hv::HVUploadAttachmentService::HolvansSendattachmentandData(photos, "image", "3", std::nullopt,
                                                                                "forum", std::nullopt);
  ASSERT_TRUE(model);
  ASSERT_EQ(model->AttachmentModelArray.size(), 3u);

  const auto sent = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").back();
  ASSERT_EQ(sent.files.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // All parts share one field name and one file name, which leaves their order as the only link
    // between a photo and its returned model. The name ends in .jpg even though the bytes are PNG.
    EXPECT_EQ(sent.files[i].name, "uploadFile[]");
    EXPECT_EQ(sent.files[i].filename, "1.jpg");
    EXPECT_EQ(sent.files[i].content, photos[i]);
    EXPECT_EQ(fetch(*model->AttachmentModelArray[i]->urlName), photos[i]);
  }
  // Module, type and board travel in the address, beside the file parts in the body; values passed
  // as nullopt are left out.
  const auto query = forumsite::queryParams(sent.query);
  EXPECT_EQ(sentField(query, "module"), "forum");
  EXPECT_EQ(sentField(query, "type"), "image");
  EXPECT_EQ(sentField(query, "fid"), "3");
  EXPECT_EQ(sentField(query, "sortId"), "<absent>");
  EXPECT_EQ(sentField(query, "albumId"), "<absent>");
  EXPECT_NE(model->AttachmentModelArray[0]->ID, model->AttachmentModelArray[1]->ID);

  // Filing two of them into an album.
  const auto ids = *model->AttachmentModelArray[0]->ID + "," + *model->AttachmentModelArray[1]->ID;
  EXPECT_TRUE(hv::HVUploadingPhotoService::getUploadingPhotoWithIds(ids, "春游", "9")->rs);
  // Filing sends form fields, not query values, and the ids go as one comma-separated text.
  const auto filed = site().requestsTo("URL_SUFFIX_SAVE_ALBUM").back();
  EXPECT_EQ(sentField(filed.fields, "ids"), ids);
  EXPECT_EQ(sentField(filed.fields, "picDesc"), "春游");
  EXPECT_EQ(sentField(filed.fields, "albumId"), "9");
}

// The "audio" type alone picks the name 1.mp3. The bytes are stored and served back unchanged.
TEST_F(HVUploadServiceTest, AVoiceClipIsNamedAsMp3) {
  hvtest::logInDemoMember(site(), 3);
  const auto model = hv::HVUploadAttachmentService::HolvansSendattachmentandData({"ID3clip"}, "audio", std::nullopt,
                                                                                std::nullopt, "pm", std::nullopt);
  ASSERT_TRUE(model);
  const auto sent = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").back();
  EXPECT_EQ(sent.files.at(0).filename, "1.mp3");
  EXPECT_EQ(sentField(forumsite::queryParams(sent.query), "fid"), "<absent>");
  EXPECT_EQ(fetch(*model->AttachmentModelArray.at(0)->urlName), "ID3clip");
}

TEST_F(HVUploadServiceTest, AFailedUploadGivesNoModel) {
  EXPECT_EQ(hv::HVUploadAttachmentService::HolvansSendattachmentandData({"x"}, "image", "2", std::nullopt, "forum",
                                                                        std::nullopt),
            nullptr);  // not logged in
  // Set up after the first upload, so that the refusal without a login and the dropped connection
  // are two separate failures.
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.body = std::nullopt, .dropConnection = true});
  hvtest::logInDemoMember(site(), 3);
  EXPECT_EQ(hv::HVUploadAttachmentService::HolvansSendattachmentandData({"x"}, "image", "2", std::nullopt, "forum",
                                                                        std::nullopt),
            nullptr);
  // One request for each of the two failures; the dropped upload is not sent again.
  EXPECT_EQ(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").size(), 2u);
}

TEST_F(HVUploadServiceTest, AttachmentReplyShapes) {
  const auto parse = [](const char* text) {
    const auto reply = hv::parseJson(text);
    // Feeds a reply text straight to the parser, without a request to the site.
    return hv::HVUploadAttachmentService::formParseDateWith(&*reply);
  };
  EXPECT_EQ(parse(R"({"rs": 0, "head": {"errInfo": "太大"}})"), nullptr);
  // Success without a body still gives a model, with no attachments; only rs 0 gives nullptr.
  EXPECT_TRUE(parse(R"({"rs": 1})")->AttachmentModelArray.empty());
  const auto numbered = parse(R"({"rs": 1, "body": {"attachment": [{"id": 42, "urlName": "u"}, 3, {"urlName": "v"}]}})");
  // The bare 3 is skipped. The entry without an id is kept, so it moves up to index 1 and its ID
  // stays unset, while the number 42 is read as text.
  ASSERT_EQ(numbered->AttachmentModelArray.size(), 2u);
  EXPECT_EQ(numbered->AttachmentModelArray[0]->ID, "42");
  EXPECT_FALSE(numbered->AttachmentModelArray[1]->ID);
}

TEST_F(HVUploadServiceTest, APicturePartThatDoesNotDecodeIsRefusedWithAMessage) {
  hvtest::logInDemoMember(site(), 3);
  const auto png = forumsite::SitePictures::drawPng(4);
  // Three ways to fail: plain text, a PNG cut in half, and the first four bytes of a JPEG. A good
  // picture goes before each, so one bad part is enough to refuse the whole upload.
  for (const auto& broken : {std::string("two"), png.substr(0, png.size() / 2), std::string("\xFF\xD8\xFF\xE0", 4)}) {
    EXPECT_EQ(hv::HVUploadAttachmentService::HolvansSendattachmentandData({png, broken}, "image", "2", std::nullopt,
                                                                          "forum", std::nullopt),
              nullptr);
  }
  // An avatar failure can carry a message, because a model comes back here; the attachment upload
  // above gives only nullptr.
  const auto avatar = hv::HVUploadAttachmentService::HolvansUploadAvatarWithData("face");
  EXPECT_FALSE(avatar->rs);
  EXPECT_EQ(avatar->errorInfo, "图片无法识别");
}

TEST_F(HVUploadServiceTest, AvatarUploadReturnsItsAddress) {
  hvtest::logInDemoMember(site(), 5);
  const auto face = forumsite::SitePictures::drawPng(5);
  const auto model = hv::HVUploadAttachmentService::HolvansUploadAvatarWithData(face);
  ASSERT_TRUE(model->rs);
  const auto sent = site().requestsTo("URL_SUFFIX_UPLOAD_AVATAREX").back();
  // A single part under its own field name, userAvatar, instead of the uploadFile[] list.
  ASSERT_EQ(sent.files.size(), 1u);
  EXPECT_EQ(sent.files[0].name, "userAvatar");
  EXPECT_EQ(fetch(*model->urlName), face);

  // Forgets the logged-in member. The refused upload still returns a model, with rs false and no
  // address.
  hv::HVUserData::sharedInstance().resetForTesting();
  const auto refused = hv::HVUploadAttachmentService::HolvansUploadAvatarWithData("face");
  EXPECT_FALSE(refused->rs);
  EXPECT_FALSE(refused->urlName);
}

}  // namespace
