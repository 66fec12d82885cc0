#pragma once
// The bridge through which a web page calls the client: the page navigates to "tessaly://action?arg&arg", the
// bridge refuses that navigation, runs the action and answers with scripts run in the page in the order asked,
// some a moment later. No Qt: the web page component hosts it on the browser, the tests on a recorder.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVShareMode.h"
#include "core/HVOwner.h"
#include "core/TSLLocationModel.h"

namespace hv {

struct HVJavascriptBridgeSettings {
  std::string siteBase;                   // the forum site's address: its origin alone is sent the session
  std::vector<std::string> trustedHosts;  // further hosts whose pages may call the bridge
  std::string microSiteHost;              // pages there, and under it, are given the device's position
  std::string scriptClientKey;            // appended to what "encrypt" digests; never logged
  std::string appVersion;
  std::string build;

  // The build's site settings and package information, with the site's address as the request layer has it.
  static HVJavascriptBridgeSettings fromResources();
};

// How far the page at a call is trusted: not at all, as a trusted host, or as the site itself.
enum class HVBridgeTrust { None, Trusted, Site };
HVBridgeTrust bridgeTrustOf(const std::string& pageUrl, const HVJavascriptBridgeSettings& settings);

// Who made a call: how far it is trusted, and which page of the view was loaded then. Its answers go to that
// page alone, while the page there may still have them.
struct HVBridgeAsker {
  HVBridgeTrust trust = HVBridgeTrust::None;
  std::uint64_t page = 0;
};

// A screen an action opens; the component hands it to the router.
struct HVBridgeRoute {
  enum Kind { Close, Login, PopToRoot, UserCenter, FastText, Publish, Poll, Reply, Topic, Article, Scan, Browser,
              ImagePreview };
  Kind kind = Close;
  std::string id{};  // user, topic or article id; the scan's asker
  std::string boardId{};
  std::string title{};
  std::string classificationId{};
  std::string replyToId{};
  bool showTitle = false;
  std::vector<std::string> urls{};  // the browser's address, or the gallery's pictures
  int index = 0;
};

// The page the answers go to. It outlives its component while answers are pending, so a page whose screen has
// closed still receives them.
class HVBridgePage {
 public:
  virtual ~HVBridgePage() = default;
  virtual std::string topLevelUrl() const = 0;                // the address the page shows now
  virtual std::uint64_t pageNumber() const = 0;               // changes whenever another page loads
  virtual void runJavaScript(const std::string& script) = 0;  // after every script asked before it
};

class HVJavascriptBridgeHost {
 public:
  using ShareResult = std::function<void(int platform, bool success)>;
  using Position = std::function<void(std::shared_ptr<const TSLLocationModel>)>;

  virtual ~HVJavascriptBridgeHost() = default;
  virtual std::shared_ptr<HVBridgePage> page() = 0;
  // Whether the member sees the page now: a page under another screen, or in a tab not shown, runs no action.
  virtual bool isOnScreen() = 0;
  // Runs the task that many seconds later on the main loop; tasks of equal delay run in the order asked.
  virtual void runAfter(double seconds, std::function<void()> task) = 0;
  virtual void open(const HVBridgeRoute& route) = 0;
  virtual void share(const HVShareMode& mode, ShareResult result) = 0;
  // Every later position fix, or nothing when none could be had.
  virtual void requestPosition(Position position) = 0;
  // The page's button description: nothing when it is not JSON.
  virtual void loadTopBarButton(const std::optional<boost::json::value>& description) = 0;
};

class HVJavascriptBridge {
 public:
  static constexpr double kAnswerDelay = 0.3;
  static constexpr double kScanAnswerDelay = 1.0;
  enum class Decision { Load, Refuse };
  // The generic callback's kinds, which rewrite "errmsg".
  enum GenericType { UserType = 1, ShareType = 2, LogoutType = 3 };

  HVJavascriptBridge(HVJavascriptBridgeHost& host, HVJavascriptBridgeSettings settings);
  ~HVJavascriptBridge();
  HVJavascriptBridge(const HVJavascriptBridge&) = delete;
  HVJavascriptBridge& operator=(const HVJavascriptBridge&) = delete;

  // Decides one navigation of the page or of a frame in it: "returnmobileview" closes the screen when the page
  // itself goes there, a bridge address never loads, anything else does.
  Decision decide(const std::string& address, bool isMainFrame);
  // A bridge address called by a frame of the page: trusted as far as both the frame's origin and the page are,
  // and run only while the page is on screen.
  void call(const std::string& address, const std::string& callerOrigin);
  // The share result of a share the screen's menu started, for the page shown now.
  void shareCallBackShareType(int platform, bool success);
  // The id a scan started by this bridge carries back with its result.
  const std::string& scanAsker() const { return scanAsker_; }

  // The answer texts: "errmsg" rewritten by kind, and the payload as JSON.
  static void rewriteErrmsg(boost::json::object& payload, int type);
  static std::string jsonStringWith(const boost::json::object& payload);

 private:
  using Arguments = std::vector<std::string>;
  struct PendingSend {
    std::string callback;
    HVBridgeAsker asker;
  };

  // The page shown now, trusted as far as its address is.
  HVBridgeAsker currentPage() const;
  void run(const std::string& action, const Arguments& arguments, const HVBridgeAsker& asker);
  void onLogin(const HVBridgeAsker& asker);
  void login(const HVBridgeAsker& asker);
  void getUserInfo(const HVBridgeAsker& asker);
  void logout(const HVBridgeAsker& asker);
  void share(const Arguments& arguments, const HVBridgeAsker& asker);
  void shareAnswer(int platform, bool success, const HVBridgeAsker& asker);
  void getAppVersion(const HVBridgeAsker& asker);
  void pulishTopic(const Arguments& arguments, const HVBridgeAsker& asker);
  void replyTopic(const Arguments& arguments, const HVBridgeAsker& asker);
  void topicDetail(const Arguments& arguments);
  void scan(const HVBridgeAsker& asker);
  void urlRequest(const Arguments& arguments);
  void imagePreview(const Arguments& arguments);
  void customButton(const Arguments& arguments);
  void encrypt(const Arguments& arguments, const HVBridgeAsker& asker);
  void getLocation(const HVBridgeAsker& asker);
  void observeSendResult(const std::string& callback, const HVBridgeAsker& asker);
  void scanResult(const std::optional<std::string>& asker, const boost::json::object& userInfo);

  boost::json::object userPart(HVBridgeTrust trust) const;
  boost::json::object devicePart() const;
  // Sends a callback with its payload; it reaches only the page that asked, while that page may still have it.
  void answer(const std::string& callback, const boost::json::object& payload, double delay,
              const HVBridgeAsker& asker);
  void answerScript(std::string script, double delay, const HVBridgeAsker& asker);
  void javaScriptFromString(boost::json::object& payload, int type, const HVBridgeAsker& asker);

  HVJavascriptBridgeHost& host_;
  std::shared_ptr<const HVJavascriptBridgeSettings> settings_;
  std::string scanAsker_;
  HVBridgeAsker scanCaller_;
  std::optional<HVBridgeAsker> loginCaller_;     // the page waiting for the next login
  std::optional<HVBridgeAsker> locationCaller_;  // the page waiting for a position
  std::vector<PendingSend> pendingSends_;        // what a composer's result answers, in the order asked
  HVOwner owner_;
};

}  // namespace hv
