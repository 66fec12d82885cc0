// Feeds arbitrary bytes to every service's reply parser: the first byte picks the parser, the
// rest is the reply. Whatever the site sends, a parse ends with a model, never a fault. New
// parsers go at the end, so the seeds' first bytes keep picking theirs.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "api/HVAlbumListService.h"
#include "api/HVAnnouncementService.h"
#include "api/HVAwardService.h"
#include "api/HVBoardListService.h"
#include "api/HVBoardListSplitService.h"
#include "api/HVChangeUserAndPWService.h"
#include "api/HVClassificationService.h"
#include "api/HVExotericTerraceService.h"
#include "api/HVFocusService.h"
#include "api/HVHeartService.h"
#include "api/HVInfoContentService.h"
#include "api/HVInfoReplyListService.h"
#include "api/HVInviteService.h"
#include "api/HVLoginService.h"
#include "api/HVMsgService.h"
#include "api/HVNoticeService.h"
#include "api/HVPhotoListService.h"
#include "api/HVPortalsListService.h"
#include "api/HVRegistCompleteService.h"
#include "api/HVRegistService.h"
#include "api/HVSearchListService.h"
#include "api/HVServiceSupport.h"
#include "api/HVSignInService.h"
#include "api/HVSurroundListService.h"
#include "api/HVTopicDetailService.h"
#include "api/HVTopicListService.h"
#include "api/HVTopicPhotoListService.h"
#include "api/HVUpdataModel.h"
#include "api/HVUploadAttachmentService.h"
#include "api/HVUploadingPhotoService.h"
#include "api/HVUserCentService.h"
#include "api/HVUserCentTopicListService.h"
#include "api/HVUserListService.h"
#include "api/HVUserSettingService.h"
#include "api/live/ZVChatRoomHelper.h"
#include "api/live/ZVChatRoomService.h"
#include "api/live/ZVGetVideoInfoService.h"
#include "api/live/ZVLiveVideoListService.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVJson.h"
#include "core/HVPaths.h"
#include "core/HVServerUserSettings.h"
#include "core/ManualMainThread.h"

