/*
 * Runs the actions a web page asks for through "tessaly" addresses and sends the results back as
 * script calls. decide only settles whether a navigation loads; call ranks the caller, finds the
 * action in kActions and hands it to run, which picks the handler. A handler opens a route through
 * the host, or builds a JSON payload that goes through answer to answerScript, where the page is
 * checked again at the moment of sending. Login, scan, position and send results come later, so
 * the asker waits in a member until then, while a share's asker travels in its callback.
 */
#include "web/bridge/HVJavascriptBridge.h"

#include <boost/json/serialize.hpp>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <utility>

#include "core/HVGlobal.h"
#include "core/HVDeviceIdentity.h"
#include "core/HVJson.h"
#include "core/HVLog.h"
#include "core/HVNotificationCenter.h"
#include "core/HVPackageInfo.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"
#include "web/bridge/HVBridgeAddress.h"

namespace hv {
namespace {

// Compared with a scheme that parse has lower-cased, so it has to stay in lower case.
constexpr const char* kScheme = "tessaly";

// The actions in the order the navigation decision knows them, each with the arguments it needs.
struct Action {
  const char* name;
  // Handlers index their arguments without checking, so this must cover the highest index used:
  // pulishTopic reads arguments[4] and needs 5.
  std::size_t minimum;
};
// The spelling must match the comparisons in run exactly, capitals included.
constexpr Action kActions[] = {
    {"onLogin", 0},    {"getUserInfo", 0},  {"onLogout", 0}, {"onShare", 3},        {"getAppVersion", 0},
    {"usercenter", 1}, {"pulishTopic", 5},  {"replyTopic", 3}, {"topicDetail", 3},  {"scan", 0},
    {"urlRequest", 1}, {"imagePreview", 2}, {"customButton", 1}, {"encrypt", 1},    {"getLocation", 0},
    {"closeActivity", 0}};

// parse lower-cases the host, so "onLogin" arrives as "onlogin". Case is ignored here and the
// table's entry returned, because run needs the table's spelling. The size test comes first since
// std::equal reads as many characters of host as name has.
const Action* actionNamed(const std::string& host) {
  for (const auto& action : kActions) {
    const std::string_view name(action.name);
    if (name.size() == host.size() &&
        std::equal(name.begin(), name.end(), host.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return &action;
    }
  }
  return nullptr;
}

// The payload goes in as an object literal, not as a quoted string:
// tessalyCallBack({"errmsg":"OK"}).
std::string callbackScript(const std::string& callback, const boost::json::object& payload) {
  return callback + "(" + HVJavascriptBridge::jsonStringWith(payload) + ")";
}

// Wrapped in a JSON value because integerOf takes a pointer to one.
std::int64_t integerOfText(const std::string& text) {
  const boost::json::value value(text);
  return integerOf(&value);
}

bool booleanOfText(const std::string& text) {
  const boost::json::value value(text);
  return booleanOf(&value);
}

// Gives "bridge-1", "bridge-2" and so on, one id per bridge in the process, so that scanResult can
// tell its own scan from another bridge's.
std::string nextAsker() {
  static std::atomic<unsigned> counter{0};
  return "bridge-" + std::to_string(++counter);
}

// A missing key or a value that is no list gives an empty list, and items that are not strings are
// skipped.
std::vector<std::string> settingTexts(const boost::json::object& settings, std::string_view key) {
  std::vector<std::string> texts;
  if (const auto* list = settings.if_contains(key); list && list->is_array()) {
    for (const auto& item : list->as_array()) {
      if (item.is_string()) texts.emplace_back(item.as_string());
    }
  }
  return texts;
}

std::string settingText(const boost::json::object& settings, std::string_view key) {
  const auto* value = settings.if_contains(key);
  return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

}  // namespace

HVJavascriptBridgeSettings HVJavascriptBridgeSettings::fromResources() {
  const auto& data = VIDAZ_Data::sharedVIDAZ_Data();
  const auto settings = data.holvanInfoDic();
  HVJavascriptBridgeSettings out;
  out.siteBase = data.siteBase().value_or("");
  out.trustedHosts = settingTexts(settings, "trustedWebHosts");
  out.microSiteHost = settingText(settings, "microSiteHost");
  out.scriptClientKey = settingText(settings, "scriptClientKey");
  out.appVersion = HVPackageInfo::buildVersion().value_or("");
  out.build = settingText(settings, "projectVersion");
  return out;
}

HVBridgeTrust bridgeTrustOf(const std::string& pageUrl, const HVJavascriptBridgeSettings& settings) {
  const auto page = HVBridgeAddress::parse(pageUrl);
  // Only http and https pages with a host can have a rank; any other address, or one that does not
  // parse, ends here.
  if (!page || (page->scheme != "http" && page->scheme != "https") || page->host.empty()) return HVBridgeTrust::None;
  // Site needs the same scheme, host and port. A page on the site's host under another port goes
  // on to the trusted hosts and can be Trusted at most. A site address that does not parse gives
  // no page the Site rank.
  if (const auto site = HVBridgeAddress::parse(settings.siteBase); site && site->sameOrigin(*page)) {
    return HVBridgeTrust::Site;
  }
  const bool trusted = std::any_of(settings.trustedHosts.begin(), settings.trustedHosts.end(),
                                   [&](const std::string& host) { return page->hostIsOrUnder(host); });
  return trusted ? HVBridgeTrust::Trusted : HVBridgeTrust::None;
}

HVJavascriptBridge::HVJavascriptBridge(HVJavascriptBridgeHost& host, HVJavascriptBridgeSettings settings)
    : host_(host),
      settings_(std::make_shared<const HVJavascriptBridgeSettings>(std::move(settings))),
      scanAsker_(nextAsker()) {
  // Registered for the bridge's whole life, unlike the login and send observers, which are added
  // when an action needs them.
  HVNotificationCenter::addObserverHVQRCodeCallBackNotificationWithTaget(
      this, owner_.guard([this](const HVNotification& note) { scanResult(note.object, note.userInfo); }));
}

// The scan observer is not taken down before this, and a login or send observer may still be
// waiting when the bridge goes.
HVJavascriptBridge::~HVJavascriptBridge() { HVNotificationCenter::removeObserver(this); }

HVJavascriptBridge::Decision HVJavascriptBridge::decide(const std::string& address, bool isMainFrame) {
  // Looked for in the raw text before any parsing, so it wins over the bridge scheme. A frame that
  // goes there is refused as well, but closes nothing.
  if (address.find("returnmobileview") != std::string::npos) {
    if (isMainFrame && host_.isOnScreen()) host_.open({.kind = HVBridgeRoute::Close});
    return Decision::Refuse;
  }
  const auto parsed = HVBridgeAddress::parse(address);
  // An address that does not parse is not the bridge's and is left to load. The action itself does
  // not run here but in call.
  return parsed && parsed->scheme == kScheme ? Decision::Refuse : Decision::Load;
}

HVBridgeAsker HVJavascriptBridge::currentPage() const {
  const auto page = host_.page();
  // With no page the asker keeps its defaults, and its rank of None makes call refuse it.
  if (!page) return {};
  return {bridgeTrustOf(page->topLevelUrl(), *settings_), page->pageNumber()};
}

void HVJavascriptBridge::call(const std::string& address, const std::string& callerOrigin) {
  const auto parsed = HVBridgeAddress::parse(address);
  if (!parsed || parsed->scheme != kScheme) return;
  // Taken before the action runs, so the page number is that of the page that asked. The min below
  // relies on HVBridgeTrust listing its values from least to most trusted.
  auto asker = currentPage();
  // A frame inside the page is trusted as far as its own origin is, and never further than the page, which
  // gets the answers.
  asker.trust = std::min(asker.trust, bridgeTrustOf(callerOrigin, *settings_));
  if (asker.trust == HVBridgeTrust::None) {
    // The origin is cut to 200 characters to keep the log line short.
    HVLog::line("web bridge: refused a call from a frame that may not call (" + callerOrigin.substr(0, 200) + ")");
    return;
  }
  if (!host_.isOnScreen()) {
    HVLog::line("web bridge: refused a call from a page that is not on screen");
    return;
  }
  const Action* action = actionNamed(parsed->host);
  // An unknown action, like one with too few arguments below, is dropped without an answer.
  if (!action) return;
  // Split while still escaped, so a "%26" inside an argument does not divide it; the handlers that
  // need plain text decode afterwards. Empty arguments count: "a&&" makes three, enough for
  // onShare, while "a&b" makes two and is dropped.
  const auto arguments = splitText(parsed->query().value_or(""), '&');
  if (arguments.size() < action->minimum) return;
  run(action->name, arguments, asker);
}

// Expects a name from kActions and at least its minimum of arguments, both settled by call.
void HVJavascriptBridge::run(const std::string& action, const Arguments& arguments, const HVBridgeAsker& asker) {
  if (action == "onLogin") return onLogin(asker);
  if (action == "getUserInfo") return getUserInfo(asker);
  if (action == "onLogout") return logout(asker);
  if (action == "onShare") return share(arguments, asker);
  if (action == "getAppVersion") return getAppVersion(asker);
  if (action == "usercenter") return host_.open({.kind = HVBridgeRoute::UserCenter, .id = arguments[0]});
  if (action == "pulishTopic") return pulishTopic(arguments, asker);
  if (action == "replyTopic") return replyTopic(arguments, asker);
  if (action == "topicDetail") return topicDetail(arguments);
  if (action == "scan") return scan(asker);
  if (action == "urlRequest") return urlRequest(arguments);
  if (action == "imagePreview") return imagePreview(arguments);
  if (action == "customButton") return customButton(arguments);
  if (action == "encrypt") return encrypt(arguments, asker);
  if (action == "getLocation") return getLocation(asker);
  // Reached by whatever no branch above took, so a name added to kActions without a branch here
  // would close the screen.
  host_.open({.kind = HVBridgeRoute::Close});  // closeActivity
}

boost::json::object HVJavascriptBridge::userPart(HVBridgeTrust trust) const {
  const auto record = HVUserData::sharedInstance().getCurrentUserInforDic();
  const auto text = [&](std::string_view key) { return textIfPresent(record.if_contains(key)); };
  boost::json::object part;
  hv_setObject(part, text("uid"), "userId");
  hv_setObject(part, text("userName"), "userName");
  hv_setObject(part, text("avator"), "userAvator");
  hv_setObject(part, text("sex"), "userSex");
  hv_setObject(part, text("score"), "userScore");
  hv_setObject(part, text("gold"), "userGold");
  // The session goes to the site's own pages alone; a Trusted page gets the fields above without
  // it.
  if (trust == HVBridgeTrust::Site) {
    hv_setObject(part, text("token"), "token");
    hv_setObject(part, text("secret"), "secret");
  }
  return part;
}

boost::json::object HVJavascriptBridge::devicePart() const {
  const auto device = HVDeviceIdentity::sharedInstance().data();
  boost::json::object part;
  hv_setObject(part, textIfPresent(device.if_contains("IMSI")), "device");
  hv_setObject(part, textIfPresent(device.if_contains("longitude")), "lng");
  hv_setObject(part, textIfPresent(device.if_contains("latitude")), "lat");
  part["os"] = HVGetCurrentDeviceModel();
  return part;
}

// Handlers write a plain "OK" or "FAIL" and this turns it into the wording of the kind. ShareType
// keeps the outcome, "FAIL" becoming "SHARE_FAIL", and leaves other texts alone; UserType and
// LogoutType overwrite whatever stands there.
void HVJavascriptBridge::rewriteErrmsg(boost::json::object& payload, int type) {
  const auto* errmsg = payload.if_contains("errmsg");
  // Copied out first, because the assignments below overwrite the value errmsg points at.
  const std::string was = errmsg && errmsg->is_string() ? std::string(errmsg->as_string()) : std::string();
  switch (type) {
    case UserType:
      payload["errmsg"] = "OK";
      break;
    case ShareType:
      if (was == "OK") payload["errmsg"] = "SHARE_OK";
      if (was == "FAIL") payload["errmsg"] = "SHARE_FAIL";
      break;
    case LogoutType:
      payload["errmsg"] = "LOGOUT_OK";
      break;
    default:
      break;
  }
}

std::string HVJavascriptBridge::jsonStringWith(const boost::json::object& payload) {
  return boost::json::serialize(payload);
}

void HVJavascriptBridge::answer(const std::string& callback, const boost::json::object& payload, double delay,
                                const HVBridgeAsker& asker) {
  answerScript(callbackScript(callback, payload), delay, asker);
}

void HVJavascriptBridge::answerScript(std::string script, double delay, const HVBridgeAsker& asker) {
  // Captures the page, the settings and the asker instead of this, so a delayed answer needs
  // nothing from a bridge that may be gone by then.
  auto send = [page = host_.page(), settings = settings_, script = std::move(script), asker] {
    if (!page) return;
    // Tested when the script is sent, not when it was asked for. The number catches another page
    // having loaded; the rank catches an address that changed under the same number, so a payload
    // built for Site does not run in a page that is now only Trusted.
    if (page->pageNumber() != asker.page || bridgeTrustOf(page->topLevelUrl(), *settings) < asker.trust) {
      HVLog::line("web bridge: an answer was dropped, the page that asked has gone");
      return;
    }
    page->runJavaScript(script);
  };
  // Without a delay the script is handed over before the handler continues, and so ahead of
  // delayed answers the same handler asked for earlier.
  if (delay <= 0) {
    send();
  } else {
    host_.runAfter(delay, std::move(send));
  }
}

// Changes the caller's payload in place, so the action's own callback, sent afterwards with the
// same object, carries the rewritten "errmsg" too.
void HVJavascriptBridge::javaScriptFromString(boost::json::object& payload, int type, const HVBridgeAsker& asker) {
  rewriteErrmsg(payload, type);
  answer("tessalyCallBack", payload, kAnswerDelay, asker);
}

void HVJavascriptBridge::onLogin(const HVBridgeAsker& asker) {
  // A member who already has a token is answered without the login screen.
  if (!isEmpty(HVUserData::sharedInstance().currentUserValue("token"))) return login(asker);
  host_.open({.kind = HVBridgeRoute::Login});
  // Read before loginCaller_ is overwritten. Two requests before a login leave one observer and
  // one answer, which goes to the later asker.
  const bool observing = loginCaller_.has_value();
  loginCaller_ = asker;
  if (observing) return;
  HVNotificationCenter::addObserverHVUserLoginNotificationWithTaget(
      this, owner_.guard([this](const HVNotification& note) {
        // Other notices of this kind leave the caller waiting.
        if (note.object != "login" || !loginCaller_) return;
        // Emptied before login runs, so that a later onLogin sees no caller and registers again.
        const auto caller = *std::exchange(loginCaller_, std::nullopt);
        HVNotificationCenter::removeObserverHVUserLoginNotificationWithTaget(this);
        login(caller);
      }));
}

void HVJavascriptBridge::login(const HVBridgeAsker& asker) {
  if (asker.trust == HVBridgeTrust::None) return;
  auto payload = userPart(asker.trust);
  for (const auto& item : devicePart()) payload[item.key()] = item.value();
  payload["errmsg"] = "OK";
  payload["errInfo"] = HVLocalizedString("ZV_javascript_login_ok");
  // Both answers have the same delay, so the generic callback arrives first, in the order asked.
  javaScriptFromString(payload, UserType, asker);
  answer("TessalyJavascriptBridge.loginCallBack", payload, kAnswerDelay, asker);
}

void HVJavascriptBridge::getUserInfo(const HVBridgeAsker& asker) {
  const bool loggedIn = !isEmpty(HVUserData::sharedInstance().currentUserValue("token"));
  boost::json::object payload = loggedIn ? userPart(asker.trust) : boost::json::object();
  // A page tells the two cases apart by "errInfo" and by the missing user fields; "errmsg" is "OK"
  // in both.
  payload["errInfo"] = HVLocalizedString(loggedIn ? "ZV_javascript_userinfo_ok" : "ZV_javascript_on_login");
  for (const auto& item : devicePart()) payload[item.key()] = item.value();
  payload["errmsg"] = "OK";
  javaScriptFromString(payload, UserType, asker);
  // Sent at once, so it reaches the page before the generic callback, which waits 0.3 seconds
  // although it was asked first.
  answer("TessalyJavascriptBridge.userInfoCallBack", payload, 0, asker);
}

void HVJavascriptBridge::logout(const HVBridgeAsker& asker) {
  auto payload = devicePart();
  const auto uid = HVUserData::sharedInstance().currentUserValue("uid");
  // Needs both a stored uid and a current user other than kNobody; otherwise nothing is cleared
  // and no screen is popped.
  const bool loggedIn = uid && HVUserData::sharedInstance().currentUid() != HVUserData::kNobody;
  if (loggedIn) {
    const boost::json::value uidValue(*uid);
    HVUserData::sharedInstance().clearUserSetWithUid(&uidValue);
  }
  payload["errmsg"] = loggedIn ? "OK" : "FAIL";
  payload["errInfo"] = HVLocalizedString(loggedIn ? "ZV_javascript_logout_ok" : "ZV_javascript_on_login");
  javaScriptFromString(payload, LogoutType, asker);
  answer("TessalyJavascriptBridge.logoutCallBack", payload, 0, asker);
  // Comes last, after the logout callback has been sent; the generic one is still waiting and
  // holds the page itself, so it can outlast the screen.
  if (loggedIn) host_.open({.kind = HVBridgeRoute::PopToRoot});
}

void HVJavascriptBridge::share(const Arguments& arguments, const HVBridgeAsker& asker) {
  HVShareMode mode;
  // In the order of the arguments: title, content, address.
  std::string* fields[] = {&mode.shareTitle, &mode.shareContent, &mode.shareUrl};
  for (std::size_t i = 0; i < 3; ++i) {
    if (arguments[i].empty()) continue;
    const auto decoded = percentDecodedUtf8(arguments[i]);
    // One field that cannot be decoded cancels the whole share, and the page gets no answer.
    if (!decoded) return;
    *fields[i] = *decoded;
  }
  // The asker travels with the callback, so the result belongs to the page that asked even if
  // another is shown when the share ends.
  host_.share(mode, owner_.guard([this, asker](int platform, bool success) { shareAnswer(platform, success, asker); }));
}

// A share from the menu has no asker, so the page shown now stands in for it.
void HVJavascriptBridge::shareCallBackShareType(int platform, bool success) {
  shareAnswer(platform, success, currentPage());
}

void HVJavascriptBridge::shareAnswer(int platform, bool success, const HVBridgeAsker& asker) {
  // Matters for shares from the menu, which did not pass through call: the page shown may have no
  // rank.
  if (asker.trust == HVBridgeTrust::None) return;
  boost::json::object payload = devicePart();
  const auto user = userPart(asker.trust);
  // userPart leaves token and secret out below Site, so other pages get at most the id.
  for (const char* key : {"userId", "token", "secret"}) {
    if (const auto* value = user.if_contains(key)) payload[key] = *value;
  }
  static const std::pair<int, const char*> kPlatforms[] = {{16, "SHARE_SDK"}, {17, "WECHAT"}, {18, "MOMENTS"},
                                                           {19, "QZONE"},     {22, "QQ"},     {23, "WEIBO"}};
  // A platform code outside the table leaves "sharePlat" out of the payload.
  for (const auto& [code, name] : kPlatforms) {
    if (code == platform) payload["sharePlat"] = name;
  }
  payload["errmsg"] = success ? "OK" : "FAIL";
  payload["errInfo"] = HVLocalizedString(success ? "ZV_javascript_share_ok" : "ZV_javascript_share_fail");
  javaScriptFromString(payload, ShareType, asker);
  answer("TessalyJavascriptBridge.shareCallBack", payload, kAnswerDelay, asker);
}

void HVJavascriptBridge::getAppVersion(const HVBridgeAsker& asker) {
  // Sent at once and without the generic tessalyCallBack that login, getUserInfo, logout and share
  // also use.
  answer("TessalyJavascriptBridge.versionCallBack",
         {{"version", settings_->appVersion}, {"build", settings_->build}, {"platform", "ios"}}, 0, asker);
}

void HVJavascriptBridge::pulishTopic(const Arguments& arguments, const HVBridgeAsker& asker) {
  const auto title = arguments[2].empty() ? std::optional<std::string>("") : percentDecodedUtf8(arguments[2]);
  if (!title) return;
  HVBridgeRoute route{.boardId = arguments[1], .title = *title};
  // The first argument picks the composer: 1 for FastText, 2 for Publish, 3 for Poll. Any other
  // number returns before an observer is added or a screen opened.
  switch (integerOfText(arguments[0])) {
    case 1:
      route.kind = HVBridgeRoute::FastText;
      route.showTitle = booleanOfText(arguments[4]);
      break;
    case 2:
      route.kind = HVBridgeRoute::Publish;
      route.classificationId = arguments[3];
      break;
    case 3:
      route.kind = HVBridgeRoute::Poll;
      break;
    default:
      return;
  }
  // Set up before the composer opens, so that its result finds the caller already waiting.
  observeSendResult("TessalyJavascriptBridge.pulishTopicCallBack", asker);
  host_.open(route);
}

void HVJavascriptBridge::replyTopic(const Arguments& arguments, const HVBridgeAsker& asker) {
  observeSendResult("TessalyJavascriptBridge.replyTopicCallBack", asker);
  // The page names the reply target before the board: "5&9&2" gives id 5, replyToId 9 and boardId
  // 2.
  host_.open({.kind = HVBridgeRoute::Reply, .id = arguments[0], .boardId = arguments[2], .replyToId = arguments[1]});
}

// One registration answers the next send result for every callback asked since, each to the page that asked,
// then ends.
void HVJavascriptBridge::observeSendResult(const std::string& callback, const HVBridgeAsker& asker) {
  // The same callback asked again by the same page is listed once, so one result does not answer
  // it twice.
  const bool asked = std::any_of(pendingSends_.begin(), pendingSends_.end(), [&](const PendingSend& send) {
    return send.callback == callback && send.asker.page == asker.page;
  });
  if (!asked) pendingSends_.push_back({callback, asker});
  if (pendingSends_.size() > 1) return;
  HVNotificationCenter::addObserverHVSendTopicCallBackNotificationWithTaget(
      this, owner_.guard([this](const HVNotification& note) {
        // The list is emptied before the answers go out, so a request made from then on waits for
        // the next result.
        const auto sends = std::exchange(pendingSends_, {});
        HVNotificationCenter::removeObserverHVSendTopicCallBackNotificationWithTaget(this);
        for (const auto& send : sends) answer(send.callback, note.userInfo, kAnswerDelay, send.asker);
      }));
}

void HVJavascriptBridge::topicDetail(const Arguments& arguments) {
  // Only the exact text "1" in the third argument means a topic; anything else opens an article.
  host_.open({.kind = arguments[2] == "1" ? HVBridgeRoute::Topic : HVBridgeRoute::Article, .id = arguments[0]});
}

void HVJavascriptBridge::scan(const HVBridgeAsker& asker) {
  // A new scan replaces the asker of an earlier one, so a result goes to the latest page that
  // asked.
  scanCaller_ = asker;
  host_.open({.kind = HVBridgeRoute::Scan, .id = scanAsker_});
}

void HVJavascriptBridge::scanResult(const std::optional<std::string>& asker, const boost::json::object& userInfo) {
  // Results of scans started by other bridges arrive here too, and a result without an id matches
  // none.
  if (asker != scanAsker_) return;
  answer("TessalyJavascriptBridge.scanCallBack", userInfo, kScanAnswerDelay, scanCaller_);
}

void HVJavascriptBridge::urlRequest(const Arguments& arguments) {
  // The address has to come escaped, since a bare "&" in it would have been split off in call.
  const auto address = percentDecodedUtf8(arguments[0]);
  if (!address) return;
  host_.open({.kind = HVBridgeRoute::Browser, .urls = {*address}});
}

void HVJavascriptBridge::imagePreview(const Arguments& arguments) {
  const auto list = percentDecodedUtf8(arguments[0]);
  if (!list) return;
  // The list is decoded before it is split, so "a%2Cb" also gives two pictures. The index is
  // clamped to 0 to 1048576 while still 64 bits wide, which keeps the cast to int in range; it is
  // not compared with the number of pictures.
  host_.open({.kind = HVBridgeRoute::ImagePreview,
              .urls = splitText(*list, ','),
              .index = static_cast<int>(std::clamp<std::int64_t>(integerOfText(arguments[1]), 0, 1 << 20))});
}

void HVJavascriptBridge::customButton(const Arguments& arguments) {
  const auto text = percentDecodedUtf8(arguments[0]);
  if (!text) return;
  // Text that decodes but is not JSON still reaches the host, as nothing; a broken escape does not
  // get this far.
  host_.loadTopBarButton(parseJson(*text));
}

void HVJavascriptBridge::encrypt(const Arguments& arguments, const HVBridgeAsker& asker) {
  const auto source = percentDecodedUtf8(arguments[0]);
  if (!source) return;
  // The decoded text is digested with the key behind it. "source" returns that text to the page,
  // while the key itself is not part of the answer.
  const auto digest = stringFromMD5(*source + settings_->scriptClientKey).value_or("");
  answer("TessalyJavascriptBridge.encryptCallBack", {{"source", *source}, {"encrypt", digest}}, 0, asker);
}

void HVJavascriptBridge::getLocation(const HVBridgeAsker& asker) {
  locationCaller_ = asker;
  host_.requestPosition(owner_.guard([this](std::shared_ptr<const TSLLocationModel> place) {
    // The host may call back for every later fix; only the first after a request finds a caller. A
    // second request before that replaces the first one's asker.
    if (!locationCaller_) return;
    const auto caller = *std::exchange(locationCaller_, std::nullopt);
    boost::json::object payload;
    // Without a place, or with one that names no city, the stored device position is used and
    // "address" is left out.
    if (!place || place->city.empty()) {
      const auto device = HVDeviceIdentity::sharedInstance().data();
      hv_setObject(payload, textIfPresent(device.if_contains("longitude")), "lng");
      hv_setObject(payload, textIfPresent(device.if_contains("latitude")), "lat");
    } else {
      char number[64];
      // Coordinates go out as text with six decimals: 113.5 becomes "113.500000".
      std::snprintf(number, sizeof number, "%f", place->lng);
      payload["lng"] = number;
      std::snprintf(number, sizeof number, "%f", place->lat);
      payload["lat"] = number;
      payload["address"] = place->simpleAddress;
    }
    answer("TessalyJavascriptBridge.locationCallBack", payload, 0, caller);
  }));
}

}  // namespace hv
