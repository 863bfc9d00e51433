#include "engine/web/ScreenKeyboard.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/Input.h"
#include "engine/TextFocus.h"
#include "engine/ui/UiNode.h"

// `idCard`: the field takes digits and X; `top`, `bottom`: what must stay in view above the
// keyboard, in the game's screen units from its top.
EM_JS(void, fennicrest_screen_keyboard, (int on, int idCard, double top, double bottom), {
    if (Module.fennicrestScreenKeyboard) Module.fennicrestScreenKeyboard(on, idCard, top, bottom);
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
    // A form's submit button sits below its fields: that much stays in view with the field.
    constexpr float KeptBelowField = 360;
    constexpr float ScreenHeight = 1280;
    int idCard = 0;
    double top = 0, bottom = 0;
    if (UiNode* field = TextFocus::Instance().Focused()) {
        const auto rect = field->WorldRect();
        top = ScreenHeight - (rect.y + rect.h);
        bottom = ScreenHeight - rect.y + KeptBelowField;
        idCard = field->TextInput && field->TextInput->filter == UiTextInput::Filter::IdCard;
    }
    fennicrest_screen_keyboard(on ? 1 : 0, idCard, top, bottom);
#else
    (void)on;
#endif
}

}  // namespace com::ostrune::fennicrest
