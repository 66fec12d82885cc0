/*
 * Carries a request to the server through its retries. startAsynchronous() clears the retry
 * counts, startMain() builds the address or fields, and exchange() puts the transfer on the queue;
 * readHeaders() judges the reply there, and mainReplied() or reloginReplied() then ends the
 * request, restarts it or logs in again. The worker hands its result over in an Outcome.
 * cancelled_ stops a running transfer and generation_ discards a reply that comes too late, so a
 * new exchange has to follow stopRunning().
 */
#include "share/FRSHTTPRequest.h"

#include <boost/json/parse.hpp>
#include <map>

#include "core/HVHttpTransport.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVOperationQueue.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserDefaults.h"
#include "platform/AlertView.h"
#include "share/FRSDevice.h"
#include "share/FRSGlobals.h"

namespace hv {

struct FRSHTTPRequest::Outcome {
  Verdict verdict = Verdict::Go;
  bool offline = false;
  HVHttpTransport::Reply body;
};

namespace {

constexpr std::string_view kWml = "text/vnd.wap.wml";

std::string header(const HVHttpTransport::ReplyHeaders& headers, const std::string& name) {
  const auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

}  // namespace

// A listed code wins over the server's own reason: 10001 gives the table's text even if a reason
// came. For 20000 with "busy" the result is "busy", and without a reason the general network text.
std::string FRSErrorMessage(std::int64_t rs, const std::string& reason) {
  static const std::map<std::int64_t, std::string> kKeys{
      {10000, "FRSSDK_NetWork_Error_getFailedEmail"},          {10001, "FRSSDK_NetWork_Error_getUserNameExistResponse"},
      {10002, "FRSSDK_NetWork_Error_getGagResponse"},          {10003, "FRSSDK_NetWork_Error_getBlackListResponse"},
      {10004, "FRSSDK_NetWork_Error_getAddBlackSelfResponse"}, {10010, "FRSSDK_NetWork_Error_getUserNotExistResponse"},
      {10011, "FRSSDK_NetWork_Error_getFocusSelfResponse"},    {10012, "FRSSDK_NetWork_Error_getFocusListResponse"},
      {10013, "FRSSDK_NetWork_Error_getAppNotExistGeResponse"},
      {10014, "FRSSDK_NetWork_Error_getNotSupportAppResponse"}};
  if (const auto key = kKeys.find(rs); key != kKeys.end()) return FRSLocalizedString(key->second);
  return reason.empty() ? FRSLocalizedString("FRSSDK_NetWork_Error") : reason;
}

std::shared_ptr<FRSHTTPRequest> FRSHTTPRequest::requestWithURL(std::string address) {
  return std::shared_ptr<FRSHTTPRequest>(new FRSHTTPRequest(stringByAddingAddressEscapes(address)));
}

FRSHTTPRequest::~FRSHTTPRequest() {
  if (cancelled_) cancelled_->store(true);
}

bool FRSHTTPRequest::startAsynchronous() {
  // Reset here and not in startMain(), which the retries also call; otherwise a server that keeps
  // answering WML would be asked forever.
  restarts_ = relogins_ = 0;
  startMain();
  return true;
}

void FRSHTTPRequest::startMain() {
  stopRunning();
  // Copies, so that a restart adds the common parameters to the plain address or fields again
  // instead of piling them up.
  std::string address = address_;
  std::vector<std::pair<std::string, std::string>> fields = postValues_;
  const auto common = FRSDevice::commonParameters();
  if (isGet_) {
    // Joined with "&" alone, so a GET address has to bring its own "?" and first parameter.
    for (const auto& [name, value] : common) address += "&" + name + "=" + stringByURLEncodingStringParameter(value);
  } else {
    fields.insert(fields.end(), common.begin(), common.end());
  }
  mainRunning_ = true;
  exchange(std::move(address), std::move(fields), uploadData_.has_value(), false);
  if (delegate_) delegate_->requestStarted(*this);
}

void FRSHTTPRequest::doRelogin() {
  stopRunning();
  reloginRunning_ = true;
  exchange(FRSBaseUrl() + "/sdk/login.do", {}, false, true);
}

void FRSHTTPRequest::stopRunning() {
  if (cancelled_) cancelled_->store(true);
  // A new flag rather than the old one reset: the old transfer still holds its own and would carry
  // on if that turned false again.
  cancelled_ = std::make_shared<std::atomic<bool>>(false);
  ++generation_;
  mainRunning_ = reloginRunning_ = false;
}

void FRSHTTPRequest::exchange(std::string address, std::vector<std::pair<std::string, std::string>> fields,
                              bool withFile, bool relogin) {
  HVHttpTransport::HeaderedRequest request;
  request.address = std::move(address);
  request.fields = std::move(fields);
  if (withFile) request.file = HVHttpTransport::FilePart{"uploadData", std::string(HVHttpTransport::kPictureFileName), "image/jpeg", *uploadData_};
  request.timeOut = kTimeOut;
  request.cancelled = cancelled_;
  auto outcome = std::make_shared<Outcome>();
  request.headersSeen = [outcome, relogin](const HVHttpTransport::ReplyHeaders& headers) {
    auto [read, go] = readHeaders(headers, relogin);
    *outcome = std::move(read);
    return go;
  };
  auto run = [request = std::move(request), outcome] {
    outcome->body = HVHttpTransport::exchangeWithHeaders(request).body;
    return outcome;
  };
  std::weak_ptr<FRSHTTPRequest> weak = weak_from_this();
  // The weak pointer lets a request be released while its transfer runs; once locked, self keeps
  // it alive even if the delegate drops it inside a callback.
  auto finish = [weak, generation = generation_, relogin](std::shared_ptr<Outcome> done) {
    auto self = weak.lock();
    if (!self || !done || self->generation_ != generation) return;
    relogin ? self->reloginReplied(*done) : self->mainReplied(*done);
  };
  static const HVOwner kKit;
  HVOperationQueue::GlobalQueue().addOperation(HVInvocationOperation::create(kKit, std::move(run), std::move(finish)));
}

// "Rs" and "rs" are one header once names are in lower case.
std::pair<FRSHTTPRequest::Outcome, bool> FRSHTTPRequest::readHeaders(const HVHttpTransport::ReplyHeaders& headers,
                                                                    bool relogin) {
  Outcome outcome;
  // WML in place of the expected reply asks for the same step again: a restart for the main
  // request, another login for a login. Returning false gives up the body.
  if (header(headers, "content-type") == kWml) {
    outcome.verdict = relogin ? Verdict::Relogin : Verdict::Restart;
    return {outcome, false};
  }
  if (relogin) return {outcome, true};
  const std::string rs = header(headers, "rs");
  if (rs == "4") {
    outcome.verdict = Verdict::Relogin;
    return {outcome, false};
  }
  outcome.offline = rs == "3";
  return {outcome, true};
}

namespace {

std::optional<boost::json::object> objectOf(const HVHttpTransport::Reply& body) {
  if (!body) return std::nullopt;
  boost::system::error_code error;
  auto value = boost::json::parse(*body, error);
  if (error || !value.is_object()) return std::nullopt;
  return std::move(value.get_object());
}

}  // namespace

void FRSHTTPRequest::mainReplied(const Outcome& outcome) {
  mainRunning_ = false;
  // Both counts are compared before they are raised: the first WML reply finds 0 and restarts, the
  // second finds 1 and fails.
  if (outcome.verdict == Verdict::Restart) return restarts_++ < 1 ? startMain() : failNetwork();
  if (outcome.verdict == Verdict::Relogin) return relogins_++ < 1 ? doRelogin() : failNetwork();
  if (outcome.offline) isForceUnlogined_ = true;
  if (!outcome.body) return failNetwork();
  responseString_ = *outcome.body;
  reply_ = objectOf(outcome.body).value_or(boost::json::object{});
  // Checked before the body has to be a JSON object, so an offline reply of any text reaches
  // requestHeaderOffLine(); one without a body has already failed.
  if (isForceUnlogined_) {
    if (delegate_) delegate_->requestHeaderOffLine(*this);
    return;
  }
  // reply_ is an empty object both for "{}" and for text that is no JSON object, so the body is
  // parsed again to tell them apart: the first finishes, the second fails.
  if (!objectOf(outcome.body)) return failNetwork();
  const auto* rs = reply_.if_contains("rs");
  const auto code = rs ? integerOf(rs) : 1;
  if (!rs || code == 1 || code == 2 || code == 10005) {
    if (delegate_) delegate_->requestFinished(*this);
    return;
  }
  failFromFR(reply_);
}

void FRSHTTPRequest::reloginReplied(const Outcome& outcome) {
  reloginRunning_ = false;
  if (outcome.verdict == Verdict::Relogin) return relogins_++ < 1 ? doRelogin() : failNetwork();
  const auto reply = objectOf(outcome.body);
  if (!reply) return failNetwork();
  const auto* rs = reply->if_contains("rs");
  if (rs && integerOf(rs) != 1) return failFromFR(*reply);
  const auto random = textIfPresent(reply->if_contains("random")).value_or("");
  // Stored before startMain(), which gathers the common parameters afresh. A missing "random" is
  // stored as an empty text.
  HVUserDefaults::standardUserDefaults().setObject(boost::json::value(random), kUserRandom);
  startMain();
}

void FRSHTTPRequest::failNetwork() {
  if (isShowMessage_) alert(FRSLocalizedString("FRSSDK_NetWork_Error"));
  if (delegate_) delegate_->requestFailed(*this);
}

void FRSHTTPRequest::failFromFR(const boost::json::object& reply) {
  if (isShowMessage_) {
    alert(FRSErrorMessage(integerOf(reply.if_contains("rs")), textIfPresent(reply.if_contains("reason")).value_or("")));
  }
  if (delegate_) delegate_->requestFailedFromFR(*this);
}

void FRSHTTPRequest::alert(const std::string& message) const {
  (new ui::AlertView("", message, nullptr, FRSLocalizedString("FRSSDK_Alert_OK"), {}))->show();
}

void FRSHTTPRequest::cancelRequest() {
  // Read first, because stopRunning() clears both flags and the delegate would then never be told.
  // With nothing running, the cancel is silent.
  const bool running = isRunning();
  stopRunning();
  if (running && delegate_) delegate_->requestCanceled(*this);
}

}  // namespace hv
