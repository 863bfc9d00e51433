/*
 * Builds a tree of UiNode objects from JSON. LoadLayout reads and parses a file, then hands the
 * tree to LayoutFromJson, where a Reader walks it depth first: each node takes its own keys first
 * and its children after. Keys the reader doesn't know and values of the wrong type are refused
 * rather than skipped. A refused layout leaves as a LayoutError whose text starts with the source
 * name, so a caller gets a whole tree or none.
 */
#include "engine/ui/UiLayout.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/Assets.h"
#include "engine/JsonLimits.h"
#include "engine/ui/RichMarkup.h"

namespace com::ostrune::fennicrest {

namespace {

using Json = nlohmann::ordered_json;

// Keeps only the source name between calls. The path of the node being read is passed down as an
// argument, so each message can say where in the tree it arose.
class Reader {
  public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    // Calls itself for each child, so the call depth equals the nesting depth of the layout. An
    // empty parentPath marks the root.
    UiNodePtr Node(const Json& j, const std::string& parentPath) {
        if (!j.is_object())
            Fail(parentPath.empty() ? "<root>" : parentPath, "a node must be an object");
        // The name is fetched ahead of the other keys because their error messages need the full
        // path, and "name" may stand anywhere in the object.
        std::string name;
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) Fail(parentPath + "/?", "'name' must be a string");
            name = it->get<std::string>();
        } else {
            Fail(parentPath.empty() ? "<root>" : parentPath + "/?", "the node has no 'name'");
        }
        // A root named "Shop" has the path "Shop", and its child "List" gets "Shop/List".
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        auto node = std::make_shared<UiNode>(name);
        // Points into `j`, which outlives this call, so the children aren't copied before they are
        // read.
        const Json* children = nullptr;
        bool nativeSize = false;
        // The ordered JSON type keeps the order of the file, so for overlapping keys the later one
        // wins: "anchor" sets both anchors, and an "anchorMin" after it changes only the lower
        // one.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            // "name" has been handled above. "comment" may hold a value of any type and is
            // dropped.
            if (key == "name" || key == "comment") continue;
            if (key == "anchorMin")
                node->AnchorMin = ReadVec2(v, path, key);
            else if (key == "anchorMax")
                node->AnchorMax = ReadVec2(v, path, key);
            else if (key == "anchor")
                node->AnchorMin = node->AnchorMax = ReadVec2(v, path, key);
            else if (key == "pivot")
                node->Pivot = ReadVec2(v, path, key);
            else if (key == "pos")
                node->Position = ReadVec2(v, path, key);
            else if (key == "size")
                node->Size = ReadVec2(v, path, key);
            else if (key == "scale")
                node->Scale = ReadVec2(v, path, key);
            else if (key == "rotation")
                node->Rotation = ReadFloat(v, path, key);
            else if (key == "alpha")
                node->Alpha = ReadFloat(v, path, key);
            else if (key == "active")
                node->SetActive(ReadBool(v, path, key));
            else if (key == "clip")
                node->ClipChildren = ReadBool(v, path, key);
            else if (key == "image")
                nativeSize = ReadImage(*node, v, path);
            else if (key == "text")
                ReadText(*node, v, path);
            else if (key == "rich")
                ReadRich(*node, v, path);
            else if (key == "button")
                ReadButton(*node, v, path);
            else if (key == "animator")
                ReadAnimator(*node, v, path);
            else if (key == "scroll")
                ReadScroll(*node, v, path);
            else if (key == "input")
                ReadTextInput(*node, v, path);
            else if (key == "fields") {
                if (!v.is_object()) Fail(path, "'fields' must be an object");
                // A deep copy: the node keeps its fields after the parsed document is gone.
                node->FieldsJson = v;
            } else if (key == "children") {
                if (!v.is_array()) Fail(path, "'children' must be an array");
                children = &v;
            } else {
                // A misspelt key stops the load here; otherwise the node would quietly keep its
                // default for that setting.
                Fail(path, fmt::format("unknown key '{}'", key));
            }
        }
        // Runs after the loop so that a "size" written after "image" can't undo it: where the
        // sheets know the sprite, its pixel size wins over "size" in either order. The flag is
        // true only if ReadImage has created the image, so the dereference holds.
        if (nativeSize) node->Image->SetNativeSize(*node);
        if (children) {
            // Array order becomes sibling order, since AddChild appends. An error deeper down
            // passes straight through, and the nodes built so far are released with their shared
            // pointers.
            for (const auto& child : *children) node->AddChild(Node(child, path));
        }
        return node;
    }

  private:
    // Marked noreturn so that readers with a return value can end in a call to it without a return
    // statement.
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw LayoutError(fmt::format("{}: node '{}': {}", _source, path, message));
    }

    // Accepts whole numbers as well as fractions, so both 3 and 3.5 pass, but not the string "3".
    float ReadFloat(const Json& v, const std::string& path, const std::string& key) const {
        if (!v.is_number()) Fail(path, fmt::format("'{}' must be a number", key));
        return v.get<float>();
    }

    // Only the JSON literals pass; 0, 1 and "true" are refused.
    bool ReadBool(const Json& v, const std::string& path, const std::string& key) const {
        if (!v.is_boolean()) Fail(path, fmt::format("'{}' must be true or false", key));
        return v.get<bool>();
    }

    std::string ReadString(const Json& v, const std::string& path, const std::string& key) const {
        if (!v.is_string()) Fail(path, fmt::format("'{}' must be a string", key));
        return v.get<std::string>();
    }

    Vec2 ReadVec2(const Json& v, const std::string& path, const std::string& key) const {
        // The length is tested before the elements are indexed, because reading past the end of a
        // constant JSON array is undefined. [10] and [1, 2, 3] both fail here.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            Fail(path, fmt::format("'{}' must be [x, y]", key));
        }
        return {v[0].get<float>(), v[1].get<float>()};
    }

    Color ReadColor(const Json& v, const std::string& path, const std::string& key) const {
        Color c;
        // A string that ParseHexColor turns down isn't an array either, so it drops through to the
        // message at the end.
        if (v.is_string() && ParseHexColor(v.get<std::string>(), c)) return c;
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // Starts at 1 so that a colour of three parts is opaque: [1, 0, 0] becomes 1, 0, 0, 1.
            float parts[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < v.size(); ++i) {
                // A part that isn't a number leaves the loop and ends in the same message as any
                // other bad colour.
                if (!v[i].is_number()) break;
                parts[i] = v[i].get<float>();
                // Reached on the last element only after each part has proved to be a number.
                if (i + 1 == v.size()) return {parts[0], parts[1], parts[2], parts[3]};
            }
        }
        Fail(path, fmt::format("'{}' must be [r, g, b, a] in 0..1 or \"#RRGGBB[AA]\"", key));
    }

    // Matching is exact and case-sensitive: "Left" is refused.
    TextAlign ReadAlign(const Json& v, const std::string& path) const {
        const auto s = ReadString(v, path, "align");
        if (s == "left") return TextAlign::Left;
        if (s == "center") return TextAlign::Center;
        if (s == "right") return TextAlign::Right;
        Fail(path, fmt::format("'align' must be left, center or right, not '{}'", s));
    }

    TextVAlign ReadVAlign(const Json& v, const std::string& path) const {
        const auto s = ReadString(v, path, "valign");
        if (s == "top") return TextVAlign::Top;
        if (s == "middle") return TextVAlign::Middle;
        if (s == "bottom") return TextVAlign::Bottom;
        Fail(path, fmt::format("'valign' must be top, middle or bottom, not '{}'", s));
    }

    // Must come before the loops over a part's keys: asking an iterator for its key throws a
    // library exception when the value isn't an object, and that would carry no node path.
    void RequireObject(const Json& v, const std::string& path, const std::string& key) const {
        if (!v.is_object()) Fail(path, fmt::format("'{}' must be an object", key));
    }

    // True when the image asks for its sprite's native size.
    bool ReadImage(UiNode& node, const Json& v, const std::string& path) const {
        RequireObject(v, path, "image");
        // The image exists from here on, so keys left out keep the defaults of UiImage, and an
        // empty object still gives the node a plain rectangle.
        auto& image = node.Image.emplace();
        bool nativeSize = false;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const auto& key = it.key();
            if (key == "sprite")
                image.sprite = ReadString(*it, path, key);
            else if (key == "color")
                image.color = ReadColor(*it, path, key);
            else if (key == "preserveAspect")
                image.preserveAspect = ReadBool(*it, path, key);
            else if (key == "sliced")
                image.sliced = ReadBool(*it, path, key);
            else if (key == "raycastTarget")
                image.raycastTarget = ReadBool(*it, path, key);
            else if (key == "nativeSize")
                nativeSize = ReadBool(*it, path, key);
            else
                Fail(path, fmt::format("unknown key 'image.{}'", key));
        }
        // Only reported, not applied, because a "size" key of the same node may still be waiting
        // in the caller's loop.
        return nativeSize;
    }

    // "size" here is the font size, unlike the node's own "size", which is its rectangle.
    void ReadText(UiNode& node, const Json& v, const std::string& path) const {
        RequireObject(v, path, "text");
        auto& text = node.Text.emplace();
        for (auto it = v.begin(); it != v.end(); ++it) {
            const auto& key = it.key();
            if (key == "text")
                text.text = ReadString(*it, path, key);
            else if (key == "size")
                text.fontSize = ReadFloat(*it, path, key);
            else if (key == "color")
                text.color = ReadColor(*it, path, key);
            else if (key == "align")
                text.align = ReadAlign(*it, path);
            else if (key == "valign")
                text.valign = ReadVAlign(*it, path);
            else if (key == "wrap")
                text.wrap = ReadBool(*it, path, key);
            else if (key == "bold")
                text.bold = ReadBool(*it, path, key);
            else if (key == "outline")
                text.outline = ReadColor(*it, path, key);
            else if (key == "minSize")
                text.minFontSize = ReadFloat(*it, path, key);
            else
                Fail(path, fmt::format("unknown key 'text.{}'", key));
        }
    }

    // The markup is stored as written. It is parsed when UiRichText::Layout first runs, so nothing
    // about its tags is checked at load time.
    void ReadRich(UiNode& node, const Json& v, const std::string& path) const {
        RequireObject(v, path, "rich");
        auto& rich = node.Rich.emplace();
        for (auto it = v.begin(); it != v.end(); ++it) {
            const auto& key = it.key();
            if (key == "markup")
                rich.markup = ReadString(*it, path, key);
            else if (key == "size")
                rich.fontSize = ReadFloat(*it, path, key);
            else if (key == "color")
                rich.color = ReadColor(*it, path, key);
            else if (key == "align")
                rich.align = ReadAlign(*it, path);
            else if (key == "valign")
                rich.valign = ReadVAlign(*it, path);
            else if (key == "minSize")
                rich.minFontSize = ReadFloat(*it, path, key);
            else
                Fail(path, fmt::format("unknown key 'rich.{}'", key));
        }
    }

    // A layout gives a button its flags only. It starts without handlers, and code has to add them
    // once the tree is loaded.
    void ReadButton(UiNode& node, const Json& v, const std::string& path) const {
        RequireObject(v, path, "button");
        auto& button = node.Button.emplace();
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "interactable")
                button.interactable = ReadBool(*it, path, it.key());
            else if (it.key() == "cancel")
                button.cancel = ReadBool(*it, path, it.key());
            else
                Fail(path, fmt::format("unknown key 'button.{}'", it.key()));
        }
    }

    void ReadAnimator(UiNode& node, const Json& v, const std::string& path) const {
        RequireObject(v, path, "animator");
        node.Animator.emplace();
        // An animator has no settings, so the object must be empty; "animator": {} is the one
        // accepted form. The first key is read only when there is one.
        if (!v.empty()) Fail(path, fmt::format("unknown key 'animator.{}'", v.begin().key()));
    }

    void ReadScroll(UiNode& node, const Json& v, const std::string& path) const {
        RequireObject(v, path, "scroll");
        auto& scroll = node.Scroll.emplace();
        // UiScroll finds its content and converts pointer positions through its owner. The node
        // was made by make_shared, so its address stays the same when the pointer to it is handed
        // on.
        scroll.Attach(&node);
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            if (key == "axis") {
                // The dotted name is passed as the key so that a wrong type is reported as
                // 'scroll.axis' and not as a bare 'axis'.
                const auto axis = ReadString(*it, path, "scroll.axis");
                if (axis == "horizontal")
                    scroll.axis = UiScroll::Axis::Horizontal;
                else if (axis == "vertical")
                    scroll.axis = UiScroll::Axis::Vertical;
                else
                    Fail(path, "'scroll.axis' must be \"horizontal\" or \"vertical\"");
            } else if (key == "paged") {
                scroll.paged = ReadBool(*it, path, "scroll.paged");
            } else if (key == "page") {
                if (!it->is_number()) Fail(path, "'scroll.page' must be a number");
                // Zero or a negative number is accepted and means no fixed page: UiScroll then
                // steps by the length of its view.
                scroll.pageSize = it->get<float>();
            } else if (key == "scrollbar") {
                scroll.scrollBar = ReadBool(*it, path, "scroll.scrollbar");
            } else if (key == "elastic") {
                scroll.elastic = ReadBool(*it, path, "scroll.elastic");
            } else {
                Fail(path, fmt::format("unknown key 'scroll.{}'", key));
            }
        }
    }

    void ReadTextInput(UiNode& node, const Json& v, const std::string& path) const {
        RequireObject(v, path, "input");
        auto& input = node.TextInput.emplace();
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            if (key == "maxLength") {
                // The type is tested first, so the conversion runs only on whole numbers: 12 and 0
                // pass, while 12.5, "12" and -1 fail.
                if (!it->is_number_integer() || it->get<int>() < 0)
                    Fail(path, "'input.maxLength' must be a whole number, 0 or more");
                input.maxLength = it->get<int>();
            } else if (key == "filter") {
                const auto filter = ReadString(*it, path, "input.filter");
                if (filter == "none")
                    input.filter = UiTextInput::Filter::None;
                else if (filter == "idcard")
                    input.filter = UiTextInput::Filter::IdCard;
                else
                    Fail(path, "'input.filter' must be \"none\" or \"idcard\"");
            } else if (key == "padding") {
                // Unlike maxLength, fractions are fine here; only negative numbers and other types
                // are refused.
                if (!it->is_number() || it->get<double>() < 0)
                    Fail(path, "'input.padding' must be a number, 0 or more");
                input.padding = it->get<float>();
            } else if (key == "placeholder") {
                input.placeholder = ReadString(*it, path, "input.placeholder");
            } else {
                Fail(path, fmt::format("unknown key 'input.{}'", key));
            }
        }
    }

    std::string _source;
};

}  // namespace

