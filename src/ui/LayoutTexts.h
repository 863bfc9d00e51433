#pragma once

namespace com::ostrune::fennicrest {

class UiNode;

// Layouts never write a text: a fixed label names its string id in its fields,
//   {"name": "text", "fields": {"_text": 66}, "text": {"text": "", ...}}
// and its panel fills it in from the string table when it is built.
inline constexpr const char* LayoutTextField = "_text";

// Sets every label at or below `root` that names a string id.
void ApplyLayoutTexts(UiNode& root);

}  // namespace com::ostrune::fennicrest