namespace {

using Parse = std::function<void(const boost::json::value&)>;

// What the session store reads out of a settings reply: switches, texts and per-board rules.
void readSettings(const hv::HVUserSettingModel& model) {
  // A reply without a body gives empty settings, so the getters below also run with nothing to
  // read. Wrapping the value in std::optional gives both arms of the conditional a common type.
  const hv::HVServerUserSettings settings(
      model.body ? std::optional(hv::HVServerUserSettings::fromReplyBody(*model.body)) : std::nullopt);
  // The results are dropped on purpose: the check is that each read gets through whatever the
  // reply put in the body.
  settings.forumSummaryShow();
  settings.allowRegister();
  settings.wapRegisterUrl();
  settings.plugcheckWeChat();
  settings.threadTemplate();
  settings.activityId();
  settings.foundUrl();
  // Both values are tried because the topic properties are asked for separately for a post and for
  // the other case.
  for (const bool forPost : {true, false}) settings.getTopicPropertyWith("2", forPost);
  // The board id is fixed at "2" here and below, so a seed has to carry rules for that board if
  // these lookups are to find any.
  settings.getPostInfoNewTopicPannelWithBoardID("2");
  settings.getFilterInfoNewTopicPannelWithBoardID("2");
  settings.getClassificationTypeListInfoWithBoardID("2");
  settings.getClassificationTypeNameListInfoWithBoardID("2", "1");
  settings.getIsOnlyTopicTypeListInfoWithBoardID("2");
}

// Turns the parsed reply back into text, since a chat message carries its line as a string. The
// text is therefore well-formed JSON by the time decode sees it, and what varies is its shape and
// values. The other message fields are constants, so a failure depends on the line alone.
void decodeChatLine(const boost::json::value& line) {
  const hv::ImClient::Message message{boost::json::serialize(line), "5001", 1700000000000, "31001"};
  // Decode may refuse a line by returning nothing. Only a line it accepts goes on to encode, which
  // must then cope with whatever decode let through.
  if (const auto model = hv::ZVChatRoomHelper::decode(message)) hv::ZVChatRoomHelper::encode(*model);
}

// The position in this list is the parser's number, taken from the first byte modulo the list
// size. With the 48 entries here, byte 2 picks the award parser, and so does byte 50, since 50 %
// 48 is 2. Bytes below the size keep their entry when one is appended, while higher bytes wrap at
// the new size and may pick another. Inserting or removing an entry in the middle shifts every one
// after it.
const std::vector<Parse>& parsers() {
  // Built on the first call and reused for each later input. Entries either call a static parser
  // or make a new service object for the call, so no service object is carried from one input to
  // the next. Constructor arguments are fixed, which leaves the reply as the only thing that
  // varies within an entry. Where a parser behaves differently by argument, it is listed once for
  // each, as with the "post" and "friend" notices.
  static const std::vector<Parse> all{
      [](const auto& r) { hv::HVAlbumListService("2").albumListparseDataWith(r); },
      [](const auto& r) { hv::HVAnnouncementService::parseDateWith(r); },
      [](const auto& r) { hv::HVAwardService::awardParseDataWith(r); },
      [](const auto& r) { hv::HVBoardListService(std::nullopt).parseDateWith(&r); },
      [](const auto& r) { hv::HVBoardListSplitService("2", "attention").parseDateWith(&r); },
      [](const auto& r) { hv::HVClassificationService::parseDataWithDic(&r); },
      [](const auto& r) { hv::HVExotericTerraceService::dealWithDic(r); },
      [](const auto& r) { hv::HVFocusService::parseDataWithDic(r); },
      [](const auto& r) { hv::HVHeartService().parseDateWith(&r); },
      [](const auto& r) { hv::HVInfoContentService("1").parseInfoContentDateWith(r); },
      [](const auto& r) { hv::HVInfoReplyListService("1", "aid").parseInfoReplyListDateWith(r); },
      [](const auto& r) { hv::HVInviteService::inviteParseDataWith(r); },
      [](const auto& r) { hv::HVMsgService::parseDateWith(r); },
      [](const auto& r) { hv::HVMsgService::parseDate4With(r); },
      [](const auto& r) { hv::HVNoticeService("post").parseDataWithDic(r); },
      [](const auto& r) { hv::HVNoticeService("friend").parseDataWithDic(r); },
      [](const auto& r) { hv::HVPhotoListService("2", "1").parseDataWith(r); },
      [](const auto& r) { hv::HVPortalsListService("1").parsePortalsListDateWith(r); },
      [](const auto& r) { hv::HVSearchListService().parseDataWithDic(r); },
      [](const auto& r) { hv::HVSignInService::parseDataWithDic(r); },
      [](const auto& r) { hv::HVSurroundListService(2).parseDataWithDic(r); },
      [](const auto& r) { hv::HVSurroundListService(1).parseDataWithDic(r); },
      [](const auto& r) { hv::HVTopicDetailService("2", "1", "flat", "0").parseDateWith(&r); },
      [](const auto& r) { hv::HVTopicListService("2", 20).parseDateWith(&r); },
      [](const auto& r) { hv::HVUploadAttachmentService::formParseDateWith(&r); },
      [](const auto& r) { hv::HVUploadAttachmentService::parseUploadAvatarDataWith(&r); },
      [](const auto& r) { hv::HVUploadingPhotoService::parseDateWith(&r); },
      [](const auto& r) { hv::HVUserCentService("2").parseDateWith(r); },
      [](const auto& r) { hv::HVUserCentTopicListService("2", 0).parseDateWith(&r); },
      [](const auto& r) { hv::HVUserListService("2", "all", "dateline").parseUserListDataWithDic(r); },
      [](const auto& r) { hv::HVUserListService("2", "all", "dateline").parseAtListDataWithDic(r); },
      // The services that read no more than the envelope (writes, reports, likes, votes, codes).
      [](const auto& r) { hv::HVServiceSupport::envelope<hv::HVBaseModel>(r); },
      [](const auto& r) { hv::HVServiceSupport::envelope<hv::HVInfoReplyListModel>(r); },
      [](const auto& r) { hv::HVLoginService::loginParseWith(r, "member", "password"); },
      [](const auto& r) { hv::HVLoginService::switchParseWith(r); },
      [](const auto& r) { hv::HVRegistService::getRegistInfoWithUserName("member", "password", r); },
      [](const auto& r) { hv::HVRegistCompleteService::platformInfoParseWith(r, "member", "password"); },
      [](const auto& r) { hv::HVChangeUserAndPWService::changePassWordParseWith(r, "password"); },
      [](const auto& r) { hv::HVUpdataModel().parseUpdateWithDic(&r); },
      [](const auto& r) { hv::HVTopicPhotoListService("2", true).parseDateWith(r); },
      [](const auto& r) { hv::HVTopicPhotoListService("3", false).parseDateWith(r); },
      [](const auto& r) { readSettings(*hv::HVUserSettingService::parseDataWith(r)); },
      // The live server's replies.
      [](const auto& r) { hv::ZVLiveVideoListService::parseLiveVideoListWith(r); },
      [](const auto& r) { hv::ZVGetVideoInfoService::parseDataWith(r); },
      [](const auto& r) { hv::ZVLoginBindService::parseLoginDateWithDic(r); },
      [](const auto& r) { hv::ZVChatRoomService::parseGetCommuniteToken(r); },
      [](const auto& r) { hv::ZVChatRoomService::parseReferUserListWith(r); },
      // A chat line as the broker hands it over, and the line sent back.
      [](const auto& r) { decodeChatLine(r); },
  };
  return all;
}

// One shared instance, created on first use. It has static lifetime because setInstance is handed
// its address, and the same object must still be there when later inputs run their pending work.
hv::ManualMainThread& mainThread() {
  static hv::ManualMainThread thread;
  return thread;
}

}  // namespace

// Stores a parse may touch (the whole-reply cache, the session) live in a folder of the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The process id in the name keeps fuzzing processes that run side by side from sharing stores
  // and disturbing each other's results.
  const auto root = std::filesystem::temp_directory_path() / ("hv-services-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  // The fuzzing engine calls this function once, before the first input, so the root is in place
  // before a parser can touch a store.
  hv::HVPaths::setRootForTesting(root);
  // Also needed before the first parse: work handed to the main thread then waits in this manual
  // one until runPending is called.
  hv::MainThread::setInstance(&mainThread());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The selector byte must exist. With size 0, data[0] would read past the input and size - 1
  // would wrap round to a huge length.
  if (size == 0) return 0;
  // The view points into the engine's buffer without copying it. An input of one byte is allowed
  // and hands the JSON parser an empty text.
  const auto reply = hv::parseJson(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  // Bytes that are not JSON end here, so the service parsers only ever receive a parsed value.
  // That value can still be of any kind, such as a bare number or an array where an object is
  // expected.
  if (!reply) return 0;
  // Nothing is caught here, so an exception that escapes a parser ends the run and is reported
  // together with this input.
  parsers()[data[0] % parsers().size()](*reply);
  // Runs what the parse queued for the main thread before the next input starts. A failure in that
  // work is then tied to the input that caused it, and reply is still alive while it runs.
  mainThread().runPending();
  return 0;
}
