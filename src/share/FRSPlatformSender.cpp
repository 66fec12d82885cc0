/*
 * Turns a share item into a message for WeChat, QQ or Weibo and hands it to the social libraries.
 * The builders weChatMessage(), qqMessage() and weiboMessage() settle texts and kind but no
 * picture, and return nothing for a type they do not know, which ends the send silently. The
 * sendTo methods then choose the pictures, and sendWithPictures() fetches them on the queue and
 * delivers the message afterwards, even a plain text with nothing to fetch.
 */
#include "share/FRSPlatformSender.h"

#include <functional>
#include <memory>
#include <utility>

#include "core/HVHttpTransport.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "platform/AlertView.h"
#include "platform/Image.h"
#include "share/FRSGlobals.h"

namespace hv {
namespace {

using Message = HVSocialLibraries::Message;
using Kind = Message::Kind;
constexpr double kPictureTimeOut = 10;

// The bytes of a picture that decodes; an address is fetched (on a queue thread).
std::string fetched(const FRSPicture& picture) {
  // Given bytes win over the address. A reply other than 200, or one without a body, leaves the
  // result empty; whether the bytes decode is checked later, in sendWithPictures().
  std::string bytes = picture.bytes;
  if (bytes.empty() && !picture.address.empty()) {
    auto exchange = HVHttpTransport::exchangeGet(picture.address, kPictureTimeOut, kPictureTimeOut);
    if (exchange.status == 200 && exchange.body) bytes = std::move(*exchange.body);
  }
  return bytes;
}

struct Pictures {
  std::string image, thumb;
};

// The message goes once its pictures are in; the fetch outlives the grid that asked for it.
void sendWithPictures(Message message, FRSPicture image, FRSPicture thumb, std::function<void(Message)> deliver) {
  static const HVOwner kKit;
  auto fetch = [image = std::move(image), thumb = std::move(thumb)] {
    return std::make_shared<Pictures>(Pictures{fetched(image), fetched(thumb)});
  };
  auto finish = [message = std::move(message), deliver = std::move(deliver)](std::shared_ptr<Pictures> got) mutable {
    const auto decodes = [](const std::string& bytes) { return !bytes.empty() && !ui::Image::fromData(bytes).isNull(); };
    // A picture that is absent or does not decode is left out and the message still goes, so a
    // failed fetch costs the picture, not the share.
    if (got && decodes(got->image)) message.imageBytes = std::move(got->image);
    if (got && decodes(got->thumb)) message.thumbBytes = std::move(got->thumb);
    deliver(std::move(message));
  };
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(kKit, std::move(fetch), std::move(finish)));
}

// Does not set app; each builder has to do so after taking this message, since the assignment
// replaces the whole of its own.
Message textMessage(std::string text) {
  Message message;
  message.kind = Kind::Text;
  message.text = std::move(text);
  return message;
}

bool isLink(int msgType) { return msgType == FRShareItem::App || msgType == FRShareItem::WebPage; }

}  // namespace

std::optional<Message> FRSPlatformSender::weChatMessage(const FRShareItem& item, int scene) {
  Message message;
  if (item.msgType == FRShareItem::Text) {
    message = textMessage(item.text);
  } else if (item.msgType == FRShareItem::Image) {
    message.kind = Kind::Image;
  } else if (isLink(item.msgType)) {
    message.kind = Kind::WebPage;
    message.title = item.title;
    message.description = FRSWeChatDescription(item.decripContent);
    message.url = item.url;
  } else {
    return std::nullopt;
  }
  message.app = HVSocialLibraries::App::WeChat;
  message.scene = scene;
  return message;
}

