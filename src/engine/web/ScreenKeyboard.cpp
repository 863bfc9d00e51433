/*
 * Joins the page's on-screen keyboard to the game's input: calls from the page become Text,
 * Compose and Edit events in the Input queue, and ShowScreenKeyboard passes the wish for a
 * keyboard to the page.
 */
#include "engine/web/ScreenKeyboard.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/Input.h"
#include "engine/TextFocus.h"

// A page whose Module lacks the function simply shows no keyboard.
EM_JS(void, fennicrest_screen_keyboard, (int on), {
    if (Module.fennicrestScreenKeyboard) Module.fennicrestScreenKeyboard(on);
});

namespace {
using com::ostrune::fennicrest::EditKey;
using com::ostrune::fennicrest::Input;

void QueueEdit(EditKey key) {
    Input::Instance().Queue({Input::EventKind::Edit, {}, {}, static_cast<int>(key), false});
}
}  // namespace

// Called by typing.pre.js.
extern "C" {
// C linkage and KEEPALIVE keep these functions exported under their plain names, though no C++
// here calls them.
EMSCRIPTEN_KEEPALIVE void fennicrest_screen_typed(const char* text) {
    Input::Instance().Queue({Input::EventKind::Text, {}, text});
}
EMSCRIPTEN_KEEPALIVE void fennicrest_screen_composing(const char* text) {
    Input::Instance().Queue({Input::EventKind::Compose, {}, text});
}
EMSCRIPTEN_KEEPALIVE void fennicrest_screen_backspace() {
    QueueEdit(EditKey::Backspace);
}
EMSCRIPTEN_KEEPALIVE void fennicrest_screen_enter() {
    QueueEdit(EditKey::Enter);
}
}
#endif

namespace com::ostrune::fennicrest {

void ShowScreenKeyboard(bool on) {
#ifdef __EMSCRIPTEN__
    fennicrest_screen_keyboard(on ? 1 : 0);
#else
    (void)on;
#endif
}

}  // namespace com::ostrune::fennicrest
