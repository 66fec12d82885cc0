#pragma once
#include <functional>
#include <string>
#include <vector>

#include "api/HVShareMode.h"

namespace ui {
class View;
}

namespace hv {

// What goes to a social platform: a web page (message type 0) or a photo (1).
struct HVShareItem {
  enum MessageType { WebPage = 0, Photo = 1 };
  int messageType = WebPage;
  std::string title;
  std::string text;
  std::string imageUrl;    // the picture (photo) or the icon (web page)
  std::string previewPng;  // the app icon's PNG bytes, for photos
  std::string link;
  std::string siteKey;
};

// The app's share entry. Until the share kit is built it stands in for it: the menu is a sheet of the share
// targets, and what a target is sent is recorded (tests and the demo read it) and reported as a success.
class HVShareFerrunHelp {
 public:
  // Share targets, by the number the platform codes and direct shares use.
  enum ShareType { WeChatSession = 0, WeChatTimeline = 1, Weibo = 2, QQ = 3, Qzone = 4 };
  static constexpr double kErrorToastSeconds = 1;

  using Block = std::function<void(int platform, bool success)>;
  struct Sent {
    int platform;
    HVShareItem item;
  };

  static HVShareFerrunHelp& sharedInstance();

  // A photo by address: nothing for an empty address; else the menu over `host` (the key window when null).
  void sharePhotoWithPhotoUrl(const std::string& photoUrl, ui::View* host, Block block);
  // A web page: an empty address shows the "share_ferrun_error" toast; else the menu.
  void shareWebWithHVShareMode(const HVShareMode& mode, Block block);
  // A web page straight to one target; nothing for an empty address.
  void shareWebWithHVShareMode(const HVShareMode& mode, int shareType, Block block);
  // The platform's answer reaches the pending block, if any.
  void setShareReturnBlockWithPlatform(int platform, bool succeed);

  // Whether the chat app (WeChat) is installed: a setting of the stand-in.
  bool isChatAppInstalled() const { return chatAppInstalled_; }
  void setChatAppInstalled(bool installed) { chatAppInstalled_ = installed; }

  const std::vector<Sent>& sentItems() const { return sent_; }
  void resetForTesting();

 private:
  HVShareFerrunHelp() = default;
  void openMenu(HVShareItem item, ui::View* host, Block block);
  void send(int platform, const HVShareItem& item);
  static HVShareItem webItem(const HVShareMode& mode);

  Block pending_;
  std::vector<Sent> sent_;
  bool chatAppInstalled_ = false;
};

}  // namespace hv