std::optional<Message> FRSPlatformSender::qqMessage(const FRShareItem& item, bool qzone) {
  Message message;
  message.app = HVSocialLibraries::App::QQ;
  if (item.msgType == FRShareItem::Text) {
    message = textMessage(item.text);
    message.app = HVSocialLibraries::App::QQ;
    return message;
  }
  if (item.msgType != FRShareItem::Image && !isLink(item.msgType)) return std::nullopt;
  message.description = FRSWeChatDescription(item.decripContent);
  message.title = item.title;
  // A link or picture without a title borrows the description, which is then cleared so that it
  // does not appear twice: a title of spaces with the description "Hi" gives the title "Hi" and no
  // description.
  if (const boost::json::value title(message.title); isShareEmpty(&title)) {
    message.title = message.description.empty() ? std::string("分享") : message.description;
    message.description.clear();
  }
  message.kind = item.msgType == FRShareItem::Image ? Kind::Image : Kind::WebPage;
  if (message.kind == Kind::WebPage) {
    message.url = item.url;
    message.qzone = qzone;
  }
  return message;
}

std::optional<Message> FRSPlatformSender::weiboMessage(const FRShareItem& item) {
  if (item.msgType == FRShareItem::Text) {
    auto message = textMessage(item.text);
    message.app = HVSocialLibraries::App::Weibo;
    return message;
  }
  Message message;
  message.app = HVSocialLibraries::App::Weibo;
  // A link goes as a picture message too, with its address inside the text, so url is not set.
  message.kind = Kind::Image;
  if (item.msgType == FRShareItem::Image) {
    message.text = item.title;
  } else if (isLink(item.msgType)) {
    // The description is first cut on its own, from 135 units to 129 for example, before the whole
    // text is shortened around it.
    message.text = FRSWeiboText(item.title, FRSWeiboDescription(item.decripContent), item.url);
  } else {
    return std::nullopt;
  }
  return message;
}

std::string FRSPlatformSender::qqResultMessage(long result) {
  // An empty text means there is nothing to show; codes not listed here end that way too.
  switch (result) {
    case -1:
      return "发送失败";
    case 1:
      return "未安装手Q";
    case 2:
      return "API接口不支持";
    case 3:
    case 4:
    case 5:
      return "发送参数错误";
    case 6:
      return "App未注册";
    default:
      return {};
  }
}

void FRSPlatformSender::sendToWeChat(const FRShareItem& item, int scene) {
  auto message = weChatMessage(item, scene);
  if (!message) return;
  const bool image = message->kind == Kind::Image;
  // A picture item fills the full image, a link only the thumb, a text neither.
  sendWithPictures(std::move(*message), image ? item.imageData : FRSPicture{},
                   message->kind == Kind::WebPage ? item.previewData : FRSPicture{},
                   [](Message ready) { HVSocialLibraries::shared().sendWeChat(std::move(ready)); });
}

void FRSPlatformSender::sendToQQ(const FRShareItem& item, bool qzone) {
  auto message = qqMessage(item, qzone);
  if (!message) return;
  const bool image = message->kind == Kind::Image;
  FRSPicture thumb = item.previewData;
  // The icon is given as bytes with an empty address, so nothing is fetched for it.
  if (image) thumb = {{}, ui::Image::named("icon").pngData()};
  if (message->kind == Kind::Text) thumb = {};
  sendWithPictures(std::move(*message), image ? item.imageData : FRSPicture{}, std::move(thumb), [](Message ready) {
    const std::string alert = qqResultMessage(HVSocialLibraries::shared().sendQQ(std::move(ready)));
    if (!alert.empty()) (new ui::AlertView("Error", alert, nullptr, "取消", {}))->show();
  });
}

void FRSPlatformSender::sendToWeibo(const FRShareItem& item) {
  auto message = weiboMessage(item);
  if (!message) return;
  FRSPicture picture;
  if (item.msgType == FRShareItem::Image) picture = item.imageData;
  // The preview is sent as the full picture here, because weiboMessage() gives links the picture
  // kind.
  if (isLink(item.msgType)) picture = item.previewData;
  sendWithPictures(std::move(*message), std::move(picture), {},
                   [](Message ready) { HVSocialLibraries::shared().sendWeibo(std::move(ready)); });
}

}  // namespace hv