// The empty path tells Node that it is at the root. No reference to `node` is kept in the result,
// so the caller may drop the JSON afterwards.
UiNodePtr LayoutFromJson(const nlohmann::ordered_json& node, const std::string& source) {
    return Reader(source).Node(node, "");
}

UiNodePtr LoadLayout(const std::filesystem::path& jsonFile) {
    // Messages begin with the bare file name to stay short; only the one for a missing file adds
    // the full path.
    const std::string source = jsonFile.filename().string();
    // The reader walks the nodes recursively: the limits keep it off the end of the stack.
    const FileText file = ReadJsonFile(jsonFile);
    // A missing file is told apart from one that was found but refused, whose reason comes from
    // `file.error`.
    if (file.status == FileText::Status::Missing)
        throw LayoutError(fmt::format("{}: cannot open {}", source, jsonFile.string()));
    if (!file.Read()) throw LayoutError(fmt::format("{}: {}", source, file.error));
    Json tree;
    try {
        // Only the parse stands inside the try. Its library exception becomes a LayoutError, so
        // callers have one type to catch, while errors from the node walk below keep their own
        // text.
        tree = Json::parse(file.text);
    } catch (const nlohmann::json::exception& e) {
        throw LayoutError(fmt::format("{}: not valid JSON: {}", source, e.what()));
    }
    return LayoutFromJson(tree, source);
}

// Only joins the path and doesn't look at the disk; a name without a file shows up as an error in
// LoadLayout. "shop" gives Layouts/shop.json under the assets folder.
std::filesystem::path LayoutPath(const std::string& name) {
    return AssetsDir() / "Layouts" / (name + ".json");
}

}  // namespace com::ostrune::fennicrest
