#!/usr/bin/python3
"""Cuts the game's CJK font down to the characters the game can show, for the web build.

The characters come from every JSON file under assets/ (tables, layouts, sheets), the
documents in assets/Docs, the texts written in the sources, printable ASCII and the common
Chinese punctuation. The result is a single OpenType (CFF) face that SDL_ttf opens at
face index 0. The shaping tables stay, for HarfBuzz to kern as on the desktop.

  tools/web/subset_font.py [--out FILE] [--font FILE --index N] [--extra TEXT]
                           [--common-hanzi] [--no-layout] [--list]
"""

import argparse
import json
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = Path(__file__).resolve().parents[2]
DEFAULT_FONT = Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
DEFAULT_INDEX = 2  # Simplified Chinese in the Noto collection, as on the desktop
DEFAULT_OUT = ROOT / "build" / "web-font" / "NotoSansCJKsc-Game.otf"

ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
# Punctuation and signs a text may use without the tables having them yet, and what
# the engine draws by itself (ellipsis when it cuts a line, question mark, digits).
PUNCTUATION = (
    "，。、；：？！…—～·“”‘’（）《》〈〉【】「」『』〔〕［］｛｝"
    "％＋－×÷＝＜＞￥＄＃＆＊＠／＼｜＿　"
    "０１２３４５６７８９"
    "←↑→↓↖↗↘↙●○◆◇■□▲△▼▽★☆♥✓✕√×°℃‰§№"
)
SOURCE_SUFFIXES = {".cpp", ".h"}


def json_strings(value):
    """Every string in a JSON document, keys included (a key may be shown as a label)."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from json_strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from json_strings(item)


def string_literals(text):
    """The contents of the double-quoted literals of a C++ source (comments are skipped)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i + 1 : j])
            i = j + 1
        else:
            i += 1
    return out


def collect_text(root):
    """Returns {source label: text} for everything the game may draw."""
    parts = {}
    assets = root / "assets"
    for path in sorted(assets.rglob("*.json")):
        try:
            doc = json.loads(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            sys.exit(f"subset_font: {path}: {error}")
        parts[str(path.relative_to(root))] = "".join(json_strings(doc))
    for path in sorted((assets / "Docs").glob("*.txt")):
        parts[str(path.relative_to(root))] = path.read_text(encoding="utf-8")
    for path in sorted((root / "src").rglob("*")):
        if path.suffix in SOURCE_SUFFIXES:
            literals = string_literals(path.read_text(encoding="utf-8"))
            parts[str(path.relative_to(root))] = "".join(literals)
    parts["ascii"] = ASCII
    parts["punctuation"] = PUNCTUATION
    return parts


def wanted_codepoints(parts):
    chars = set()
    for text in parts.values():
        chars.update(ord(c) for c in text if c.isprintable() or c == "\u3000")
    return chars


def common_hanzi():
    """The 3755 characters of GB2312 level 1: room for names a player types."""
    rows = range(0xB0, 0xD8)
    return "".join(
        bytes([r, c]).decode("gb2312") for r in rows for c in range(0xA1, 0xFF) if r < 0xD7 or c <= 0xF9
    )


def face_size(face):
    """Bytes the face's own tables take inside its file."""
    return sum(face.reader.tables[tag].length for tag in face.reader.keys())


def open_face(font, index):
    if font.suffix.lower() in (".ttc", ".otc"):
        return TTCollection(str(font), lazy=False).fonts[index]
    return TTFont(str(font), lazy=False)


def cut(face, codepoints, out, layout):
    options = subset.Options()
    # Vertical text is never drawn.
    options.drop_tables += ["VORG", "vhea", "vmtx", "DSIG"]
    if not layout:
        options.layout_features = []
        options.drop_tables += ["GSUB", "GPOS", "GDEF", "BASE"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]  # copyright and names, as the licence asks
    options.notdef_outline = True
    options.recalc_bounds = True
    options.hinting = True  # small sizes on phones read better hinted
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codepoints))
    subsetter.subset(face)
    out.parent.mkdir(parents=True, exist_ok=True)
    face.save(str(out))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", type=Path, default=DEFAULT_FONT)
    parser.add_argument("--index", type=int, default=DEFAULT_INDEX, help="face in a collection")
    parser.add_argument("--out", type=Path, default=DEFAULT_OUT)
    parser.add_argument("--extra", default="", help="more characters to keep")
    parser.add_argument(
        "--common-hanzi", action="store_true", help="also keep GB2312 level 1 (typed names; +0.8 MB)"
    )
    parser.add_argument(
        "--no-layout",
        action="store_true",
        help="drop the shaping tables (kerning; 0.14 MB less): only for an SDL_ttf without HarfBuzz",
    )
    parser.add_argument("--list", action="store_true", help="print the kept characters")
    args = parser.parse_args()

    if not args.font.exists():
        sys.exit(f"subset_font: {args.font} missing (Debian fonts-noto-cjk; run scripts/setup)")
    parts = collect_text(ROOT)
    parts["extra"] = args.extra + (common_hanzi() if args.common_hanzi else "")
    wanted = wanted_codepoints(parts)

    face = open_face(args.font, args.index)
    before = face_size(face)
    present = set(face.getBestCmap())
    missing = sorted(wanted - present)
    game_missing = sorted(
        cp for cp in missing if any(chr(cp) in text for key, text in parts.items() if key != "punctuation")
    )
    cut(face, wanted & present, args.out, layout=not args.no_layout)

    kept = set(TTFont(str(args.out)).getBestCmap())
    lost = sorted((wanted & present) - kept)
    if lost:
        sys.exit("subset_font: lost in the cut: " + "".join(chr(c) for c in lost))

    after = args.out.stat().st_size
    cjk = sum(1 for c in kept if c >= 0x2E80)
    print(f"subset_font: {args.font.name} face {args.index}: {before / 1e6:.1f} MB, {len(present)} characters")
    print(f"subset_font: {args.out}: {after / 1e6:.2f} MB, {len(kept)} characters ({cjk} CJK)")
    if game_missing:
        # Emoji and the like: the desktop font lacks them too, they draw as boxes there.
        shown = " ".join(f"U+{c:04X}" for c in game_missing)
        print(f"subset_font: not in the font (drawn as boxes on every platform): {shown}")
    if args.list:
        print("".join(chr(c) for c in sorted(kept)))


if __name__ == "__main__":
    main()
