#pragma once
// Where things are in the client's 375x667 window, in window points, and the colours that tell screens apart.
// The points are the middles of the views a member taps, as the screens lay them out at that size.
#include <QColor>
#include <QPoint>
#include <QRect>

namespace journey::screens {

// The tab bar along the bottom, its five tabs evenly spread; the publish tab's button is blue.
inline const QRect kPublishTab{168, 624, 40, 32};
// How much of the publish tab's button is blue: a blue picture in a list under a pushed screen is not the bar.
constexpr int kPublishTabPixels = 400;
inline const QColor kBlue{30, 136, 229};
inline QPoint tab(int index) { return {37 + 75 * index, 643}; }
constexpr int kHomeTab = 0, kBoardsTab = 1, kMineTab = 4;

// The navigation bar under the status bar.
inline const QRect kNavigationBar{0, 20, 375, 44};
inline const QPoint kBack{22, 42};
inline const QPoint kBarLeftButton{30, 42};
inline const QPoint kBarRightButton{345, 42};

// A text field: where a member taps it, and where it shows what was typed once it has the focus.
struct Field {
  QPoint tap;
  QRect shows;
};

// The login screen's fields and button, under the navigation bar.
inline const Field kLoginName{{187, 99}, {30, 81, 315, 36}};
inline const Field kLoginPassword{{187, 154}, {30, 136, 315, 36}};
inline const QPoint kLoginButton{187, 221};
inline const QRect kLoginButtonArea{40, 210, 295, 20};

// The 我的 tab's centre: its bar's 管理 button, the menu that drops from it, the member's name on the header.
inline const QPoint kManageButton{338, 40};
inline const QPoint kManageMenuFirstRow{314, 79};
inline const QRect kCentreName{100, 162, 60, 24};
inline const QColor kCentreNameWhite{255, 255, 255};
inline const QPoint kFriendsRow{100, 366};
// A member list's first row under the navigation bar.
inline const QPoint kFirstListRow{150, 110};
// An alert's two buttons, the first one confirming.
inline const QPoint kAlertFirstButton{120, 360};
// A push's alert while the client is in front: 取消 and 查看, its title alone over them.
inline const QPoint kPushAlertOpen{255, 348};

// The board list's first board, and a board's page: its publish button, the menu of kinds of post it drops
// (rows one under the other from the bar down) and the web ad in the slot under the type tabs.
inline const QPoint kFirstBoard{100, 128};
// The first board's picture, which covers the empty list's grey once the boards have come.
inline const QRect kFirstBoardPicture{14, 108, 40, 40};
inline const QColor kEmptyListGrey{245, 245, 245};
inline const QPoint kBoardPublish{352, 42};
inline QPoint publishMenuRow(int index) { return {319, 85 + 40 * index}; }
inline const QRect kPublishMenuArea{272, 66, 96, 117};
inline const QColor kMenuDark{55, 62, 60};
inline const QRect kBoardAdSlot{0, 105, 375, 58};
inline const QColor kWebAdOrange{246, 194, 107};
// The first topic under the board's announcement.
inline const QPoint kBoardFirstTopic{120, 290};

// The composer: title, text, the picture row's add button and the picture it shows, a poll's add-option button.
inline const Field kComposerTitle{{187, 92}, {10, 82, 355, 20}};
// Taking the focus, the text scrolls up under the navigation bar.
inline const Field kComposerText{{187, 160}, {6, 64, 363, 60}};
inline const QPoint kComposerAddPicture{35, 336};
inline const QRect kComposerFirstPicture{12, 313, 46, 46};
inline const QRect kPollAddOption{12, 404, 16, 12};
inline const QColor kPollBlue{61, 165, 245};
// The picture source sheet's rows from the bottom: cancel, album, camera.
inline const QPoint kSheetAlbumRow{187, 596};
// The album: its first photo's tile and the done button in the foot bar.
inline const QPoint kAlbumFirstPhoto{62, 126};
inline const QPoint kAlbumDone{350, 645};

// A topic page's foot bar and the quick-reply panel over it: the reply button opens the bar; its face button
// opens the emoticon pages, which push the bar up to the send button's row.
inline const QPoint kTopicReply{275, 642};
inline const QPoint kPanelPlus{20, 646};
inline const QPoint kPanelFace{53, 646};
inline const QRect kEmoticonPages{0, 460, 375, 170};
inline QPoint emoticon(int index) { return {35 + 50 * index, 481}; }
inline const QPoint kPanelSendOverPages{340, 431};
// The reply input at rest, the bar at the window's foot; its "+" grid's 图片 item, the send button over the grid,
// and the strip of picked photos just above it: one photo's thumbnail and the pale frame's foot under it.
inline const Field kReplyInput{{170, 647}, {45, 630, 250, 34}};
inline const QPoint kPanelAlbum{40, 540};
inline const QPoint kPanelSendOverGrid{340, 479};
inline const QRect kReplyStripPhoto{165, 398, 46, 40};
inline const QRect kReplyStripFoot{165, 448, 46, 6};
inline const QColor kStripFrame{244, 252, 245};
inline const QColor kEmoticonYellow{255, 210, 63};
// A topic page's share button is its bar's right one; the share sheet rises from the bottom with the orange
// tile of its first way to share.
inline const QPoint kTopicShare = kBarRightButton;
inline const QRect kShareSheetFirstTile{26, 540, 44, 44};
inline const QColor kShareOrange{255, 138, 0};
// The chat panel's "+" grid: voice, picture, camera.
inline const QPoint kPanelPicture{100, 540};

// The article comment list's input bar at the window's foot.
inline const QRect kCommentBar{0, 627, 375, 40};

// Another member's page: the foot bar's chat button; a chat's conversation between its bars.
inline const QPoint kMemberChat{310, 650};
inline const QRect kConversation{0, 64, 375, 560};
// A chat's input bar at the window's foot, and its send button once the input holds text: the voice button
// takes its place when the input is empty.
inline const QRect kChatBar{0, 624, 375, 43};
inline const QPoint kChatSend{340, 646};

}  // namespace journey::screens
