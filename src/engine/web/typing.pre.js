// A phone's on-screen keyboard for the game's text fields (ScreenKeyboard.cpp). SDL reads key
// events only, which a phone's keyboard hardly sends: on a touch screen a hidden input of the
// page takes the focus while a field of the game has it, and what is typed there goes to the
// game. Its keys stay away from SDL, so nothing arrives twice.
(function () {
  var field = null;
  function send(fn, text) {
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    fn(ptr);
    _free(ptr);
  }
  function make() {
    field = document.createElement('input');
    field.type = 'text';
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('aria-hidden', 'true');
    // 16 px: a phone zooms into smaller inputs.
    field.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;' +
        'border:0;padding:0;font-size:16px;';
    document.body.appendChild(field);
    field.addEventListener('keydown', function (e) {
      e.stopPropagation();
      if (e.key === 'Backspace') {
        _fennicrest_screen_backspace();
        e.preventDefault();
      } else if (e.key === 'Enter') {
        _fennicrest_screen_enter();
        e.preventDefault();
      }
    });
    field.addEventListener('keypress', function (e) { e.stopPropagation(); });
    field.addEventListener('keyup', function (e) { e.stopPropagation(); });
    field.addEventListener('compositionupdate', function (e) {
      send(_fennicrest_screen_composing, e.data || '');
    });
    field.addEventListener('compositionend', function (e) {
      send(_fennicrest_screen_composing, '');
      if (e.data) send(_fennicrest_screen_typed, e.data);
      field.value = '';
    });
    field.addEventListener('input', function (e) {
      if (e.isComposing) return;
      if (e.inputType === 'deleteContentBackward') _fennicrest_screen_backspace();
      else if (e.data) send(_fennicrest_screen_typed, e.data);
      field.value = '';
    });
  }
  Module['fennicrestScreenKeyboard'] = function (on) {
    if (!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches)) return;
    if (!field) make();
    if (on) {
      field.value = '';
      field.focus({preventScroll: true});
    } else {
      field.blur();
    }
  };
})();
