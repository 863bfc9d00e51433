#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/TextLayout.h"

namespace com::ostrune::fennicrest {

// The rich-text style sheet: "yellow", "red", "blue", "gray", and any the game adds.
struct RichStyle {
    Color color;
    bool bold = false;
};
std::map<std::string, RichStyle, std::less<>>& RichStyles();
// The picture an inline sprite name is drawn with in running text, where it is not the sprite
// of that name; the name itself stays what hit tests report.
std::map<std::string, std::string, std::less<>>& RichSpriteFaces();
const std::string& RichSpriteFace(const std::string& sprite);

// Parses label markup: <style="name">…</style>, <color=#RRGGBB[AA]>…</color> (also quoted or a
// colour name), <b>…</b>, <link="id">…</link>, <br>, <sprite name="x"> (also <sprite="x">).
// Size, italic and underline tags are dropped; anything else that looks like a tag stays text.
ParsedText ParseRichText(std::string_view markup, Color base);
// Plain text: every character in one style.
ParsedText ParsePlainText(std::string_view text, Color color, bool bold);

// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace com::ostrune::fennicrest
