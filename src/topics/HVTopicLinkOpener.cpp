/*
 * Decides where an address leads: a topic page, the browser route or a toast. openPostLink first
 * asks siteThreadOf for a thread of the site and otherwise falls back to open, which completes the
 * address with browsableAddress and marks it with isSiteAddress. The site's base is read anew on
 * each check, so the answers follow its current value.
 */
#include "topics/HVTopicLinkOpener.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include "core/HVGlobal.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVGlobalUi.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVRouteTargets.h"
#include "framework/HVScreenRegistry.h"
#include "platform/Toast.h"

namespace hv {

namespace {

bool isDigits(const QString& text) {
  static const QRegularExpression digits("^[0-9]+$");
  return digits.match(text).hasMatch();
}

bool isWeb(const QUrl& url) { return url.scheme() == "http" || url.scheme() == "https"; }

// A port left out counts as the scheme's default: an https address without one matches the same
// host with 443, but not with 8443.
int effectivePort(const QUrl& url) { return url.port(url.scheme() == "https" ? 443 : 80); }

bool sameOrigin(const QUrl& a, const QUrl& b) {
  return isWeb(a) && a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         effectivePort(a) == effectivePort(b);
}

// A scheme is letters first, then letters, digits, "+", "-", "."; "host:8080" is a port, not a scheme.
bool hasScheme(const std::string& address) {
  static const QRegularExpression scheme("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])");
  return scheme.match(QString::fromStdString(address)).hasMatch();
}

}  // namespace

bool HVTopicLinkOpener::isSiteAddress(const std::string& address) {
  const auto base = VIDAZ_Data::sharedVIDAZ_Data().siteBase();
  if (!base) return false;
  // StrictMode leaves a malformed address without a scheme, so isWeb turns it down.
  return sameOrigin(QUrl(QString::fromStdString(address), QUrl::StrictMode), QUrl(QString::fromStdString(*base)));
}

std::optional<std::string> HVTopicLinkOpener::siteThreadOf(const std::string& address) {
  if (!isSiteAddress(address)) return std::nullopt;
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  const QUrlQuery query(url);
  if (query.hasQueryItem("tid")) {
    const auto page = query.queryItemValue("page");
    // With "tid=12" or "tid=12&page=1" the query settles the answer, and a tid that is not all
    // digits gives nothing without trying the path. "tid=12&page=3" goes on to the path test.
    if (!query.hasQueryItem("page") || page == "1") {
      const auto tid = query.queryItemValue("tid");
      return isDigits(tid) ? std::optional(tid.toStdString()) : std::nullopt;
    }
  }
  // The last path segment must start with "thread-" and name page 1: "thread-12-1-1.html" gives
  // 12, "thread-12-2-1.html" gives nothing.
  static const QRegularExpression thread("(?:^|/)thread-([0-9]+)-1-[^/]*$");
  const auto match = thread.match(url.path());
  if (match.hasMatch()) return match.captured(1).toStdString();
  return std::nullopt;
}

std::optional<std::string> HVTopicLinkOpener::browsableAddress(const std::string& address) {
  if (address.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  if (!hasScheme(address)) return "http://" + address;
  if (isWeb(QUrl(QString::fromStdString(address)))) return address;
  return std::nullopt;
}

void HVTopicLinkOpener::open(const std::string& address) {
  const auto browsable = browsableAddress(address);
  if (!browsable) {
    ui::Toast::show(HVLocalizedString("HV_Topic_link_unsupported"), 1.5);
    return;
  }
  // Tested on the completed address, since "host/a" has no scheme of its own and would fail isWeb.
  openUrlWithUrl(*browsable, isSiteAddress(*browsable));
}

void HVTopicLinkOpener::openPostLink(const std::string& address, const std::optional<std::string>& style) {
  if (const auto tid = siteThreadOf(address)) {
    route::TopicContent args;
    args.topicId = tid;
    args.style = style;
    HVNavigationHelper::push(HVScreenRegistry::shared().makeController("HVTopicContentViewController", args, *tid));
    return;
  }
  open(address);
}

}  // namespace hv
