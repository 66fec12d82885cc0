/*
 * Uploads files as form posts and turns the replies into models. Each upload method builds the
 * common body, posts it and passes the reply to its own parser, which can also be called alone.
 * The two parsers report failure differently: the attachment parser returns null, the avatar
 * parser a model whose rs is false.
 */
#include "api/HVUploadAttachmentService.h"

#include "core/HVHTTPDictionary.h"
#include "core/HVHttpPostRequest.h"
#include "core/HVJson.h"

namespace hv {

namespace {

constexpr std::int32_t kAttachmentCode = 31;
constexpr std::int32_t kAvatarCode = 33;

}  // namespace

std::shared_ptr<HVUploadAttachmentModel> HVUploadAttachmentService::HolvansSendattachmentandData(
    const std::vector<std::string>& data, const std::optional<std::string>& type,
    const std::optional<std::string>& boardID, const std::optional<std::string>& sortId,
    const std::optional<std::string>& module, const std::optional<std::string>& albumId) {
  auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  hv_setObject(body, module, "module");
  hv_setObject(body, albumId, "albumId");
  hv_setObject(body, type, "type");
  hv_setObject(body, sortId, "sortId");
  hv_setObject(body, boardID, "fid");
  // The whole list of files goes into a single request, all under the same field name.
  const json::value reply(HVHttpPostRequest::formPostRequestWithPath(kAttachmentCode, body, 180, data, "uploadFile[]"));
  return formParseDateWith(&reply);
}

std::shared_ptr<HVUploadAttachmentModel> HVUploadAttachmentService::HolvansUploadAvatarWithData(const std::string& data) {
  const auto body = HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  // The braces wrap the one avatar in a list, since the request helper takes a list of files.
  const json::value reply(HVHttpPostRequest::formPostRequestWithPath(kAvatarCode, body, 30, {data}, "userAvatar"));
  return parseUploadAvatarDataWith(&reply);
}

std::shared_ptr<HVUploadAttachmentModel> HVUploadAttachmentService::formParseDateWith(const json::value* reply) {
  auto model = std::make_shared<HVUploadAttachmentModel>();
  model->parseBaseDateWithDic(reply);
  // The base fields just parsed are dropped with the model, so the caller learns only that the
  // upload failed, and must test for null before using the result.
  if (!model->rs) return nullptr;
  const auto* attachments = hv_getObjectForKey(hv_getObjectForKey(reply, "body"), "attachment");
  // A success without an "attachment" array still returns a model, with an empty list.
  if (attachments && attachments->is_array()) {
    for (const auto& element : attachments->get_array()) {
      if (!element.is_object()) continue;  // not an attachment: the caller sees one file fewer
      auto attachment = std::make_shared<HVUploadAttachmentModel>();
      // These inner models share the outer type, but only urlName and ID are filled from the
      // reply; success is to be read from the outer model.
      attachment->urlName = textIfPresent(hv_getObjectForKey(element, "urlName"));
      attachment->ID = textIfPresent(hv_getObjectForKey(element, "id"));
      model->AttachmentModelArray.push_back(std::move(attachment));
    }
  }
  return model;
}

std::shared_ptr<HVUploadAttachmentModel> HVUploadAttachmentService::parseUploadAvatarDataWith(const json::value* reply) {
  auto model = std::make_shared<HVUploadAttachmentModel>();
  model->parseBaseDateWithDic(reply);
  // The address is set only on success. Without "pic_path" it can be absent even then, so rs alone
  // does not promise one.
  if (model->rs) model->urlName = textIfPresent(hv_getObjectForKey(reply, "pic_path"));
  return model;
}

}  // namespace hv
