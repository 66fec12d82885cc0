#pragma once
// Where things are in the client's 375x667 window, in window points, and the colours that tell screens apart.
#include <QColor>
#include <QPoint>
#include <QRect>

namespace journey::screens {

// The tab bar along the bottom, its five tabs evenly spread; the publish tab's button is blue.
inline const QRect kPublishTab{168, 624, 40, 32};
inline const QColor kBlue{30, 136, 229};
inline QPoint tab(int index) { return {37 + 75 * index, 643}; }
constexpr int kHomeTab = 0, kBoardsTab = 1, kMineTab = 4;

// The navigation bar under the status bar.
inline const QRect kNavigationBar{0, 20, 375, 44};
inline const QPoint kBack{22, 42};

// The login screen's fields and button, under the navigation bar.
inline const QPoint kLoginName{187, 99};
inline const QPoint kLoginPassword{187, 154};
inline const QPoint kLoginButton{187, 221};
inline const QRect kLoginButtonArea{40, 210, 295, 20};


}  // namespace journey::screens
