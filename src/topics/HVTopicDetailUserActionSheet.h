#pragma once
#include <QPointer>
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ActionSheet.h"

namespace hv {

// An action sheet of a post that remembers whom and what it was opened for and carries out the choice.
// Its entries are given in order; a cancel entry follows them.
class HVTopicDetailUserActionSheet : public ui::ActionSheet, private ui::ActionSheetDelegate {
  Q_OBJECT

 public:
  explicit HVTopicDetailUserActionSheet(const std::vector<std::string>& entries);

  std::optional<std::string> uid;
  std::string name;
  std::optional<boost::json::value> managePanel;
  bool manageAction = false;
  QPointer<ui::View> actionShowView;
  std::optional<std::string> topicId;
  std::optional<std::string> replyPostsId;
  std::string target;  // the topic page the sheet was opened on

 private:
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void openManageEntry(int index) const;
  void openForAuthor(bool chat) const;
};

}  // namespace hv
