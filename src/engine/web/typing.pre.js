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
  // While the keyboard covers the page's bottom (the page lets it overlay, so the game keeps
  // its scale), the canvas moves up just enough to show the field and what follows it.
  var keep = null;
  function keepInView() {
    var canvas = Module['canvas'];
    var viewport = window.visualViewport;
    var shift = 0;
    if (keep && viewport && viewport.height < window.innerHeight) {
      var scale = Math.min(window.innerWidth / 720, window.innerHeight / 1280);
      var top = (window.innerHeight - 1280 * scale) / 2;
      var fieldTop = top + keep.top * scale;
      var below = top + keep.bottom * scale;
      shift = Math.max(0, Math.min(fieldTop, below - viewport.height));
    }
    canvas.style.transform = shift ? 'translateY(' + (-shift) + 'px)' : '';
  }
  // A phone's number pad has no X, the last character of many identity cards: a key of the
  // page's own sits above the keyboard while such a field has the focus. Pressing it keeps the
  // focus (and the keyboard) where it is.
  var keyX = null;
  function showKeyX(on) {
    if (!keyX) {
      keyX = document.createElement('button');
      keyX.type = 'button';
      keyX.textContent = 'X';
      keyX.setAttribute('aria-label', 'X');
      keyX.style.cssText = 'position:fixed;right:8px;width:64px;height:48px;z-index:10;' +
          'font:600 24px sans-serif;color:#1b1625;background:#f4e9d0;border:0;' +
          'border-radius:8px;box-shadow:0 2px 6px rgba(0,0,0,.4);display:none;';
      keyX.addEventListener('pointerdown', function (e) { e.preventDefault(); });
      keyX.addEventListener('mousedown', function (e) { e.preventDefault(); });
      keyX.addEventListener('click', function (e) {
        e.preventDefault();
        send(_fennicrest_screen_typed, 'X');
      });
      document.body.appendChild(keyX);
    }
    keyX.style.display = on ? 'block' : 'none';
    placeKeyX();
  }
  function placeKeyX() {
    if (!keyX || keyX.style.display === 'none') return;
    var viewport = window.visualViewport;
    var bottom = viewport ? viewport.offsetTop + viewport.height : window.innerHeight;
    keyX.style.top = (bottom - 56) + 'px';
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', function () {
      keepInView();
      placeKeyX();
    });
  }
  Module['fennicrestScreenKeyboard'] = function (on, idCard, top, bottom) {
    if (!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches)) return;
    if (!field) make();
    if (on) {
      // An identity card takes digits and X: the phone's keypad with letters at hand.
      field.inputMode = idCard ? 'numeric' : 'text';
      field.setAttribute('pattern', idCard ? '[0-9Xx]*' : '.*');
      keep = {top: top, bottom: bottom};
      field.value = '';
      field.focus({preventScroll: true});
    } else {
      keep = null;
      field.blur();
    }
    showKeyX(on && !!idCard);
    keepInView();
  };
})();
