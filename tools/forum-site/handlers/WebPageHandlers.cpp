// Web pages that call the client's bridge, for tests and the demo. A page runs the bridge addresses of its
// query ("call", in order) once the bridge is there, and posts every callback it gets to /web/record, numbered
// in the order they came. The same pages on a second site are a foreign origin.
#include <cstdlib>
#include <string>

#include "ForumSite.h"
#include "SitePictures.h"

namespace forumsite {
namespace {

const char* const kRecorder = R"JS(
var seq = 0;
function record(name, payload) {
  var x = new XMLHttpRequest();
  x.open('POST', '/web/record', true);
  x.setRequestHeader('Content-Type', 'application/json');
  x.send(JSON.stringify({seq: ++seq, name: name, payload: payload, page: location.pathname}));
}
var callbacks = ['loginCallBack', 'userInfoCallBack', 'logoutCallBack', 'shareCallBack', 'versionCallBack',
  'pulishTopicCallBack', 'replyTopicCallBack', 'scanCallBack', 'encryptCallBack', 'locationCallBack'];
function runQueryCalls() {
  new URLSearchParams(location.search).getAll('call').forEach(function (address) {
    TessalyJavascriptBridge.send(address);
  });
}
)JS";

// Waits for the client's script, replaces its callbacks, then calls.
const char* const kInjectedBridgePage = R"JS(
function start() {
  if (typeof TessalyJavascriptBridge !== 'object') { setTimeout(start, 20); return; }
  callbacks.forEach(function (name) {
    TessalyJavascriptBridge[name] = function (payload) { record(name, payload); };
  });
  window.tessalyCallBack = function (payload) { record('tessalyCallBack', payload); };
  record('ready', {});
  runQueryCalls();
}
start();
)JS";

// Brings its own bridge object, which the client must not replace.
const char* const kOwnBridgePage = R"JS(
window.TessalyJavascriptBridge = {
  own: true,
  send: function (address) {
    var frame = document.createElement('iframe');
    frame.style.display = 'none';
    frame.src = address;
    document.body.appendChild(frame);
  }
};
callbacks.forEach(function (name) {
  TessalyJavascriptBridge[name] = function (payload) { record(name, payload); };
});
window.tessalyCallBack = function (payload) { record('tessalyCallBack', payload); };
window.addEventListener('load', function () {
  record('ready', {own: TessalyJavascriptBridge.own === true});
  runQueryCalls();
});
)JS";

// Calls the client by moving a frame itself, as pages written for the app's web views do: "by" says which frame
// and when (inline: the page's own, while it loads; load: the page's own, from its load handler; frame: one
// hidden frame given each call's address in turn, the first while the page loads). Each call is made once the
// one before it was answered.
const char* const kMovingCallsPage = R"JS(
var query = new URLSearchParams(location.search);
var pending = query.getAll('call');
var by = query.get('by');
function callNext() {
  var address = pending.shift();
  if (!address) return;
  if (by === 'frame') document.getElementById('calls').src = address;
  else location.href = address;
}
window.TessalyJavascriptBridge = {};
callbacks.forEach(function (name) {
  TessalyJavascriptBridge[name] = function (payload) { record(name, payload); callNext(); };
});
window.tessalyCallBack = function (payload) { record('tessalyCallBack', payload); };
if (by === 'load') window.onload = callNext;
else callNext();
)JS";

// A widget of another origin inside a site page: it calls the client the way the bridge's script does, through
// hidden frames, and by sending its own frame to the addresses under "go".
const char* const kWidgetPage = R"JS(
function send(address) {
  var frame = document.createElement('iframe');
  frame.style.display = 'none';
  frame.src = address;
  document.body.appendChild(frame);
}
window.addEventListener('load', function () {
  var query = new URLSearchParams(location.search);
  record('ready', {origin: location.origin});
  query.getAll('call').forEach(send);
  setTimeout(function () {
    query.getAll('go').forEach(function (address) { location.href = address; });
    setTimeout(function () { record('sent', {}); }, 200);
  }, 50);
});
)JS";

// A site page with a widget frame: the frame's address under "widget", else the widget on the site's other
// origin (the same server by its name) asking for what only the site's own pages may do.
const char* const kFramedPage = R"JS(
(function () {
  var frame = document.getElementById('widget');
  var other = location.protocol + '//localhost:' + location.port + '/web/widget.html';
  frame.src = new URLSearchParams(location.search).get('widget') ||
      other + '?call=' + encodeURIComponent('tessaly://scan') + '&go=' + encodeURIComponent('tessaly://onLogout');
})();
)JS";

