// The daily run's scores go to the score server through the browser's fetch:
// the game asks with Module.tumboScoreFetch(id, method, url, body, token) and
// never waits; the answer comes back through tumbo_score_reply(id, status,
// body), status 0 when none came (offline, no server there, refused by CORS).
// The runs waiting to be sent are a file beside the saved progress, which
// web/prefs-sync.js keeps in IndexedDB with it.
Module['tumboScoreFetch'] = function (id, method, url, body, token) {
  var reply = function (status, text) {
    if (Module['calledRun']) Module['ccall']('tumbo_score_reply', null, ['number', 'number', 'string'], [id, status, text]);
  };
  var headers = {};
  if (body) headers['Content-Type'] = 'application/json';
  if (token) headers['Authorization'] = 'Bearer ' + token;
  var ask;
  try {
    ask = fetch(url, { method: method, headers: headers, body: body || undefined, credentials: 'omit', cache: 'no-store' });
  } catch (e) {
    reply(0, '');
    return;
  }
  ask.then(function (response) {
    return response.text().then(function (text) { reply(response.status, text); });
  }, function () { reply(0, ''); });
};
