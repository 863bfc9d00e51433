/*
 * Shows a policy text, either for reading or as a question to agree or refuse. Popup loads and
 * fits the text and picks the buttons by whether it got a callback; Close hides the popup and
 * hands over the answer. Alongside, a routine started in the constructor watches the pointer until
 * the panel is destroyed and turns a short tap on a link into opening its address.
 */
#include "ui/PanelPolicy.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "data/StringTable.h"
#include "engine/HostPlatform.h"
#include "engine/Input.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Utf8.h"
#include "ui/CollectionPanel.h"
#include "ui/TextDocument.h"
#include "ui/UiTexts.h"

namespace com::ostrune::fennicrest {

namespace {

constexpr int TextTitle = 121;
constexpr int TextAgree = 122;
constexpr int TextDisagree = 123;
constexpr int TextClose = 124;

}  // namespace

PanelPolicy::PanelPolicy(UiNode& root, std::vector<LinkData> links)
    : _root(&root), _links(std::move(links)) {
    PanelSettings settings(root);
    _btAgree = &settings.Node("_btAgree");
    _btDisagree = &settings.Node("_btDisagree");
    _btClose = &settings.Node("_btClose");
    _lbContent = &settings.Node("_lbContent");
    auto file = settings.Strings("_file");
    _file = file.empty() ? "Docs/policy" : file.front();
    if (!_lbContent->Rich)
        throw std::runtime_error("layout PanelPolicy: _lbContent needs rich text");
    SetLabel(settings.OptionalNode("_title"), StringTable::Get(TextTitle));
    SetLabel(_btAgree, StringTable::Get(TextAgree));
    SetLabel(_btDisagree, StringTable::Get(TextDisagree));
    SetLabel(_btClose, StringTable::Get(TextClose));
    Instance = this;

    _root->Position = Vec2{0, 0};
    _root->SetActive(false);
    _btAgree->Button->SetHandler([this] { Close(true); });
    _btDisagree->Button->SetHandler([this] { Close(false); });
    // Popup shows this button only when there is no callback, so its true reaches nobody.
    _btClose->Button->SetHandler([this] { Close(true); });
    _routines.Start(ProcessPointer(), "PanelPolicy.ProcessPointer");
}

PanelPolicy::~PanelPolicy() {
    _routines.StopAll();
    if (Instance == this) Instance = nullptr;
}

void PanelPolicy::Popup(std::function<void(bool)> onClose) {
    _lbContent->Rich->markup = ReadTextDocument(_file);
    FitToText();
    _root->SetActive(true);
    _onClose = std::move(onClose);
    // Tested on the member, since the parameter has been moved from.
    const bool asking = static_cast<bool>(_onClose);
    _btClose->SetActive(!asking);
    _btAgree->SetActive(asking);
    _btDisagree->SetActive(asking);
}

void PanelPolicy::FitToText() {
    // The document is longer than the page: its label grows to the text and the scroll view
    // around it (when the layout has one) starts at the top.
    UiRichText& rich = *_lbContent->Rich;
    const Vec2 size = _lbContent->RectSize();
    // The height given is far beyond the page so that the text is measured whole, at the label's
    // width. A text 1200 high in a font of 24 makes a label 1224 high, one font size to spare.
    const TextLayout& laid = rich.Layout(LocalRect{0, 0, size.x, 100000}, ITextMeasurer::Current());
    _lbContent->Size.y = laid.size.y + rich.fontSize;
    UiNode* content = _lbContent->Parent();
    UiNode* view = content ? content->Parent() : nullptr;
    if (view && view->Scroll) {
        content->Size.y = _lbContent->Size.y;
        view->Scroll->SetOffset(0);
    }
}

void PanelPolicy::Close(bool agree) {
    _root->SetActive(false);
    // The callback is taken out of the member before the call, so it runs once and may open the
    // popup again: the new callback and the shown state are not overwritten.
    if (auto onClose = std::exchange(_onClose, nullptr)) onClose(agree);
}

Routine PanelPolicy::ProcessPointer() {
    auto& input = Input::Instance();
    for (;;) {
        // Waiting comes first so that the continue below still gives up a frame; otherwise a
        // hidden panel would spin here forever.
        co_await NextFrame{};
        if (!_root->ActiveInHierarchy()) continue;
        if (input.PointerPressedThisFrame()) _lastMousePoint = input.PressPosition();
        if (input.PointerReleasedThisFrame()) {
            const Vec2 p = input.PointerPosition();
            // Dragging to scroll must not open a link. A press at (10, 10) let go at (13, 14) has
            // moved 5, which is a tap only if TapDistance is larger.
            if (std::hypot(p.x - _lastMousePoint.x, p.y - _lastMousePoint.y) < TapDistance)
                OnClick(p);
        }
    }
}

void PanelPolicy::OnClick(Vec2 world) {
    const UiRichText& rich = *_lbContent->Rich;
    const int index = rich.HitTest(_lbContent->WorldToLocal(world));
    if (index < 0) return;
    const std::string id = rich.LinkAt(index);
    if (id.empty()) return;
    // The whole text of that link, for the log line.
    std::string text;
    const ParsedText* parsed = rich.LastParsed();
    if (parsed) {
        const int link = parsed->elements[index].link;
        for (const auto& e : parsed->elements)
            if (e.link == link && e.ch) AppendUtf8(text, e.ch);
    }
    spdlog::info("Link ID: \"{}\"   Link Text: \"{}\"", id, text);
    // The first entry with this id wins, and an id not in the list is only logged. OpenUrl, when
    // set, takes the place of the platform's call.
    for (const auto& l : _links) {
        if (l.id != id) continue;
        if (OpenUrl)
            OpenUrl(l.url);
        else
            HostPlatform::Current().OpenUrl(l.url);
        return;
    }
}

}  // namespace com::ostrune::fennicrest
