// The page side of the client's bridge. A call becomes a navigation of a hidden frame to
// "tessaly://action?arg&arg", one call at a time, so two calls made in one turn both arrive.
// The client answers by calling the callbacks below, which a page replaces with its own.
(function () {
  if (typeof window.TessalyJavascriptBridge === 'object') return;
  var queue = [];
  var sending = false;
  // A frame removed before the client has its call takes the call with it, however long the client takes
  // (a busy machine can hold it for seconds): each stays until the client says its call arrived, or for half a
  // minute when it never does (an address no frame can go to never reaches the client).
  var waiting = [];
  var frameLife = 30000;

  function sendNext() {
    if (queue.length === 0) {
      sending = false;
      return;
    }
    sending = true;
    var frame = document.createElement('iframe');
    frame.style.display = 'none';
    frame.src = queue.shift();
    (document.body || document.documentElement).appendChild(frame);
    waiting.push(frame);
    setTimeout(function () { drop(frame); }, frameLife);
    setTimeout(sendNext, 0);
  }

  function drop(frame) {
    var at = waiting.indexOf(frame);
    if (at >= 0) waiting.splice(at, 1);
    if (frame.parentNode) frame.parentNode.removeChild(frame);
  }

  // The client reads the address with its action in lower case and its arguments decoded where it can.
  function comparable(address) {
    var text = address;
    try {
      text = decodeURIComponent(address);
    } catch (e) {}
    var query = text.indexOf('?');
    return query < 0 ? text.toLowerCase() : text.slice(0, query).toLowerCase() + text.slice(query);
  }

  function arrived(address) {
    var wanted = comparable(address);
    for (var i = 0; i < waiting.length; ++i) {
      if (comparable(waiting[i].src) === wanted) return drop(waiting[i]);
    }
  }

  function send(address) {
    queue.push(address);
    if (!sending) sendNext();
  }

  function call(action, args) {
    var address = 'tessaly://' + action;
    if (args && args.length) {
      address += '?' + args.map(function (arg) {
        return encodeURIComponent(arg === undefined || arg === null ? '' : String(arg));
      }).join('&');
    }
    send(address);
  }

  function ignore() {}

  window.TessalyJavascriptBridge = {
    call: call,
    send: send,
    arrived: arrived,
    onLogin: function () { call('onLogin'); },
    getUserInfo: function () { call('getUserInfo'); },
    onLogout: function () { call('onLogout'); },
    onShare: function (title, content, url) { call('onShare', [title, content, url]); },
    getAppVersion: function () { call('getAppVersion'); },
    usercenter: function (uid) { call('usercenter', [uid]); },
    pulishTopic: function (type, boardId, title, classificationId, showTitle) {
      call('pulishTopic', [type, boardId, title, classificationId, showTitle]);
    },
    replyTopic: function (topicId, replyToId, boardId) { call('replyTopic', [topicId, replyToId, boardId]); },
    topicDetail: function (id, unused, kind) { call('topicDetail', [id, unused, kind]); },
    scan: function () { call('scan'); },
    urlRequest: function (url) { call('urlRequest', [url]); },
    imagePreview: function (urls, index) { call('imagePreview', [[].concat(urls).join(','), index]); },
    customButton: function (description) {
      call('customButton', [typeof description === 'string' ? description : JSON.stringify(description)]);
    },
    encrypt: function (text) { call('encrypt', [text]); },
    getLocation: function () { call('getLocation'); },
    closeActivity: function () { call('closeActivity'); },
    loginCallBack: ignore,
    userInfoCallBack: ignore,
    logoutCallBack: ignore,
    shareCallBack: ignore,
    versionCallBack: ignore,
    pulishTopicCallBack: ignore,
    replyTopicCallBack: ignore,
    scanCallBack: ignore,
    encryptCallBack: ignore,
    locationCallBack: ignore
  };
  if (typeof window.tessalyCallBack !== 'function') window.tessalyCallBack = ignore;
})();