const char* const kPanelsPage = R"JS(
function ask() { record('confirm', {answer: confirm('确定要提交吗？')}); }
function tell() { alert('提交成功'); record('alert', {}); }
)JS";

std::string page(const std::string& title, const std::string& script, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" +
         (title.empty() ? std::string() : "<title>" + title + "</title>") +
         "<meta name=\"viewport\" content=\"width=device-width\"></head><body style=\"margin:0;padding:12px;"
         "font-family:sans-serif\">" +
         body + "<script>" + kRecorder + script + "</script></body></html>";
}

std::string links(const std::string& base) {
  return "<p><a id=\"next\" href=\"" + base + "/web/next.html\">下一页</a></p>"
         "<p><a id=\"close\" href=\"" + base + "/web/returnmobileview\">返回客户端</a></p>"
         "<p><a id=\"inquery\" href=\"" + base + "/web/next.html?go=tessaly://scan\">带参数的链接</a></p>"
         "<p><a id=\"mail\" href=\"mailto:tea@example.org\">写信</a></p>";
}

std::optional<RawReply> webPage(const ForumSite& site, const RecordedRequest& request) {
  const std::string name = request.path.substr(request.path.find_last_of('/') + 1);
  const std::string base = site.baseUrl();
  std::string html;
  if (name == "record") {
    return RawReply{"application/json", "{}"};
  } else if (name == "download-qr.png") {
    return RawReply{"image/png", SitePictures::drawCodePng(base + "/download", 300)};
  } else if (name == "bridge.html") {
    html = page("网页互动", kInjectedBridgePage, "<h2>网页互动</h2><p>这一页通过客户端的接口取用户信息。</p>" + links(base));
  } else if (name == "own.html") {
    html = page("自带接口", kOwnBridgePage, "<h2>自带接口</h2>" + links(base));
  } else if (name == "notitle.html") {
    html = page("", kInjectedBridgePage, "<p>这一页没有标题。</p>" + links(base));
  } else if (name == "framed.html") {
    html = page("带小部件的页面", std::string(kFramedPage) + kInjectedBridgePage,
                "<h2>带小部件的页面</h2><p>下面的小部件来自另一个来源。</p>"
                "<iframe id=\"widget\" style=\"width:100%;height:120px;border:1px solid #ccc\"></iframe>" +
                    links(base));
  } else if (name == "calls.html") {
    html = page("自己调用", kMovingCallsPage,
                "<h2>自己调用</h2><iframe id=\"calls\" style=\"display:none\"></iframe>" + links(base));
  } else if (name == "moved") {
    // An ad server's answer that sends its frame on at once, wherever "to" says, with the redirect status
    // "status" names (302 unless it names another).
    const auto params = queryParams(request.query);
    const auto to = params.find("to");
    const auto status = params.find("status");
    return RawReply{"text/html; charset=utf-8", "", to == params.end() ? base : to->second,
                    status == params.end() ? 302 : std::atoi(status->second.c_str())};
  } else if (name == "widget.html") {
    html = page("小部件", kWidgetPage, "<p>小部件：想要退出登录、打开扫一扫。</p>");
  } else if (name == "next.html") {
    html = page("第二页", kInjectedBridgePage, "<h2>第二页</h2><p>从第一页链接过来。</p>");
  } else if (name == "invite-rule.html") {
    html = page("活动规则", "", "<h2>活动规则</h2><p>每邀请一位新用户下载并填写你的邀请码，你可获得奖励，奖励可兑换话费或金币。</p>");
  } else if (name == "panels.html") {
    html = page("提示框", kPanelsPage,
                "<h2>提示框</h2><button id=\"ask\" onclick=\"ask()\">提交</button>"
                "<button id=\"tell\" onclick=\"tell()\">提示</button>");
  } else {
    return std::nullopt;
  }
  return RawReply{"text/html; charset=utf-8", html};
}

}  // namespace

void registerWebPageHandlers(ForumSite& site) {
  site.routeFiles("/web/", [&site](const RecordedRequest& r) { return webPage(site, r); });
}

}  // namespace forumsite
