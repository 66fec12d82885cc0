#pragma once
// The share kit's request to the share server and its picture upload server: the kit's common parameters, the
// reply envelope ("rs", "reason") and the "Rs" reply header read before the body, one re-login and one restart
// per start at most, the kit's alerts, and six callbacks to a delegate on the main thread. The work runs on the
// shared queue; a reply for a request since cancelled, restarted or released reaches no one.
#include <atomic>
#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/HVHttpTransport.h"

namespace hv {

class FRSHTTPRequest;

class FRSHTTPRequestDelegate {
 public:
  virtual ~FRSHTTPRequestDelegate() = default;
  virtual void requestStarted(FRSHTTPRequest&) {}
  virtual void requestFinished(FRSHTTPRequest&) {}
  virtual void requestFailed(FRSHTTPRequest&) {}
  virtual void requestFailedFromFR(FRSHTTPRequest&) {}
  virtual void requestCanceled(FRSHTTPRequest&) {}
  virtual void requestHeaderOffLine(FRSHTTPRequest&) {}
};

class FRSHTTPRequest : public std::enable_shared_from_this<FRSHTTPRequest> {
 public:
  static constexpr double kTimeOut = 120;
  static constexpr std::string_view kUserRandom = "FerrunSDK_UserRandom";

  static std::shared_ptr<FRSHTTPRequest> requestWithURL(std::string address);
  ~FRSHTTPRequest();
  FRSHTTPRequest(const FRSHTTPRequest&) = delete;
  FRSHTTPRequest& operator=(const FRSHTTPRequest&) = delete;

  void setDelegate(FRSHTTPRequestDelegate* delegate) { delegate_ = delegate; }  // not held
  void addPostValue(std::string name, std::string value) { postValues_.emplace_back(std::move(name), std::move(value)); }
  void setUploadData(std::string bytes) { uploadData_ = std::move(bytes); }
  void setIsGet(bool isGet) { isGet_ = isGet; }
  bool isShowMessage() const { return isShowMessage_; }
  void setIsShowMessage(bool show) { isShowMessage_ = show; }

  bool startAsynchronous();
  void cancelRequest();
  bool isRunning() const { return mainRunning_ || reloginRunning_; }
  bool isForceUnlogined() const { return isForceUnlogined_; }

  // The last reply of the main request: its body and, when it was a JSON object, the object.
  const std::string& responseString() const { return responseString_; }
  const boost::json::object& reply() const { return reply_; }
  const std::string& url() const { return address_; }

 private:
  enum class Verdict { Go, Restart, Relogin };
  struct Outcome;

  explicit FRSHTTPRequest(std::string address) : address_(std::move(address)) {}
  // What the reply headers ask for, and whether the body is still wanted.
  static std::pair<Outcome, bool> readHeaders(const HVHttpTransport::ReplyHeaders& headers, bool relogin);
  void startMain();
  void doRelogin();
  void mainReplied(const Outcome& outcome);
  void reloginReplied(const Outcome& outcome);
  // Runs an exchange on the queue; its outcome comes back only for the generation it belongs to.
  void exchange(std::string address, std::vector<std::pair<std::string, std::string>> fields, bool withFile,
                bool relogin);
  void failNetwork();
  void failFromFR(const boost::json::object& reply);
  void alert(const std::string& message) const;
  void stopRunning();

  std::string address_;
  std::vector<std::pair<std::string, std::string>> postValues_;
  std::optional<std::string> uploadData_;
  FRSHTTPRequestDelegate* delegate_ = nullptr;
  bool isShowMessage_ = true;
  bool isGet_ = false;
  bool isForceUnlogined_ = false;
  bool mainRunning_ = false, reloginRunning_ = false;
  int restarts_ = 0, relogins_ = 0;
  unsigned generation_ = 0;
  std::shared_ptr<std::atomic<bool>> cancelled_;
  std::string responseString_;
  boost::json::object reply_;
};

// The kit's message for an error code of a reply.
std::string FRSErrorMessage(std::int64_t rs, const std::string& reason);

}  // namespace hv
