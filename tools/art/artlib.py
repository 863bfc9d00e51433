#!/usr/bin/python3
"""Drawing and packing helpers shared by the two atlas tools.

Shapes are drawn at SS times their size and scaled down, which gives smooth anti-aliased
edges with plain PIL. Every helper is deterministic: no clocks, no unseeded randomness.
"""

import colorsys
import json
import math
import os
from functools import lru_cache

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
CJK_REGULAR = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
EMOJI_SIZE = 109  # the only size the bitmap emoji font offers
SS = 4  # supersampling factor of drawn shapes
PAD = 2  # transparent gutter between sprites in a sheet
EXTRUDE = 1  # edge pixels copied into the gutter so linear filtering never bleeds

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(REPO, "assets")


def rgba(hex_or_tuple, alpha=255):
    if isinstance(hex_or_tuple, tuple):
        if len(hex_or_tuple) == 4:
            return hex_or_tuple
        return tuple(hex_or_tuple) + (alpha,)
    h = hex_or_tuple.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def shade(c, factor):
    """factor < 1 darkens, > 1 lightens (towards white)."""
    c = rgba(c)
    if factor <= 1:
        return (int(c[0] * factor), int(c[1] * factor), int(c[2] * factor), c[3])
    return mix(c, (255, 255, 255, c[3]), min(1.0, factor - 1))


def hsv(h, s, v, a=255):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return (int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), a)


TABLES = os.path.join(ASSETS, "Tables")


