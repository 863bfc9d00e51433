// The browser's side of the game's web requests (WebRequestFetch.cpp): a form posted with
// fetch, no cookies or credentials, ended by the game's own time limit. The answer goes back
// to the game through fennicrest_web_request_done; the game hands it on at its next frame.
Module['fennicrestPostForm'] = function (id, url, body, limitMs, maxBytes) {
  var controller = new AbortController();
  var timedOut = false;
  var timer = setTimeout(function () {
    timedOut = true;
    controller.abort();
  }, limitMs);
  function toHeap(text) {
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  }
  function deliver(ok, status, text, error) {
    clearTimeout(timer);
    var textPtr = toHeap(text);
    var errorPtr = toHeap(error);
    _fennicrest_web_request_done(id, ok, status, textPtr, errorPtr, timedOut ? 1 : 0);
    _free(textPtr);
    _free(errorPtr);
  }
  fetch(url, {
    method: 'POST',
    headers: {'Content-Type': 'application/x-www-form-urlencoded'},
    body: body,
    credentials: 'omit',
    cache: 'no-store',
    signal: controller.signal,
  }).then(function (answer) {
    return answer.text().then(function (text) {
      if (text.length > maxBytes) deliver(0, 0, '', 'the answer is too large');
      else deliver(1, answer.status, text, '');
    });
  }).catch(function (e) {
    deliver(0, 0, '', timedOut ? 'timed out' : String((e && e.message) || e));
  });
};
