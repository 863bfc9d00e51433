/*
 * Turns label markup or plain text into a flat list of styled characters and inline sprites, which
 * the text layout then places. Run scans for tags, Append decodes the text between them in the
 * style in force, and Tag updates the open styles, bold depth and links or adds a sprite or line
 * break. Colours are copied into the elements, so the order of scanning decides what each one
 * looks like. The style sheet and the sprite face map are shared by the whole process and can be
 * changed by callers; the parser reads only the first.
 */
#include "engine/ui/RichMarkup.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <optional>
#include <set>
#include <vector>

#include "engine/ui/Utf8.h"

namespace com::ostrune::fennicrest {

// Built on the first call and handed out by mutable reference, so entries can be added or replaced
// at run time. Text parsed earlier keeps its old colours, because Tag copies them into the
// elements.
std::map<std::string, RichStyle, std::less<>>& RichStyles() {
    static std::map<std::string, RichStyle, std::less<>> sheet{
        // Deep tones: the designer texts sit on cream popups and cards and must read there
        // at 4.5:1 or better ("yellow" is an amber, the readable yellow on cream).
        {"yellow", {{0.58f, 0.275f, 0.0f, 1}, false}},
        {"red", {{0.69f, 0.165f, 0.12f, 1}, false}},
        {"blue", {{0.12f, 0.37f, 0.69f, 1}, false}},
        {"gray", {{0.37f, 0.37f, 0.40f, 1}, false}},
    };
    return sheet;
}

std::map<std::string, std::string, std::less<>>& RichSpriteFaces() {
    // The empty mark's own picture is a faint cell made for the dark board: on a cream page
    // it came out a blank grey square. In a sentence it is drawn as the board's empty cell.
    static std::map<std::string, std::string, std::less<>> faces{{"1", "item_slot"}};
    return faces;
}

// The result refers either to the argument itself or to the map's entry, so a caller must not pass
// a temporary string and hold on to the reference.
const std::string& RichSpriteFace(const std::string& sprite) {
    const auto& faces = RichSpriteFaces();
    auto it = faces.find(sprite);
    return it == faces.end() ? sprite : it->second;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Spaces outside the quotes go, spaces inside them stay. Only a matching pair is removed; a lone
// quote remains part of the value.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

// The value of `key=` inside a tag body, unquoted; nullopt when the key is absent.
std::optional<std::string_view> Attribute(std::string_view body, std::string_view key) {
    // A hit counts only at the start of the body or after white space, and only with an equals
    // sign behind it; otherwise the search moves on. In sprite name="x" the key name is found at
    // 7, the equals sign at 11 and the quote at 12, which gives x.
    std::size_t pos = 0;
    while ((pos = body.find(key, pos)) != std::string_view::npos) {
        const bool starts = pos == 0 || std::isspace(static_cast<unsigned char>(body[pos - 1]));
        std::size_t eq = pos + key.size();
        while (eq < body.size() && body[eq] == ' ') ++eq;
        if (starts && eq < body.size() && body[eq] == '=') {
            std::size_t v = eq + 1;
            while (v < body.size() && body[v] == ' ') ++v;
            if (v < body.size() && (body[v] == '"' || body[v] == '\'')) {
                const auto close = body.find(body[v], v + 1);
                // Without a closing quote the value runs to the end of the tag body.
                if (close == std::string_view::npos) return body.substr(v + 1);
                return body.substr(v + 1, close - v - 1);
            }
            auto end = body.find(' ', v);
            return body.substr(v, end == std::string_view::npos ? body.size() - v : end - v);
        }
        pos += key.size();
    }
    return std::nullopt;
}

// Pure colours for colour tags, apart from the style sheet: red is full red here and a deep tone
// there. Names are case-sensitive, and out is left alone when the name is unknown.
bool NamedColor(std::string_view name, Color& out) {
    static const std::map<std::string, Color, std::less<>> names{
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// An open style or colour tag, kept with the complete look it gives rather than the change it
// makes, so the last entry alone tells the current colour.
struct ColorPush {
    bool style;  // pushed by <style>, else by <color>
    Color color;
    bool bold;
};

// Good for one Run, which moves the result out. The markup is only viewed, so its storage must
// outlive that call.
class Parser {
  public:
    Parser(std::string_view markup, Color base) : _markup(markup), _base(base) {}

    ParsedText Run() {
        std::size_t i = 0;
        std::size_t textStart = 0;
        while (i < _markup.size()) {
            if (_markup[i] != '<') {
                ++i;
                continue;
            }
            const auto close = _markup.find('>', i);
            // An opening bracket that is never closed is no tag; the final Append emits it with
            // the rest of the text.
            if (close == std::string_view::npos) break;
            const auto body = _markup.substr(i + 1, close - i - 1);
            if (body.find('<') != std::string_view::npos) {
                ++i;  // "a < b <b>": the first '<' is text
                continue;
            }
            // The text before the tag must go out before Tag runs, or it would take on the style
            // that the tag opens. A tag that is not understood is then emitted whole, brackets
            // included.
            Append(_markup.substr(textStart, i - textStart));
            if (!Tag(body)) Append(_markup.substr(i, close - i + 1));
            i = close + 1;
            textStart = i;
        }
        Append(_markup.substr(textStart));
        return std::move(_out);
    }

  private:
    Color CurrentColor() const { return _pushes.empty() ? _base : _pushes.back().color; }
    bool CurrentBold() const { return _bold > 0 || (!_pushes.empty() && _pushes.back().bold); }

    void Append(std::string_view text) {
        if (text.empty()) return;
        for (char32_t c : DecodeUtf8(text)) {
            // Dropping carriage returns leaves one line break for a CR LF pair.
            if (c == '\r') continue;
            TextElement e;
            e.ch = c;
            e.color = CurrentColor();
            e.bold = CurrentBold();
            e.link = _links.empty() ? -1 : _links.back();
            _out.elements.push_back(std::move(e));
        }
    }

    // Closes the innermost entry of the given kind even when entries of the other kind were opened
    // after it: style, colour, then a closing style leaves the colour in force. With no match
    // nothing changes.
    void Pop(bool style) {
        for (auto it = _pushes.rbegin(); it != _pushes.rend(); ++it) {
            if (it->style == style) {
                // The base of a reverse iterator points one past its element, so it is advanced
                // first to erase the element itself.
                _pushes.erase(std::next(it).base());
                return;
            }
        }
    }

    // True when the tag was understood (and consumed).
    bool Tag(std::string_view body) {
        const auto trimmed = Trim(body);
        if (trimmed == "b") return ++_bold, true;
        // Held at zero so that a stray closing tag does not cancel the next opening one.
        if (trimmed == "/b") return _bold = std::max(0, _bold - 1), true;
        if (trimmed == "/style") return Pop(true), true;
        if (trimmed == "/color") return Pop(false), true;
        if (trimmed == "/link") {
            if (!_links.empty()) _links.pop_back();
            return true;
        }
        if (trimmed == "br" || trimmed == "br/") {
            TextElement e;
            e.ch = '\n';
            e.color = CurrentColor();
            _out.elements.push_back(e);
            return true;
        }
        static const std::set<std::string, std::less<>> dropped{"i", "/i", "u", "/u", "/size"};
        if (dropped.count(trimmed) || trimmed.starts_with("size=")) return true;

        if (trimmed.starts_with("style")) {
            auto name = Attribute(trimmed, "style");
            if (!name) return false;
            const auto& sheet = RichStyles();
            auto it = sheet.find(Unquote(*name));
            // Starts from the look in force, so an unknown style changes nothing visible. It is
            // still pushed, so that its closing tag removes this entry and not an enclosing style.
            ColorPush push{true, CurrentColor(), CurrentBold()};
            if (it != sheet.end()) {
                push.color = it->second.color;
                // Keeps a faded label evenly faded: with a base alpha of 0.5 an opaque style is
                // drawn at 0.5.
                push.color.a *= _base.a;
                push.bold = push.bold || it->second.bold;
            } else {
                WarnStyle(Unquote(*name));
            }
            _pushes.push_back(push);
            return true;
        }
        if (trimmed.starts_with("color")) {
            auto value = Attribute(trimmed, "color");
            if (!value) return false;
            Color c;
            const auto v = Unquote(*value);
            // Nothing is pushed for a colour that cannot be read, and the tag stays visible as
            // text.
            if (!ParseHexColor(v, c) && !NamedColor(v, c)) return false;
            c.a *= _base.a;
            _pushes.push_back({false, c, CurrentBold()});
            return true;
        }
        if (trimmed.starts_with("sprite")) {
            auto name = Attribute(trimmed, "name");
            if (!name) name = Attribute(trimmed, "sprite");
            if (!name) return false;
            TextElement e;
            e.sprite = std::string(Unquote(*name));
            // White leaves the picture its own colours whatever style surrounds it; only the base
            // alpha carries over.
            e.color = {1, 1, 1, _base.a};
            e.link = _links.empty() ? -1 : _links.back();
            _out.elements.push_back(std::move(e));
            return true;
        }
        if (trimmed.starts_with("link")) {
            auto id = Attribute(trimmed, "link");
            if (!id) return false;
            _out.links.emplace_back(Unquote(*id));
            // Elements store an index, which stays valid as the list of links grows. Each opening
            // tag gets its own entry, even when an id repeats.
            _links.push_back(static_cast<int>(_out.links.size()) - 1);
            return true;
        }
        return false;
    }

    static void WarnStyle(std::string_view name) {
        // Remembers names for the life of the process, so a label parsed again and again logs an
        // unknown style once.
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(name)).second) {
            spdlog::warn("Rich text uses the unknown style \"{}\"", name);
        }
    }

    std::string_view _markup;
    Color _base;
    ParsedText _out;
    std::vector<ColorPush> _pushes;
    std::vector<int> _links;
    int _bold = 0;
};

}  // namespace

// Writes out only on success, which lets the caller try NamedColor next. "#FF8000" reads as 255,
// 128 and 0, giving about 1, 0.502 and 0, with alpha left at 1 for the six-digit form.
bool ParseHexColor(std::string_view text, Color& out) {
    text = Trim(text);
    if (text.empty() || text.front() != '#') return false;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t k = 0; k < text.size() / 2; ++k) {
        const int hi = HexDigit(text[2 * k]), lo = HexDigit(text[2 * k + 1]);
        if (hi < 0 || lo < 0) return false;
        parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

ParsedText ParseRichText(std::string_view markup, Color base) {
    return Parser(markup, base).Run();
}

// Brackets are ordinary characters here, and line breaks stay as elements for LayoutText to act
// on.
ParsedText ParsePlainText(std::string_view text, Color color, bool bold) {
    ParsedText out;
    const auto codes = DecodeUtf8(text);
    out.elements.reserve(codes.size());
    for (char32_t c : codes) {
        if (c == '\r') continue;
        TextElement e;
        e.ch = c;
        e.color = color;
        e.bold = bold;
        out.elements.push_back(std::move(e));
    }
    return out;
}

}  // namespace com::ostrune::fennicrest