def read_table(name):
    """Rows of <TABLES>/<name>.json ({"Table": [...]})."""
    with open(os.path.join(TABLES, name + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    rows = data["Table"] if isinstance(data, dict) else data
    if not isinstance(rows, list):
        raise SystemExit(f"Tables/{name}.json: no row list")
    return rows


# ---------------------------------------------------------------------------------------------
# Shapes


def vgradient(size, top, bottom):
    w, h = size
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        col.putpixel((0, y), mix(top, bottom, y / max(1, h - 1)))
    return col.resize((w, h), Image.NEAREST)


def radial(size, inner, outer, center=None, radius=None):
    w, h = size
    cx, cy = center if center else (w / 2, h / 2)
    r = radius if radius else max(w, h) / 2
    yy, xx = np.mgrid[0:h, 0:w]
    t = np.clip(np.hypot(xx + 0.5 - cx, yy + 0.5 - cy) / r, 0, 1)[..., None]
    a, b = np.array(rgba(inner), float), np.array(rgba(outer), float)
    return Image.fromarray(np.round(a + (b - a) * t).astype(np.uint8), "RGBA")


def rrect_mask(size, radius, inset=0):
    """Anti-aliased rounded-rectangle mask (L) of `size`, inset by `inset` pixels."""
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(big)
    i = inset * SS
    d.rounded_rectangle(
        (i, i, w * SS - 1 - i, h * SS - 1 - i), radius=max(0, (radius - inset)) * SS, fill=255
    )
    return big.resize((w, h), Image.LANCZOS)


def ellipse_mask(size, inset=0):
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(big)
    i = inset * SS
    d.ellipse((i, i, w * SS - 1 - i, h * SS - 1 - i), fill=255)
    return big.resize((w, h), Image.LANCZOS)


def polygon_mask(size, points, scale=1.0):
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(big)
    d.polygon([(x * SS * scale, y * SS * scale) for x, y in points], fill=255)
    return big.resize((w, h), Image.LANCZOS)


def fill_mask(mask, fill):
    """An RGBA image: `fill` (colour or RGBA image) shown through `mask`."""
    if isinstance(fill, Image.Image):
        img = fill.copy()
    else:
        img = Image.new("RGBA", mask.size, rgba(fill))
    a = img.getchannel("A")
    img.putalpha(ImageChops.multiply(a, mask))
    return img


def ring_mask(outer, inner):
    return ImageChops.subtract(outer, inner)


def over(dst, src, pos=(0, 0)):
    """Alpha-composites src onto dst (in place) at pos, clipping to dst."""
    dst.alpha_composite(src, (int(pos[0]), int(pos[1])))
    return dst


def shadow(img, blur=4, offset=(0, 3), alpha=0.45, color=(0, 0, 0)):
    """A blurred dark copy of img's silhouette, same size (offset applied inside)."""
    a = img.getchannel("A").point(lambda v: int(v * alpha))
    sh = Image.new("RGBA", img.size, rgba(color, 0))
    sh.putalpha(a)
    canvas = Image.new("RGBA", img.size, (0, 0, 0, 0))
    canvas.alpha_composite(sh, (offset[0], offset[1]))
    if blur > 0:
        canvas = canvas.filter(ImageFilter.GaussianBlur(blur))
    return canvas


def with_shadow(img, blur=4, offset=(0, 3), alpha=0.45):
    out = shadow(img, blur, offset, alpha)
    out.alpha_composite(img)
    return out


def outline(img, width=3, color=(255, 255, 255, 255)):
    """img with a solid outline of `width` pixels around its silhouette."""
    a = img.getchannel("A")
    grown = a.filter(ImageFilter.MaxFilter(width * 2 + 1))
    grown = grown.filter(ImageFilter.GaussianBlur(0.7))
    base = Image.new("RGBA", img.size, rgba(color, 0))
    base.putalpha(grown.point(lambda v: min(255, v * 2)))
    base.alpha_composite(img)
    return base


def gloss(mask, strength=0.35, portion=0.48):
    """A white highlight over the top `portion` of a shape, fading downwards."""
    w, h = mask.size
    g = Image.new("L", (w, h), 0)
    gh = max(1, int(h * portion))
    for y in range(gh):
        v = int(255 * strength * (1 - y / gh) ** 1.4)
        g.paste(v, (0, y, w, y + 1))
    img = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    img.putalpha(ImageChops.multiply(g, mask))
    return img


def darken(img, factor=0.25, tint=(20, 24, 48)):
    """A darkened version of img (kept alpha), with a slight cool tint."""
    r, g, b, a = img.split()
    base = Image.merge("RGB", (r, g, b))
    dark = Image.blend(Image.new("RGB", img.size, tint[:3]), base, factor)
    out = dark.convert("RGBA")
    out.putalpha(a)
    return out


def grayscale(img, bright=1.0):
    a = img.getchannel("A")
    g = img.convert("L").point(lambda v: min(255, int(v * bright)))
    out = Image.merge("RGBA", (g, g, g, a))
    return out


def tint(img, color, amount):
    """Blends img's colours towards `color` by `amount`, keeping alpha."""
    a = img.getchannel("A")
    base = img.convert("RGB")
    t = Image.blend(base, Image.new("RGB", img.size, rgba(color)[:3]), amount)
    out = t.convert("RGBA")
    out.putalpha(a)
    return out


# ---------------------------------------------------------------------------------------------
# Emoji and text


@lru_cache(maxsize=None)
def _emoji_font():
    return ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)


@lru_cache(maxsize=None)
def _render_emoji_raw(text):
    font = _emoji_font()
    canvas = Image.new("RGBA", (EMOJI_SIZE * 3, EMOJI_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((8, 8), text, font=font, embedded_color=True)
    return canvas


def _tinted(img, color, amount, lift=0.0):
    """Recolours keeping the shading: luminance (lifted towards white by `lift`) times the
    tint, blended in by `amount`."""
    arr = np.asarray(img).astype(float)
    lum = (arr[..., :3] @ np.array([0.299, 0.587, 0.114]))[..., None] / 255.0
    lum = lift + (1 - lift) * lum
    tinted = np.clip(lum * (1.25 - lift * 0.3) * np.array(rgba(color)[:3], float), 0, 255)
    weight = amount
    if lift > 0:  # a lifted tint recolours the coloured parts only, keeping eyes dark
        mx, mn = arr[..., :3].max(axis=2), arr[..., :3].min(axis=2)
        sat = np.where(mx > 0, (mx - mn) / np.maximum(mx, 1), 0)
        weight = (amount * np.clip(sat * 1.6, 0, 1))[..., None]
    arr[..., :3] = arr[..., :3] * (1 - weight) + tinted * weight
    return Image.fromarray(np.round(arr).astype(np.uint8), "RGBA")


def emoji_available(glyph):
    """True when the font draws every part of "emoji[:tint][+accent[:tint]]" as a single glyph
    (a missing glyph draws nothing; an unsupported joined sequence falls apart into several
    glyphs side by side)."""
    if "+" in glyph:
        return all(emoji_available(p) for p in glyph.split("+"))
    if glyph.startswith("draw:"):
        return True
    text, tint_name = split_tint(glyph)
    if tint_name and tint_name not in TINTS:
        return False
    box = _render_emoji_raw(text).getbbox()
    return box is not None and (box[2] - box[0]) <= EMOJI_SIZE * 1.45


TINTS = {
    "copper": ("#c7743c", 0.45),
    "silver": ("#d9dde6", 0.75),
    "gold": ("#ffd54a", 0.85, 0.3),
    "rose": ("#ff8fb1", 0.35),
    "snow": ("#eef4ff", 0.9, 0.6),
    "spirit": ("#6fd6ff", 0.8),
    "ghost": ("#8dffb5", 0.75),
    "jade": ("#46c98a", 0.8),
    "orange": ("#ff8c2a", 0.55),
    "mist": ("#6fe3d2", 0.9, 0.3),
}


def split_tint(glyph):
    """"🪙:copper" -> ("🪙", "copper"); plain emoji -> (emoji, None)."""
    if ":" in glyph:
        e, t = glyph.split(":", 1)
        return e, t
    return glyph, None


def emoji(glyph, box):
    """The emoji (optionally "emoji:tint") scaled to fit `box` (w, h), centred, transparent."""
    text, tint_name = split_tint(glyph)
    raw = _render_emoji_raw(text)
    if tint_name:
        raw = _tinted(raw, *TINTS[tint_name])
    bb = raw.getbbox()
    if bb is None:
        raise ValueError(f"emoji {text!r} draws nothing")
    glyph = raw.crop(bb)
    w, h = glyph.size
    bw, bh = box
    k = min(bw / w, bh / h)
    nw, nh = max(1, round(w * k)), max(1, round(h * k))
    glyph = glyph.resize((nw, nh), Image.LANCZOS)
    out = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    out.alpha_composite(glyph, ((bw - nw) // 2, (bh - nh) // 2))
    return out


@lru_cache(maxsize=None)
def cjk_font(size, bold=True):
    return ImageFont.truetype(CJK_BOLD if bold else CJK_REGULAR, size)


def text_image(text, size, fill, stroke=0, stroke_fill=None, bold=True):
    """Text drawn tightly cropped (at SS for smoothness)."""
    font = cjk_font(size * SS, bold)
    d = ImageDraw.Draw(Image.new("RGBA", (1, 1)))
    bb = d.textbbox((0, 0), text, font=font, stroke_width=stroke * SS)
    w, h = bb[2] - bb[0] + 4 * SS, bb[3] - bb[1] + 4 * SS
    big = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(big).text(
        (-bb[0] + 2 * SS, -bb[1] + 2 * SS),
        text,
        font=font,
        fill=rgba(fill),
        stroke_width=stroke * SS,
        stroke_fill=rgba(stroke_fill) if stroke_fill else None,
    )
    out = big.resize((max(1, w // SS), max(1, h // SS)), Image.LANCZOS)
    bb = out.getbbox()
    return out.crop(bb) if bb else out


def centered(canvas_size, img, dy=0, dx=0):
    out = Image.new("RGBA", canvas_size, (0, 0, 0, 0))
    out.alpha_composite(
        img, ((canvas_size[0] - img.width) // 2 + dx, (canvas_size[1] - img.height) // 2 + dy)
    )
    return out


def fit(img, box):
    """img scaled (keeping aspect) to fit inside box, centred on a box-sized canvas."""
    bw, bh = box
    k = min(bw / img.width, bh / img.height)
    im = img.resize((max(1, round(img.width * k)), max(1, round(img.height * k))), Image.LANCZOS)
    return centered(box, im)


# ---------------------------------------------------------------------------------------------
# Sheets


def _pow2(n):
    p = 64
    while p < n:
        p *= 2
    return p


def pack_best(sprites, widths=(1024, 2048, 4096)):
    """pack() at the width giving the smallest sheet (the squarer one on a tie)."""
    best = None
    for w in widths:
        try:
            sheet, frames = pack(sprites, w)
        except SystemExit:
            continue
        key = (sheet.width * sheet.height, max(sheet.size))
        if best is None or key < best[0]:
            best = (key, sheet, frames)
    if best is None:
        raise SystemExit("sprites do not fit a 4096 sheet")
    return best[1], best[2]


def pack(sprites, width):
    """Shelf packing of {name: image} (insertion order kept within equal heights).
    Returns (sheet, frames) with frames {name: {x, y, w, h}} in sheet pixels, y down."""
    items = list(sprites.items())
    order = sorted(range(len(items)), key=lambda i: (-items[i][1].height, i))
    cell = PAD + EXTRUDE
    x = y = 0
    shelf_h = 0
    places = {}
    for i in order:
        name, im = items[i]
        w, h = im.width + 2 * cell, im.height + 2 * cell
        if w > width:
            raise SystemExit(f"sprite {name} wider than the sheet")
        if x + w > width:
            x, y, shelf_h = 0, y + shelf_h, 0
        places[name] = (x + cell, y + cell)
        x += w
        shelf_h = max(shelf_h, h)
    height = _pow2(y + shelf_h)
    if height > 4096:
        raise SystemExit(f"sheet would be {width}x{height}, above 4096")
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    frames = {}
    for name, im in items:
        px, py = places[name]
        _blit_extruded(sheet, im, px, py)
        frames[name] = {"x": px, "y": py, "w": im.width, "h": im.height}
    return sheet, frames


def _blit_extruded(sheet, im, px, py):
    w, h = im.size
    e = EXTRUDE
    if e:
        sheet.paste(im.crop((0, 0, w, 1)).resize((w, e)), (px, py - e))
        sheet.paste(im.crop((0, h - 1, w, h)).resize((w, e)), (px, py + h))
        sheet.paste(im.crop((0, 0, 1, h)).resize((e, h)), (px - e, py))
        sheet.paste(im.crop((w - 1, 0, w, h)).resize((e, h)), (px + w, py))
        for cx, cy, sx, sy in ((0, 0, -e, -e), (w - 1, 0, w, -e), (0, h - 1, -e, h), (w - 1, h - 1, w, h)):
            sheet.paste(im.getpixel((cx, cy)), (px + sx, py + sy, px + sx + e, py + sy + e))
    sheet.paste(im, (px, py))


def write_sheet(base_path, sheet, frames):
    """Writes <base>.png and <base>.json ({"frames": {...}}, one frame per line)."""
    os.makedirs(os.path.dirname(base_path), exist_ok=True)
    sheet.save(base_path + ".png", optimize=True)
    lines = []
    for name, f in frames.items():
        lines.append(
            f'    {json.dumps(name, ensure_ascii=False)}: '
            f'{{"x": {f["x"]}, "y": {f["y"]}, "w": {f["w"]}, "h": {f["h"]}}}'
        )
    with open(base_path + ".json", "w", encoding="utf-8", newline="\n") as f:
        f.write('{\n  "frames": {\n' + ",\n".join(lines) + "\n  }\n}\n")


def check_sheet(base_path, needed, sizes=None):
    """Problems (list of text) of a written sheet: files, names, bounds, overlaps, emptiness.
    `sizes` maps a name to its expected (w, h)."""
    problems = []
    png, js = base_path + ".png", base_path + ".json"
    for p in (png, js):
        if not os.path.isfile(p):
            return [f"missing {os.path.relpath(p, REPO)}"]
    with open(js, encoding="utf-8") as f:
        frames = json.load(f).get("frames", {})
    sheet = Image.open(png)
    sheet.load()
    if sheet.mode != "RGBA":
        problems.append(f"{png}: mode {sheet.mode}, expected RGBA")
    W, H = sheet.size
    if W > 4096 or H > 4096:
        problems.append(f"sheet {W}x{H} larger than 4096")
    for name in needed:
        if name not in frames:
            problems.append(f"sprite {name!r} missing")
    rects = []
    for name, fr in frames.items():
        x, y, w, h = fr["x"], fr["y"], fr["w"], fr["h"]
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > W or y + h > H:
            problems.append(f"sprite {name!r} out of the sheet: {fr}")
            continue
        if sizes and name in sizes and tuple(sizes[name]) != (w, h):
            problems.append(f"sprite {name!r} is {w}x{h}, expected {sizes[name]}")
        alpha = sheet.crop((x, y, x + w, y + h)).getchannel("A")
        if alpha.getbbox() is None:
            problems.append(f"sprite {name!r} is fully transparent")
        rects.append((x, y, x + w, y + h, name))
    rects.sort()
    for i, a in enumerate(rects):
        for b in rects[i + 1 :]:
            if b[0] >= a[2]:
                break
            if b[1] < a[3] and a[1] < b[3]:
                problems.append(f"sprites {a[4]!r} and {b[4]!r} overlap")
    return problems
