#pragma once
// Private messages between the forum and the message centre: the conversation list (with a
// local copy in the user defaults), message lists, sending and deleting, and pages of one
// conversation from the local table.
#include "api/HVMsgListModel.h"
#include "api/HVMsgModel.h"
#include "api/HVMsgDBHelper.h"

#include <boost/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class HVMsgService {
 public:
  // cache: read the local copy instead of the server. Nothing when nobody is logged in, or
  // when the local copy is asked and there is none.
  std::shared_ptr<HVMsgListModel> getPmSessionlistModel(bool cache);
  boost::json::value requestPmSessionlist();
  // json: the message-list request text the message centre builds.
  std::shared_ptr<HVMsgListModel> getPmListModel(const std::string& json);
  boost::json::value requestPmlist(const std::string& json);
  // json: a send or single-delete request text. Never repeated automatically.
  std::shared_ptr<HVMsgModel> sendMsg(const std::string& json);
  boost::json::value requestSendMsg(const std::string& json);
  // A whole conversation; on success its local rows go too.
  std::shared_ptr<HVMsgModel> deleteMsg(const std::string& json, const std::string& toUserId,
                                        const std::string& action);
  std::shared_ptr<HVMsgListModel> getCacheMsgListModelWithOtherUserId(const std::string& otherUserId,
                                                                     const std::optional<std::string>& time,
                                                                     bool isHistory);
  static std::optional<std::string> convertStringWithDic(const boost::json::value& dic);

  static std::shared_ptr<HVMsgListModel> parseDateWith(const boost::json::value& reply);
  // A stored reply (the kept conversation list) is read as data.
  static std::shared_ptr<HVMsgListModel> parseDate2With(const boost::json::value& reply,
                                                        const std::map<std::string, std::string>& countDic,
                                                        HVReplySource source = HVReplySource::live);
  static std::vector<std::shared_ptr<HVMsgModel>> parseDate3With(const std::vector<HVMsgDBHelper::Row>& rows);
  static std::shared_ptr<HVMsgModel> parseDate4With(const boost::json::value& reply);

 private:
  static std::optional<std::string> currentUid();
};

}  // namespace hv
