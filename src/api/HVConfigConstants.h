/*
 * Holds the fixed texts that layout settings are compared with, grouped by the setting they belong
 * to. Each is a view of a string literal, so it stays valid for the whole run and costs no
 * allocation. Being inline, a constant is one object shared by the source files that include it.
 * Comparing a string_view checks length and letters, including their case, so the text matters and
 * the constant's name does not. The same text may occur in more than one group, so a value has
 * meaning only together with its setting.
 */
#pragma once
// Type and style codes of the site's layout configuration. The values are what the server
// sends; the parser, the tab bar, the module router and the component factory compare
// against these, so each code is written once, here.
#include <string_view>

namespace hv {

// Module types.
inline constexpr std::string_view HVConfigModuleTypeFull = "full";
inline constexpr std::string_view HVConfigModuleTypeCustom = "custom";
inline constexpr std::string_view HVConfigModuleTypeImageTextList = "imageTextList";
inline constexpr std::string_view HVConfigModuleTypeFastpost = "fastpost";
// The module code is "news", while the component constant with the similar name holds "newsview";
// one cannot stand in for the other.
inline constexpr std::string_view HVConfigModuleTypeNews = "news";

// Component types.
inline constexpr std::string_view HVConfigComponentTypeTopiclistSimple = "topiclistSimple";
inline constexpr std::string_view HVConfigComponentTypeLogin = "login";
inline constexpr std::string_view HVConfigComponentTypeRegist = "regist";
// The text is "mobileTesr", letter for letter. Respelling it here would stop it matching the value
// the server sends.
inline constexpr std::string_view HVConfigComponentTypeMobileTest = "mobileTesr";
inline constexpr std::string_view HVConfigComponentTypeTopiclist = "topiclist";
inline constexpr std::string_view HVConfigComponentTypePostlist = "postlist";
inline constexpr std::string_view HVConfigComponentTypeUserCentTopicList = "userCentTopicList";
// Three component codes begin with "news": "newsview", "newsReply" and "newslist". Compare the
// whole text, not its start.
inline constexpr std::string_view HVConfigComponentTypeNews = "newsview";
inline constexpr std::string_view HVConfigComponentTypeNewsReply = "newsReply";
inline constexpr std::string_view HVConfigComponentTypeAtList = "atList";
inline constexpr std::string_view HVConfigComponentTypeReplyList = "replyList";
// Matched as "newFirendList", in exactly this spelling.
inline constexpr std::string_view HVConfigComponentTypeNewFriendList = "newFirendList";
// Matched as "surroudingPostlist"; the constant's name has the same spelling, so search for it in
// that form.
inline constexpr std::string_view HVConfigComponentTypeSurroudingPostlist = "surroudingPostlist";
inline constexpr std::string_view HVConfigComponentTypeFriendList = "friendList";
inline constexpr std::string_view HVConfigComponentTypeFansList = "fansList";
inline constexpr std::string_view HVConfigComponentTypeFocusList = "focusList";
inline constexpr std::string_view HVConfigComponentTypeNewslist = "newslist";
inline constexpr std::string_view HVConfigComponentTypeForumlist = "forumlist";
inline constexpr std::string_view HVConfigComponentTypeAlbumList = "albumList";
// The text is "setting", which cannot be worked out from the constant's name.
inline constexpr std::string_view HVConfigComponentTypeSystemSet = "setting";
inline constexpr std::string_view HVConfigComponentTypeAboat = "about";
inline constexpr std::string_view HVConfigComponentTypeReport = "report";
inline constexpr std::string_view HVConfigComponentTypeInvite = "invite";
inline constexpr std::string_view HVConfigComponentTypeAward = "award";
// "invite" and "faceToface" are separate codes, and the second has a small f in its last word.
inline constexpr std::string_view HVConfigComponentTypeInviteFaceToFace = "faceToface";
inline constexpr std::string_view HVConfigComponentTypePhotoList = "photoList";
inline constexpr std::string_view HVConfigComponentTypeChangePassword = "changePassword";
inline constexpr std::string_view HVConfigComponentTypeDiscover = "discover";
inline constexpr std::string_view HVConfigComponentTypeMessagelist = "messagelist";
inline constexpr std::string_view HVConfigComponentTypeWebapp = "webapp";
// "userinfo" is also the start of "userinfoCell", so a prefix test would take one for the other.
// Both have a small i, unlike the capital P in "userProfile".
inline constexpr std::string_view HVConfigComponentTypeUserInfo = "userinfo";
inline constexpr std::string_view HVConfigComponentTypeUserInfoCell = "userinfoCell";
inline constexpr std::string_view HVConfigComponentTypeUserProfile = "userProfile";
inline constexpr std::string_view HVConfigComponentTypeWeather = "weather";
inline constexpr std::string_view HVConfigComponentTypeSearch = "search";
inline constexpr std::string_view HVConfigComponentTypeSign = "sign";
inline constexpr std::string_view HVConfigComponentTypeFasttext = "fasttext";
inline constexpr std::string_view HVConfigComponentTypeFastimage = "fastimage";
inline constexpr std::string_view HVConfigComponentTypeFastcamera = "fastcamera";
inline constexpr std::string_view HVConfigComponentTypeFastaudio = "fastaudio";
inline constexpr std::string_view HVConfigComponentTypeModuleRef = "moduleRef";
// This code starts with a capital, as do "PlatformBind" and "PlatformRegist" below. Lowering the
// case of one side before comparing would lose the match.
inline constexpr std::string_view HVConfigComponentTypeAnnouncement = "Announcement";
inline constexpr std::string_view HVConfigComponentTypeUserlist = "userlist";
inline constexpr std::string_view HVConfigComponentTypePlatformBind = "PlatformBind";
inline constexpr std::string_view HVConfigComponentTypePlatformRegist = "PlatformRegist";
// The text is "livelist" in small letters throughout, unlike "photoList" or "albumList".
inline constexpr std::string_view HVConfigComponentTypeZorvikLiveList = "livelist";
inline constexpr std::string_view HVConfigComponentTypeQRScan = "scan";

// Component styles (also the style a screen passes on to the pages it opens).
inline constexpr std::string_view HVConfigComponentStyleCard = "card";
inline constexpr std::string_view HVConfigComponentStyleFlat = "flat";
inline constexpr std::string_view HVConfigComponentStyleNoTitle = "noTitle";
// "image" is the start of "image2", "imageSudoku" and "imageBig", which are styles of their own.
inline constexpr std::string_view HVConfigComponentStyleImage = "image";
inline constexpr std::string_view HVConfigComponentStyleImage2 = "image2";
// The constant's name gives no hint of its text, "imageSudoku"; look for the text when tracing a
// configuration.
inline constexpr std::string_view HVConfigComponentStyleWeChat = "imageSudoku";
inline constexpr std::string_view HVConfigComponentStyleImageBig = "imageBig";
inline constexpr std::string_view HVConfigComponentStyle1 = "style1";
inline constexpr std::string_view HVConfigComponentStyle2 = "style2";
inline constexpr std::string_view HVConfigComponentStyleTieba = "tieba";
inline constexpr std::string_view HVConfigComponentStyleNeteaseNews = "neteaseNews";
inline constexpr std::string_view HVConfigComponentStyleSubnavTopbar = "subnavTopbar";
inline constexpr std::string_view HVConfigComponentStyleBoardSplit = "boardSplit";
// The three discover styles are values of a component's style, while "discover" itself is a
// component type.
inline constexpr std::string_view HVConfigComponentStyleDiscoverSlider = "discoverSlider";
inline constexpr std::string_view HVConfigComponentStyleDiscoverDefault = "discoverDefault";
inline constexpr std::string_view HVConfigComponentStyleDiscoverCustom = "discoverCustom";

// Row layouts of a custom page.
inline constexpr std::string_view HVConfigCustomStyleLayoutDefault = "layoutDefault";
inline constexpr std::string_view HVConfigCustomStyleLayoutImage = "layoutImage";
inline constexpr std::string_view HVConfigCustomStyleLayoutLine = "layoutLine";
// An underscore sets off the height word in the text but not in the constant's name. Two and three
// columns come as Low, Mid and High; one column has Low and High but no Mid, and four columns have
// no height word.
inline constexpr std::string_view HVConfigCustomStyleLayoutThreeColLow = "layoutThreeCol_Low";
inline constexpr std::string_view HVConfigCustomStyleLayoutTwoColLow = "layoutTwoCol_Low";
inline constexpr std::string_view HVConfigCustomStyleLayoutFourCol = "layoutFourCol";
inline constexpr std::string_view HVConfigCustomStyleLayoutThreeColMid = "layoutThreeCol_Mid";
inline constexpr std::string_view HVConfigCustomStyleLayoutTwoColMid = "layoutTwoCol_Mid";
inline constexpr std::string_view HVConfigCustomStyleLayoutThreeColHigh = "layoutThreeCol_High";
inline constexpr std::string_view HVConfigCustomStyleLayoutTwoColHigh = "layoutTwoCol_High";
inline constexpr std::string_view HVConfigCustomStyleLayoutOneColHigh = "layoutOneCol_High";
inline constexpr std::string_view HVConfigCustomStyleLayoutOneColLow = "layoutOneCol_Low";
// This text extends "layoutOneCol_Low", so the two are told apart only by comparing in full.
inline constexpr std::string_view HVConfigCustomStyleLayoutOneColLowFixed = "layoutOneCol_Low_Fixed";
inline constexpr std::string_view HVConfigCustomStyleLayoutOneColTwoRow = "layoutOneColTwoRow";
inline constexpr std::string_view HVConfigCustomStyleLayoutOneColThreeRow = "layoutOneColThreeRow";
// "layoutOneColOneRow" and "layoutOneRowOneCol" are two different codes. The same holds for the
// pairs with two and three rows, where the order of Col and Row is part of the value.
inline constexpr std::string_view HVConfigCustomStyleLayoutOneColOneRow = "layoutOneColOneRow";
inline constexpr std::string_view HVConfigCustomStyleLayoutOneRowOneCol = "layoutOneRowOneCol";
inline constexpr std::string_view HVConfigCustomStyleLayoutTwoRowOneCol = "layoutTwoRowOneCol";
inline constexpr std::string_view HVConfigCustomStyleLayoutThreeRowOneCol = "layoutThreeRowOneCol";
inline constexpr std::string_view HVConfigCustomStyleLayoutSlider = "layoutSlider";
// The text layouts have no underscore, so "layoutTwoColText" does not follow the pattern of
// "layoutTwoCol_Low".
inline constexpr std::string_view HVConfigCustomStyleLayoutTwoColText = "layoutTwoColText";
inline constexpr std::string_view HVConfigCustomStyleLayoutThreeColText = "layoutThreeColText";
// The constant's name has Layout twice, but the text has it once.
inline constexpr std::string_view HVConfigCustomStyleLayoutLayoutNewsAuto = "layoutNewsAuto";

// Block styles of a custom page (the iconStyle of a component).
inline constexpr std::string_view HVConfigCustomStyleComponentTextImage = "textImage";
inline constexpr std::string_view HVConfigCustomStyleComponentTextOverlapDown = "textOverlapDown";
inline constexpr std::string_view HVConfigCustomStyleComponentCircle = "circle";
// The "_Video" ending makes this a separate style from "textOverlapDown". For the Up form, only
// the video style is defined here.
inline constexpr std::string_view HVConfigCustomStyleComponentTextOverlapDownVideo = "textOverlapDown_Video";
inline constexpr std::string_view HVConfigCustomStyleComponentTextOverlapUpVideo = "textOverlapUp_Video";
// "text" is the start of "textImage" and of the overlap styles, so it too needs a full comparison.
inline constexpr std::string_view HVConfigCustomStyleComponentText = "text";

// Kinds and orders of a user-list component.
inline constexpr std::string_view HVConfigComponentUserlistTypeAll = "all";
inline constexpr std::string_view HVConfigComponentUserlistTypeFollow = "follow";
// "follow" and "followed" are two kinds of list that differ only in their ending; swapping them
// still compiles and selects the other kind.
inline constexpr std::string_view HVConfigComponentUserlistTypeFollowed = "followed";
inline constexpr std::string_view HVConfigComponentUserlistTypeRecommend = "recommend";
inline constexpr std::string_view HVConfigComponentUserlistTypeFriend = "friend";
// The two orders belong to a different setting from the kinds above. "all" is a kind of user list
// and also the topic-list order below, so the text alone does not tell which is meant.
inline constexpr std::string_view HVConfigComponentUserlistOrderByDateline = "dateline";
inline constexpr std::string_view HVConfigComponentUserlistOrderByDistance = "distance";

// Topic-list order.
inline constexpr std::string_view HVConfigComponentTypeTopiclistOrderbyAll = "all";

}  // namespace hv
