#pragma once
// What the ad server answers: the position rules of the have-ad reply, and each ad of the get-ad
// reply with its tracking addresses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hv {

// Display types.
inline constexpr int kkADDTLongText = 1;
inline constexpr int kkADDTShortText = 2;
inline constexpr int kkADDTLongImage = 3;
inline constexpr int kkADDTShortImage = 4;
inline constexpr int kkADDTBigImage = 9;
inline constexpr int kkADDTLinkText = 11;
inline constexpr int kkADDTImageOrText = 12;
inline constexpr int kkADDTSearch = 13;
inline constexpr int kkADDTWebBanner = 14;
inline constexpr int kkADDTWebList = 15;
inline constexpr int kkADDTWebContent = 16;
inline constexpr int kkADDTBigImageList = 17;

// Go types: what a click does.
inline constexpr int kkADGTDownload = 1;
inline constexpr int kkADGTWebview = 2;
inline constexpr int kkADGTCall = 3;

// Positions.
inline constexpr int kkADPositionGalleryListTop = 8089;
inline constexpr int kkADPositionSearch = 8096;
inline constexpr int kkADPositionTopicListTop = 8097;
inline constexpr int kkADPositionTopicContent = 8098;
inline constexpr int kkADPositionTopicContentTop = 8102;
inline constexpr int kkADPositionTopicContent2 = 8103;
inline constexpr int kkADPositionTopicContent3 = 8104;
inline constexpr int kkADPositionWebviewTop = 8106;
inline constexpr int kkADPositionTopicListItem = 8108;

struct TSLADPositionModel {
  int rs = 0;
  std::string errorCode;
  std::vector<std::string> dt1, dt2, dt3, dt4, dt5, dt6, dt7, dt8;
  int cycle = 0;
};

struct TSLADTracksModel {
  static constexpr int kShow = 1;
  static constexpr int kClick = 2;
  int delay = 0;
  int type = 0;
  std::string url;
  bool isShowExposure = false;   // main thread only
  bool isClickExposure = false;  // main thread only
};

struct TSLADModel {
  int rs = 0;
  std::string errorCode;
  std::int64_t aid = 0;
  int at = 0;
  int dt = 0;
  std::string du;
  std::int64_t gid = 0;
  int gt = 0;
  std::string pu;
  std::string tel;
  std::string tx;
  int po = 0;
  std::string adu;
  std::vector<std::shared_ptr<TSLADTracksModel>> tracksArray;
  double ratio = 0;
  std::string de;
};

using TSLADList = std::vector<std::shared_ptr<TSLADModel>>;

}  // namespace hv
