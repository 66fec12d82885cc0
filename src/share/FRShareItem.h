#pragma once
// One share in progress: what the helper built from the caller's page, photo, text or the app, and what the grid
// reads when a platform is chosen.
#include <string>

namespace hv {

// A picture as an address the sender fetches, or as bytes already in hand.
struct FRSPicture {
  std::string address;
  std::string bytes;
  bool isEmpty() const { return address.empty() && bytes.empty(); }
};

struct FRShareItem {
  enum MsgType { Text = 0, Image = 1, App = 5, WebPage = 8 };

  std::string sdkTitle;  // the one-key composer's title
  int msgType = Text;
  bool isFreeShare = false;  // false: the share server's app address and title may stand in
  std::string text;
  FRSPicture imageData;  // the picture of an image share
  std::string title;
  std::string decripContent;
  FRSPicture previewData;  // the thumbnail
  std::string extInfo;
  std::string url;
  std::string appUrl;  // when set, the grid picks the address to send
  std::string defaultText;
  std::string photoData;  // the picture the composer offers: an address, or "screenShot"
  std::string contentUrl;
  std::string shareUrl;
};

}  // namespace hv
