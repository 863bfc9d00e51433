#!/usr/bin/python3
"""Builds the interface sheet: assets/UI/UI Atlas.png + .json, the nine-slice borders of
the stretchable sprites in assets/UI/UI Atlas.slices.json, and in UI Atlas.faces.json the
colours a centred label sits on in each sprite (read by the layout contrast test).

The level portraits are named by the level rows' `gHead` (unlocked) and `gDark` (locked, the
same picture darkened), read from assets/Tables/level.json at run time.

  tools/art/make_ui_atlas.py           build
  tools/art/make_ui_atlas.py --check   verify the written sheet against the name list
  tools/art/make_ui_atlas.py --names   print the sprite names, sizes and slice borders
  tools/art/make_ui_atlas.py --faces   print the colours under a centred label of each sprite
"""

import argparse
import json
import math
import os
import re
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as A  # noqa: E402
import make_atlas as SYM  # noqa: E402  (the emoji keyword tables)
from PIL import Image, ImageChops, ImageDraw, ImageFilter  # noqa: E402

OUT = os.path.join(A.ASSETS, "UI", "UI Atlas")

# Warm "fox village" palette.
CREAM = ("#fffaf0", "#fbe9cc")
CREAM_EDGE = "#d9904a"
INK = "#5a3a22"
DARK = ("#3a3f66", "#262a48")

# Deep enough that a white label reads at 4.5:1 or better on the face.
BUTTON_COLOURS = {
    "ok": "#2b7a3b",
    "cancel": "#c0392b",
    "reroll": "#1f6fbf",
    "skip": "#646c78",
    "video": "#a85300",
    "start": "#966200",
    "purple": "#7a43c4",
}
DISABLED = "#676d76"


# ---------------------------------------------------------------------------------------------
# Building blocks


def panel(size, radius, top, bottom, edge, edge_w=4, shadow=True, inner_line=None, alpha=255):
    """A rounded panel: drop shadow, coloured edge, gradient face, thin inner highlight."""
    w, h = size
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    sh = 6 if shadow else 0
    body = Image.new("L", size, 0)
    body.paste(A.rrect_mask((w, h - sh), radius), (0, 0))
    face = Image.new("L", size, 0)
    face.paste(A.rrect_mask((w, h - sh), radius, inset=edge_w), (0, 0))
    if shadow:
        out.alpha_composite(A.shadow(A.fill_mask(body, "#000000"), blur=3, offset=(0, 4), alpha=0.3))
    out.alpha_composite(A.fill_mask(body, A.rgba(edge, alpha)))
    grad = A.vgradient(size, A.rgba(top, alpha), A.rgba(bottom, alpha))
    out.alpha_composite(A.fill_mask(face, grad))
    if inner_line:
        ring_o = Image.new("L", size, 0)
        ring_o.paste(A.rrect_mask((w, h - sh), radius, inset=edge_w + 5), (0, 0))
        ring_i = Image.new("L", size, 0)
        ring_i.paste(A.rrect_mask((w, h - sh), radius, inset=edge_w + 7), (0, 0))
        out.alpha_composite(A.fill_mask(A.ring_mask(ring_o, ring_i), inner_line))
    return out


def glossy_button(size, base, radius, pressed=False, disabled=False):
    """A candy button with a darker lip underneath; pressed sinks onto the lip."""
    w, h = size
    lip = 8
    if disabled:
        base = DISABLED
    # A flat face: the label sits on the base colour, only the top edge shines.
    face_col_top = A.shade(base, 1.06)
    face_col_bot = A.shade(base, 0.94)
    if pressed:
        face_col_top, face_col_bot = A.shade(base, 1.0), A.shade(base, 0.88)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    body = Image.new("L", size, 0)
    body.paste(A.rrect_mask((w, h - 2), radius), (0, 2))
    out.alpha_composite(A.shadow(A.fill_mask(body, "#000000"), blur=2, offset=(0, 1), alpha=0.35))
    out.alpha_composite(A.fill_mask(body, A.shade(base, 0.55)))  # dark outline + lip
    dy = lip - 2 if pressed else 0
    face = Image.new("L", size, 0)
    face.paste(A.rrect_mask((w - 6, h - lip - 4), radius - 3), (3, 3 + dy))
    out.alpha_composite(A.fill_mask(face, A.vgradient(size, face_col_top, face_col_bot)))
    # top highlight band, above the label
    hl = Image.new("L", size, 0)
    hl.paste(A.rrect_mask((w - 18, (h - lip) // 6), max(4, radius - 10)), (9, 6 + dy // 2))
    out.alpha_composite(A.fill_mask(hl, (255, 255, 255, 70 if not pressed else 45)))
    return out


def round_button(d, base, pressed=False, rim="#ffffff", icon=None, icon_box=0.58):
    size = (d, d)
    lip = max(4, d // 18)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    body = A.ellipse_mask(size, inset=2)
    out.alpha_composite(A.shadow(A.fill_mask(body, "#000000"), blur=2.5, offset=(0, 2), alpha=0.35))
    out.alpha_composite(A.fill_mask(body, A.shade(base, 0.55)))
    dy = lip - 1 if pressed else 0
    face_size = d - 8
    ring = Image.new("L", size, 0)
    ring.paste(A.ellipse_mask((face_size, face_size - lip)), (4, 3 + dy))
    out.alpha_composite(A.fill_mask(ring, rim))
    face = Image.new("L", size, 0)
    fs = face_size - 8
    face.paste(A.ellipse_mask((fs, fs - lip)), (8, 7 + dy))
    top, bot = A.shade(base, 1.35), A.shade(base, 0.9)
    if pressed:
        top, bot = A.shade(base, 1.15), A.shade(base, 0.8)
    out.alpha_composite(A.fill_mask(face, A.vgradient(size, top, bot)))
    out.alpha_composite(A.gloss(face, strength=0.45, portion=0.5))
    if icon is not None:
        box = int(d * icon_box)
        ic = A.fit(icon, (box, box))
        out.alpha_composite(ic, ((d - box) // 2, (d - box - lip) // 2 + 2 + dy))
    return out


def emoji_icon(e, box, rim=2):
    img = A.emoji(e, (box, box))
    if rim:
        img = A.outline(img, width=rim, color=(255, 255, 255, 235))
    return A.with_shadow(img, blur=2, offset=(0, 2), alpha=0.3)


def stroke_icon(size, draw_fn, width, color="#ffffff"):
    """White line art drawn by draw_fn(draw, scale) at SS, with a soft shadow."""
    w, h = size
    big = Image.new("L", (w * A.SS, h * A.SS), 0)
    draw_fn(ImageDraw.Draw(big), A.SS, width * A.SS)
    m = big.resize(size, Image.LANCZOS)
    return A.with_shadow(A.fill_mask(m, color), blur=1.5, offset=(0, 2), alpha=0.35)


def icon_cross(d):
    def f(dr, s, lw):
        a, b = d * 0.3 * s, d * 0.7 * s
        dr.line((a, a, b, b), fill=255, width=int(lw))
        dr.line((a, b, b, a), fill=255, width=int(lw))
        for x, y in ((a, a), (b, b), (a, b), (b, a)):
            dr.ellipse((x - lw / 2, y - lw / 2, x + lw / 2, y + lw / 2), fill=255)

    return stroke_icon((d, d), f, d * 0.12)


def icon_chevron(d, left=True):
    def f(dr, s, lw):
        x0, x1 = (0.58, 0.4) if left else (0.42, 0.6)
        pts = [(x0 * d * s, 0.28 * d * s), (x1 * d * s, 0.5 * d * s), (x0 * d * s, 0.72 * d * s)]
        dr.line(pts, fill=255, width=int(lw), joint="curve")
        for x, y in (pts[0], pts[2]):
            dr.ellipse((x - lw / 2, y - lw / 2, x + lw / 2, y + lw / 2), fill=255)

    return stroke_icon((d, d), f, d * 0.13)


def icon_power(d):
    def f(dr, s, lw):
        c, r = d * 0.5 * s, d * 0.25 * s
        dr.arc((c - r, c - r + 0.03 * d * s, c + r, c + r + 0.03 * d * s), 300, 240, fill=255, width=int(lw))
        dr.line((c, c - r - 0.04 * d * s, c, c), fill=255, width=int(lw))
        for y in (c - r - 0.04 * d * s, c):
            dr.ellipse((c - lw / 2, y - lw / 2, c + lw / 2, y + lw / 2), fill=255)

    return stroke_icon((d, d), f, d * 0.1)


def icon_play(d, color="#ffffff"):
    pts = [(0.36 * d, 0.26 * d), (0.76 * d, 0.5 * d), (0.36 * d, 0.74 * d)]
    m = A.polygon_mask((d, d), pts)
    m = m.filter(ImageFilter.GaussianBlur(d / 40)).point(lambda v: 255 if v > 120 else v * 2)
    return A.with_shadow(A.fill_mask(m, color), blur=1.5, offset=(0, 2), alpha=0.3)


def disc(d, top, bottom, rim="#ffffff", rim_w=3):
    size = (d, d)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    outer = A.ellipse_mask(size, inset=2)
    inner = A.ellipse_mask(size, inset=2 + rim_w)
    out.alpha_composite(A.shadow(A.fill_mask(outer, "#000000"), blur=1.5, offset=(0, 1), alpha=0.35))
    out.alpha_composite(A.fill_mask(outer, rim))
    out.alpha_composite(A.fill_mask(inner, A.vgradient(size, top, bottom)))
    out.alpha_composite(A.gloss(inner, strength=0.4, portion=0.5))
    return out


def badge(d, e, top, bottom):
    out = disc(d, top, bottom)
    out.alpha_composite(A.centered((d, d), emoji_icon(e, int(d * 0.62), rim=0)))
    return out


def rays(size, color, n=14, inner=0.18, alpha=150):
    """A sunburst of soft rays fading outwards."""
    w, h = size
    big = Image.new("L", (w * 2, h * 2), 0)
    d = ImageDraw.Draw(big)
    cx, cy, R = w, h, w * 1.0
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n * 0.9
        d.polygon([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))], fill=alpha)
    m = big.resize(size, Image.LANCZOS)
    fade = A.radial(size, (255, 255, 255, 255), (255, 255, 255, 0), radius=w * 0.5).getchannel("A")
    m = ImageChops.multiply(m, fade)
    glow = A.radial(size, A.rgba(color, 200), A.rgba(color, 0), radius=w * inner * 2.2).getchannel("A")
    out = Image.new("RGBA", size, A.rgba(color, 0))
    out.putalpha(ImageChops.lighter(m, glow))
    return out


# ---------------------------------------------------------------------------------------------
# Sprites


def panels(sprites, slices):
    def add(name, img, border):
        sprites[name] = img
        slices[name] = border

    add("panel_cream", panel((128, 128), 28, *CREAM, CREAM_EDGE, edge_w=4, inner_line=A.rgba(CREAM_EDGE, 90)), 40)
    add("panel_dark", panel((128, 128), 28, *DARK, "#151830", edge_w=3, alpha=235, inner_line=(255, 255, 255, 40)), 40)
    add("panel_mark", panel((128, 128), 28, "#fff8ea", "#ffe3b8", "#e08a3c", edge_w=5, inner_line=A.rgba("#e08a3c", 90)), 40)
    add("panel_item", panel((128, 128), 28, "#effcf6", "#c9f0df", "#2fa57a", edge_w=5, inner_line=A.rgba("#2fa57a", 90)), 40)
    add("panel_essence", panel((128, 128), 28, "#f7f0ff", "#e1d0fb", "#8a55d6", edge_w=5, inner_line=A.rgba("#8a55d6", 90)), 40)
    # The borders leave a middle row to stretch: a bar drawn taller than its sprite keeps a face.
    for kind, col in (("mark", "#a84e12"), ("item", "#1f7a57"), ("essence", "#6a3fb5")):
        add(f"bar_{kind}", title_bar((256, 80), col), 32)
    add("popup_frame", popup_frame((192, 192)), 64)
    add("card_frame", card_frame((128, 176), "#d9904a"), 44)
    add("card_frame_video", card_frame((128, 176), "#ff9d2e", video=True), 44)
    add("tip_bg", panel((128, 64), 30, "#2c3052", "#1f2240", "#111326", edge_w=2, shadow=False, alpha=225), 31)
    add("board_bg", board_bg((256, 256)), 56)
    add("cell_bg", cell_bg((128, 128)), None)
    add("reel_frame", reel_frame((256, 256)), 56)
    add("tab_on", tab((160, 72), "#fffaf0", "#fbe9cc", CREAM_EDGE), 32)
    add("tab_off", tab((160, 72), "#e9d3b1", "#d8bb92", "#b57c44"), 32)
    add("item_slot", item_slot((96, 96)), 30)
    add("bar_coin", coin_bar((256, 80)), 32)
    add("dim", Image.new("RGBA", (16, 16), (10, 12, 28, 170)), 4)
    add("white", Image.new("RGBA", (16, 16), (255, 255, 255, 255)), 4)
    add("circle", A.fill_mask(A.ellipse_mask((64, 64)), "#ffffff"), None)


def title_bar(size, col):
    w, h = size
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    body = A.rrect_mask((w, h - 6), 30)
    bm = Image.new("L", size, 0)
    bm.paste(body, (0, 0))
    out.alpha_composite(A.shadow(A.fill_mask(bm, "#000000"), blur=2.5, offset=(0, 4), alpha=0.3))
    out.alpha_composite(A.fill_mask(bm, A.shade(col, 0.65)))
    face = Image.new("L", size, 0)
    face.paste(A.rrect_mask((w - 6, h - 14), 27), (3, 3))
    out.alpha_composite(A.fill_mask(face, A.vgradient(size, A.shade(col, 1.08), col)))
    out.alpha_composite(A.gloss(face, strength=0.25, portion=0.22))
    # stitched line
    st = Image.new("L", (w * A.SS, h * A.SS), 0)
    d = ImageDraw.Draw(st)
    y0, y1 = 9 * A.SS, (h - 17) * A.SS
    for x in range(40, w - 40, 12):
        d.line((x * A.SS, y0, (x + 6) * A.SS, y0), fill=140, width=2 * A.SS)
        d.line((x * A.SS, y1, (x + 6) * A.SS, y1), fill=140, width=2 * A.SS)
    st = st.resize(size, Image.LANCZOS)
    out.alpha_composite(A.fill_mask(st, "#ffffff"))
    return out


def popup_frame(size):
    w, h = size
    out = panel(size, 40, "#fffaf0", "#fbe4bf", "#c97a36", edge_w=7, inner_line=A.rgba("#c97a36", 120))
    # corner studs
    for cx, cy in ((24, 24), (w - 24, 24), (24, h - 30), (w - 24, h - 30)):
        stud = disc(18, "#ffe08a", "#e0a124", rim="#9c5d1e", rim_w=2)
        out.alpha_composite(stud, (cx - 9, cy - 9))
    return out


def card_frame(size, edge, video=False):
    out = panel(size, 22, "#ffffff", "#fff1db", edge, edge_w=4, inner_line=A.rgba(edge, 70))
    if video:
        # kept inside the 44 px corner so nine-slice stretching leaves it intact
        out.alpha_composite(A.fill_mask(A.rrect_mask((34, 24), 6), A.rgba(edge)), (size[0] - 42, 12))
        out.alpha_composite(A.fit(icon_play(48), (22, 22)), (size[0] - 36, 13))
    return out


def board_bg(size):
    w, h = size
    out = panel(size, 40, "#8a5a36", "#6b4226", "#4a2c17", edge_w=6, inner_line=(255, 220, 170, 70))
    # a lighter wood grain across the face
    grain = Image.new("L", (w * A.SS, h * A.SS), 0)
    d = ImageDraw.Draw(grain)
    for i, y in enumerate(range(30, h - 30, 22)):
        off = (i * 37) % 50
        d.arc(((-60 + off) * A.SS, (y - 8) * A.SS, (w + 60 + off) * A.SS, (y + 40) * A.SS), 200, 340, fill=40, width=2 * A.SS)
    grain = grain.resize(size, Image.LANCZOS)
    inner = A.rrect_mask((w, h - 6), 40, inset=12)
    im = Image.new("L", size, 0)
    im.paste(inner, (0, 0))
    out.alpha_composite(A.fill_mask(ImageChops.multiply(grain, im), "#ffe2b8"))
    return out


def cell_bg(size):
    w, h = size
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    outer = A.rrect_mask(size, 26, inset=3)
    inner = A.rrect_mask(size, 26, inset=6)
    out.alpha_composite(A.fill_mask(outer, (0, 0, 0, 70)))
    out.alpha_composite(A.fill_mask(inner, A.vgradient(size, (40, 22, 10, 90), (255, 230, 200, 40))))
    return out


def reel_frame(size):
    """A golden rim with an open (transparent) middle: laid over the clipped reel window."""
    w, h = size
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    outer = A.rrect_mask(size, 44, inset=2)
    inner = A.rrect_mask(size, 44, inset=20)
    rim = A.ring_mask(outer, inner)
    out.alpha_composite(A.shadow(A.fill_mask(rim, "#000000"), blur=3, offset=(0, 3), alpha=0.4))
    gold = A.vgradient(size, "#fff0a8", "#c7861c")
    out.alpha_composite(A.fill_mask(rim, gold))
    mid_o = A.rrect_mask(size, 44, inset=9)
    mid_i = A.rrect_mask(size, 44, inset=12)
    out.alpha_composite(A.fill_mask(A.ring_mask(mid_o, mid_i), (255, 255, 255, 150)))
    edge_o = A.rrect_mask(size, 44, inset=19)
    edge_i = A.rrect_mask(size, 44, inset=21)
    out.alpha_composite(A.fill_mask(A.ring_mask(edge_o, edge_i), (90, 50, 10, 200)))
    # inner shadow falling onto the reels
    sh = A.ring_mask(A.rrect_mask(size, 44, inset=20), A.rrect_mask(size, 44, inset=30))
    out.alpha_composite(A.fill_mask(sh.filter(ImageFilter.GaussianBlur(3)), (0, 0, 0, 90)))
    for cx, cy in ((w // 2, 11), (w // 2, h - 11), (11, h // 2), (w - 11, h // 2)):
        out.alpha_composite(A.fill_mask(A.ellipse_mask((10, 10)), "#fffbe0"), (cx - 5, cy - 5))
    return out


def tab(size, top, bottom, edge):
    w, h = size
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    big = Image.new("L", (w, h + 30), 0)
    big.paste(A.rrect_mask((w, h + 30), 26), (0, 0))
    m = big.crop((0, 0, w, h))
    f = Image.new("L", (w, h + 30), 0)
    f.paste(A.rrect_mask((w, h + 30), 26, inset=4), (0, 0))
    fm = f.crop((0, 0, w, h))
    out.alpha_composite(A.fill_mask(m, edge))
    out.alpha_composite(A.fill_mask(fm, A.vgradient(size, top, bottom)))
    out.alpha_composite(A.gloss(fm, strength=0.3, portion=0.5))
    return out


def item_slot(size):
    out = panel(size, 22, "#6f4a2e", "#5a3a22", "#3b2313", edge_w=3, shadow=False, alpha=220)
    inner = A.rrect_mask(size, 22, inset=6)
    out.alpha_composite(A.fill_mask(inner, A.vgradient(size, (0, 0, 0, 60), (255, 255, 255, 20))))
    return out


def coin_bar(size):
    w, h = size
    out = panel(size, 30, "#3b3f66", "#262a48", "#ffcf4a", edge_w=3, shadow=True, alpha=240)
    return out


def buttons(sprites, slices):
    for name, col in BUTTON_COLOURS.items():
        sprites[f"btn_{name}"] = glossy_button((240, 96), col, 40)
        sprites[f"btn_{name}_pressed"] = glossy_button((240, 96), col, 40, pressed=True)
        slices[f"btn_{name}"] = slices[f"btn_{name}_pressed"] = 44
    sprites["btn_disabled"] = glossy_button((240, 96), DISABLED, 40, disabled=True)
    slices["btn_disabled"] = 44
    # the big round spin button: red dome in a golden ring
    for state in ("", "_pressed", "_disabled"):
        sprites[f"btn_spin{state}"] = spin_button(220, state)
        slices[f"btn_spin{state}"] = None
    icons = {
        "btn_close": ("#ec5a5a", icon_cross(96)),
        "btn_back": ("#e98a33", icon_chevron(96, left=True)),
        "btn_prev": ("#e98a33", icon_chevron(96, left=True)),
        "btn_next": ("#e98a33", icon_chevron(96, left=False)),
        "btn_option": ("#fff1d6", emoji_icon("⚙️", 96, rim=0)),
        "btn_package": ("#fff1d6", emoji_icon("🎒", 96, rim=0)),
        "btn_item": ("#fff1d6", emoji_icon("🧰", 96, rim=0)),
        "btn_task": ("#fff1d6", emoji_icon("📜", 96, rim=0)),
        "btn_book": ("#fff1d6", emoji_icon("📖", 96, rim=0)),
        "btn_use": ("#4fbf5a", icon_play(96)),
    }
    for name, (col, ic) in icons.items():
        light = col == "#fff1d6"
        rim = "#e0a458" if light else "#ffffff"
        box = 0.6 if light else 0.62
        sprites[name] = round_button(96, col, rim=rim, icon=ic, icon_box=box)
        sprites[name + "_pressed"] = round_button(96, col, pressed=True, rim=rim, icon=ic, icon_box=box)
        slices[name] = slices[name + "_pressed"] = None
    sprites["btn_round"] = round_button(96, "#fff1d6", rim="#e0a458")
    slices["btn_round"] = None
    # switches of the options, and the on/off toggle of a switchable item
    sprites["switch_on"] = switch((128, 64), True)
    sprites["switch_off"] = switch((128, 64), False)
    sprites["toggle_on"] = round_button(96, "#4fbf5a", icon=icon_power(96))
    sprites["toggle_off"] = round_button(96, "#9aa3b0", icon=icon_power(96))
    for n in ("switch_on", "switch_off", "toggle_on", "toggle_off"):
        slices[n] = None


def spin_button(d, state):
    size = (d, d)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    lip = 10
    base = "#f04a3a" if state != "_disabled" else "#9aa3b0"
    ring_top, ring_bot = ("#fff1a8", "#d08a1a") if state != "_disabled" else ("#e6e8ec", "#9aa0aa")
    outer = A.ellipse_mask(size, inset=2)
    out.alpha_composite(A.shadow(A.fill_mask(outer, "#000000"), blur=4, offset=(0, 5), alpha=0.4))
    out.alpha_composite(A.fill_mask(outer, A.vgradient(size, ring_top, ring_bot)))
    rim_in = A.ellipse_mask(size, inset=14)
    out.alpha_composite(A.fill_mask(rim_in, A.shade(base, 0.45)))
    pressed = state == "_pressed"
    dy = lip - 2 if pressed else 0
    fd = d - 36
    face = Image.new("L", size, 0)
    face.paste(A.ellipse_mask((fd, fd - lip)), (18, 16 + dy))
    top, bot = (A.shade(base, 1.4), A.shade(base, 0.85)) if not pressed else (A.shade(base, 1.2), A.shade(base, 0.75))
    out.alpha_composite(A.fill_mask(face, A.radial(size, top, bot, center=(d * 0.42, d * 0.3), radius=d * 0.6)))
    out.alpha_composite(A.gloss(face, strength=0.55, portion=0.45))
    # ring studs
    for i in range(12):
        a = 2 * math.pi * i / 12
        cx, cy = d / 2 + (d / 2 - 8) * math.cos(a), d / 2 + (d / 2 - 8) * math.sin(a)
        out.alpha_composite(A.fill_mask(A.ellipse_mask((6, 6)), (255, 255, 240, 220)), (int(cx - 3), int(cy - 3)))
    return out


def switch(size, on):
    w, h = size
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    track = A.rrect_mask(size, h // 2, inset=2)
    inner = A.rrect_mask(size, h // 2, inset=5)
    col = "#4fbf5a" if on else "#a7adb8"
    out.alpha_composite(A.shadow(A.fill_mask(track, "#000000"), blur=1.5, offset=(0, 1), alpha=0.3))
    out.alpha_composite(A.fill_mask(track, A.shade(col, 0.65)))
    out.alpha_composite(A.fill_mask(inner, A.vgradient(size, A.shade(col, 0.85), A.shade(col, 1.2))))
    kd = h - 12
    kx = w - kd - 7 if on else 7
    knob = disc(kd, "#ffffff", "#e4e7ec", rim="#ffffff", rim_w=1)
    out.alpha_composite(knob, (kx, 6))
    return out


def badges(sprites, slices):
    glyph = {
        "badge_coin": ("🪙", "#ffe48a", "#f0a81c"),
        "badge_turn": ("⏳", "#bfe3ff", "#4f97e0"),
        "badge_remove": ("🗑️", "#ffd0d0", "#e05a5a"),
        "badge_reroll": ("🎲", "#d8ccff", "#8062d8"),
        "badge_revival": ("💖", "#ffd6ea", "#f06aa6"),
    }
    for name, (e, top, bottom) in glyph.items():
        sprites[name] = badge(64, e, top, bottom)
        slices[name] = None
    dot = disc(32, "#ff7a6e", "#e0322a", rim="#ffffff", rim_w=3)
    sprites["badge_dot"] = dot
    slices["badge_dot"] = None
    sprites["coin"] = A.with_shadow(A.emoji("🪙", (44, 44)), blur=1.5, offset=(0, 2), alpha=0.35)
    sprites["coin_big"] = A.with_shadow(A.emoji("🪙", (92, 92)), blur=2, offset=(0, 3), alpha=0.35)
    sprites["icon_video"] = A.centered((56, 56), A.with_shadow(A.emoji("🎬", (48, 48)), 1.5, (0, 2), 0.3))
    sprites["icon_lock"] = A.centered((64, 64), emoji_icon("🔒", 52))
    sprites["icon_question"] = A.centered((64, 64), emoji_icon("❓", 52))
    for n in ("coin", "coin_big", "icon_video", "icon_lock", "icon_question"):
        slices[n] = None
    sprites["book_lock"] = book_lock()
    slices["book_lock"] = None
    sprites["badge_new"] = new_badge()
    slices["badge_new"] = None


def new_badge():
    """The "new" marker of a level page: a red pill reading 新."""
    size = (72, 44)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    body = A.rrect_mask(size, 20, inset=2)
    face = A.rrect_mask(size, 20, inset=5)
    out.alpha_composite(A.shadow(A.fill_mask(body, "#000000"), blur=1.5, offset=(0, 1), alpha=0.35))
    out.alpha_composite(A.fill_mask(body, "#ffffff"))
    out.alpha_composite(A.fill_mask(face, A.vgradient(size, "#ff7a6e", "#e0322a")))
    out.alpha_composite(A.gloss(face, strength=0.4, portion=0.5))
    t = A.text_image("新", 24, "#ffffff", stroke=1, stroke_fill="#a0201a")
    out.alpha_composite(t, ((size[0] - t.width) // 2, (size[1] - t.height) // 2))
    return out


LOGO_TEXT = "狐岭"


def logo():
    """The title plate of the splash and menu screens."""
    size = (480, 220)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    plate = panel((440, 150), 60, "#fff6dd", "#ffd98a", "#c46a1e", edge_w=8, inner_line=A.rgba("#c46a1e", 120))
    out.alpha_composite(plate, (20, 56))
    t = A.text_image(LOGO_TEXT, 96, "#e2572a", stroke=6, stroke_fill="#ffffff")
    t = A.with_shadow(t, blur=2, offset=(0, 4), alpha=0.35)
    out.alpha_composite(t, ((size[0] - t.width) // 2 + 30, 56 + (150 - t.height) // 2 - 2))
    fox = emoji_icon("🦊", 110, rim=4)
    out.alpha_composite(fox, (18, 8))
    for cx, cy, r in ((420, 60, 14), (450, 100, 8), (160, 40, 9)):
        out.alpha_composite(SYM.sparkle(size, cx, cy, r, "#fff3b0"))
    return out


def book_lock():
    """A locked book entry: a gray card with a question mark, sized like a symbol."""
    size = (128, 128)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    outer = A.rrect_mask(size, 26, inset=3)
    inner = A.rrect_mask(size, 26, inset=9)
    out.alpha_composite(A.shadow(A.fill_mask(outer, "#000000"), blur=2.5, offset=(0, 2), alpha=0.3))
    out.alpha_composite(A.fill_mask(outer, "#7c8290"))
    out.alpha_composite(A.fill_mask(inner, A.vgradient(size, "#c9cdd6", "#a4aab6")))
    # Dark ink on the light card: a white mark on this grey read at only 2:1.
    q = A.text_image("?", 72, "#3b404c", stroke=3, stroke_fill="#eef0f4")
    out.alpha_composite(q, ((128 - q.width) // 2, (128 - q.height) // 2))
    return out


def results(sprites, slices):
    s = (256, 256)
    win = rays(s, "#ffd23f", n=16)
    win.alpha_composite(A.centered(s, emoji_icon("🏆", 150, rim=3), dy=4))
    for cx, cy, r in ((52, 60, 12), (204, 70, 9), (196, 196, 11), (60, 190, 8)):
        win.alpha_composite(SYM.sparkle(s, cx, cy, r, "#ffffff"))
    lose = rays(s, "#8a7cc0", n=12, alpha=90)
    lose.alpha_composite(A.centered(s, emoji_icon("💀", 140, rim=3), dy=4))
    sprites["win"], sprites["lose"] = win, lose
    slices["win"] = slices["lose"] = None
    sprites["waiting"] = waiting_sign(128)
    slices["waiting"] = None
    sprites["logo"] = logo()
    slices["logo"] = None


def waiting_sign(d):
    """Twelve dots fading round a ring; the overlay spins the whole sprite."""
    size = (d, d)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    for i in range(12):
        a = -math.pi / 2 + 2 * math.pi * i / 12
        t = i / 11
        r = 6 + 5 * t
        cx, cy = d / 2 + (d / 2 - 14) * math.cos(a), d / 2 + (d / 2 - 14) * math.sin(a)
        dot = A.fill_mask(A.ellipse_mask((int(2 * r) + 2, int(2 * r) + 2)), A.mix("#ffd27a", "#ff8a3d", t)[:3] + (int(60 + 195 * t),))
        out.alpha_composite(dot, (int(cx - r - 1), int(cy - r - 1)))
    return out


# Portraits -----------------------------------------------------------------------------------

ANIMAL_KEYS = set(
    "狐 狐狸 九尾狐 猫 小猫 狗 小狗 犬 松鼠 老鼠 鼠 兔 熊猫 熊 猪 牛 羊 马 鸡 小鸡 母鸡 鸭 鹅 鸟 猫头鹰 狼 鹿 猴 虎 老虎 狮 龙 蛇 龟 乌龟 鱼 刺猬 浣熊 獾 水獭".split()
)
PALE = ("白", "霜", "雪", "银", "冰")
LEVEL_HUES = [0.07, 0.58, 0.9, 0.33, 0.75, 0.13, 0.48, 0.0]


def first_keyword(text, table, only=None):
    best = None
    for kw, cands in table:
        if only is not None and kw not in only:
            continue
        pos = text.find(kw)
        if pos < 0:
            continue
        key = (pos, -len(kw))
        if best is None or key < best[0]:
            best = (key, kw, cands)
    return best


# Hand-picked pictures of the known characters, used while the row keeps the expected name:
# (name, hero emoji, accent emoji, card hue, mood "day" | "snow" | "night").
PORTRAITS = {
    1: ("阿绒", "🦊", "🐔", 0.07, "day"),
    2: ("白霜", "🦊:snow", "⛩️", 0.58, "snow"),
    3: ("墨尾", "🦝", "🍵", 0.36, "day"),
    4: ("青岚", "🦊:mist", "🔭", 0.7, "night"),
}
NIGHT_WORDS = ("夜", "星", "月")


def portrait_look(row, index):
    """(hero, accent, hue, mood) of a level card."""
    known = PORTRAITS.get(row.get("id"))
    if known and known[0] == row.get("gName"):
        return known[1:]
    name, desc = str(row.get("gName", "")), str(row.get("gDesc", ""))
    text = (name + "。" + desc).replace("老虎机", "")
    main = first_keyword(text, SYM.STRONG, only=ANIMAL_KEYS)
    hero = main[2][0] if main else "🦊"
    mood = "day"
    if any(ch in name for ch in PALE):
        hero, mood = hero + ":snow", "snow"
    elif any(w in text for w in NIGHT_WORDS):
        mood = "night"
    accent = SYM.best_keyword(name, SYM.STRONG) or SYM.best_keyword(name, SYM.WEAK)
    if accent and accent[1] in ANIMAL_KEYS:
        accent = None
    if not accent:
        others = [(kw, c) for kw, c in SYM.STRONG if kw not in ANIMAL_KEYS]
        accent = first_keyword(desc.replace("老虎机", ""), others)
    acc = accent[2][0] if accent else SYM.FALLBACK[index % len(SYM.FALLBACK)]
    hue = {"snow": 0.58, "night": 0.7}.get(mood, LEVEL_HUES[index % len(LEVEL_HUES)])
    return hero, acc, hue, mood


def portrait(row, index):
    w, h = 256, 320
    size = (w, h)
    hero, acc, hue, mood = portrait_look(row, index)
    if mood == "night":
        top, bottom, edge = A.hsv(hue, 0.75, 0.28), A.hsv(hue - 0.05, 0.6, 0.55), A.hsv(hue, 0.6, 0.4)
    else:
        top, bottom, edge = A.hsv(hue, 0.22, 1.0), A.hsv(hue, 0.55, 0.92), A.hsv(hue, 0.65, 0.62)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    body = A.rrect_mask(size, 36, inset=2)
    face = A.rrect_mask(size, 36, inset=9)
    out.alpha_composite(A.shadow(A.fill_mask(body, "#000000"), blur=3, offset=(0, 3), alpha=0.35))
    out.alpha_composite(A.fill_mask(body, A.vgradient(size, A.shade(edge, 1.2), edge)))
    out.alpha_composite(A.fill_mask(face, A.vgradient(size, top, bottom)))
    glow_a = 120 if mood == "night" else 210
    glow = A.radial(size, (255, 255, 255, glow_a), (255, 255, 255, 0), center=(w / 2, h * 0.56), radius=w * 0.5)
    out.alpha_composite(A.fill_mask(face, glow))
    if mood == "night":  # a few stars in the sky
        for i, (cx, cy, r) in enumerate(((30, 40, 3), (70, 24, 2), (120, 50, 2), (200, 120, 3), (40, 130, 2), (150, 26, 3), (226, 200, 2))):
            out.alpha_composite(A.fill_mask(A.ellipse_mask((2 * r + 2, 2 * r + 2)), (255, 250, 220, 230)), (cx - r, cy - r))
    # soft hills at the bottom
    hills = Image.new("L", (w * A.SS, h * A.SS), 0)
    d = ImageDraw.Draw(hills)
    d.ellipse((-60 * A.SS, 250 * A.SS, 180 * A.SS, 420 * A.SS), fill=255)
    d.ellipse((90 * A.SS, 240 * A.SS, 330 * A.SS, 420 * A.SS), fill=200)
    hills = hills.resize(size, Image.LANCZOS)
    hill_col = {"snow": "#f4f8ff", "night": A.hsv(hue + 0.05, 0.5, 0.3)}.get(mood, A.hsv(hue + 0.25, 0.35, 0.85))
    out.alpha_composite(A.fill_mask(ImageChops.multiply(hills, face), A.rgba(hill_col, 220)))
    hero_img = emoji_icon(hero, 184, rim=4)
    out.alpha_composite(A.centered(size, hero_img, dy=22))
    acc_img = emoji_icon(acc, 76, rim=3)
    out.alpha_composite(acc_img, (w - acc_img.width - 18, 20))
    for cx, cy, r in ((36, 44, 10), (60, 92, 6), (220, 150, 7)):
        out.alpha_composite(SYM.sparkle(size, cx, cy, r, "#ffffff"))
    out.alpha_composite(A.gloss(face, strength=0.3, portion=0.3))
    return out


def locked_portrait(img):
    """The same card, nearly black: a silhouette that keeps the frame readable."""
    dark = A.darken(img, factor=0.14, tint=(18, 20, 40))
    q = A.text_image("?", 96, (255, 255, 255, 200), stroke=3, stroke_fill=(40, 44, 80, 200))
    dark.alpha_composite(q, ((dark.width - q.width) // 2, (dark.height - q.height) // 2 + 20))
    return dark


def portraits(sprites, slices):
    for i, row in enumerate(A.read_table("level")):
        img = portrait(row, i)
        if row.get("gHead"):
            sprites[row["gHead"]] = img
            slices[row["gHead"]] = None
        if row.get("gDark"):
            sprites[row["gDark"]] = locked_portrait(img)
            slices[row["gDark"]] = None


# ---------------------------------------------------------------------------------------------


def all_sprites():
    sprites, slices = {}, {}
    panels(sprites, slices)
    buttons(sprites, slices)
    badges(sprites, slices)
    results(sprites, slices)
    portraits(sprites, slices)
    return sprites, slices




def level_names():
    out = []
    for row in A.read_table("level"):
        for k in ("gHead", "gDark"):
            if row.get(k):
                out.append(row[k])
    return out


def write_slices(slices, sprites):
    lines = []
    for name, b in slices.items():
        if b is None:
            continue
        lines.append(f'    {json.dumps(name)}: {{"left": {b}, "right": {b}, "top": {b}, "bottom": {b}}}')
    with open(OUT + ".slices.json", "w", encoding="utf-8", newline="\n") as f:
        f.write('{\n  "borders": {\n' + ",\n".join(lines) + "\n  }\n}\n")


def build():
    sprites, slices = all_sprites()
    sheet, frames = A.pack_best(sprites)
    A.write_sheet(OUT, sheet, frames)
    write_slices(slices, sprites)
    with open(OUT + ".faces.json", "w", encoding="utf-8", newline="\n") as f:
        f.write(faces_text(sprites))
    print(f"UI Atlas: {len(frames)} sprites, {sheet.width}x{sheet.height}")


def expected():
    """Name -> size of every sprite the sheet must hold (built from the drawing code)."""
    sprites, slices = all_sprites()
    return {n: im.size for n, im in sprites.items()}, slices


def check():
    sizes, slices = expected()
    problems = A.check_sheet(OUT, list(sizes), sizes)
    path = OUT + ".slices.json"
    if not os.path.isfile(path):
        problems.append("missing UI Atlas.slices.json")
    else:
        with open(path, encoding="utf-8") as f:
            borders = json.load(f).get("borders", {})
        for n, b in borders.items():
            w, h = sizes.get(n, (0, 0))
            if n not in sizes:
                problems.append(f"slice border for unknown sprite {n!r}")
            elif b["left"] + b["right"] >= w or b["top"] + b["bottom"] >= h:
                # without a middle row or column a stretched sprite shows a gap
                problems.append(f"slice borders of {n!r} leave no middle to stretch")
    faces_path = OUT + ".faces.json"
    if not os.path.isfile(faces_path):
        problems.append("missing UI Atlas.faces.json")
    else:
        with open(faces_path, encoding="utf-8") as f:
            if f.read() != faces_text(all_sprites()[0]):
                problems.append("UI Atlas.faces.json is out of date: rebuild the sheet")
    for name in level_names():
        if name not in sizes:
            problems.append(f"portrait {name!r} missing")
    for p in problems:
        print("make_ui_atlas --check: " + p)
    if not problems:
        print(f"make_ui_atlas --check: ok ({len(sizes)} sprites present)")
    return 1 if problems else 0


def luminance(p):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2])


def label_faces(sprites):
    """Name -> (lightest, darkest) colour under a centred label (the middle half of the height,
    opaque pixels of the middle column): what the layout contrast test measures texts against."""
    out = {}
    for n, im in sprites.items():
        w, h = im.size
        band = [im.getpixel((w // 2, y)) for y in range(h // 4, h * 3 // 4)]
        band = [p for p in band if p[3] >= 128] or band
        out[n] = tuple("#%02x%02x%02x" % p[:3] for p in (max(band, key=luminance), min(band, key=luminance)))
    return out


def faces_text(sprites):
    lines = [f'    {json.dumps(n)}: ["{light}", "{dark}"]' for n, (light, dark) in label_faces(sprites).items()]
    return '{\n  "faces": {\n' + ",\n".join(lines) + "\n  }\n}\n"


def faces():
    sprites, _ = all_sprites()
    for n, (light, dark) in label_faces(sprites).items():
        print(f"{n}\t{light}\t{dark}")


def names():
    sizes, slices = expected()
    for n, (w, h) in sizes.items():
        b = slices.get(n)
        print(f"{n}\t{w}x{h}\t" + (f"9-slice {b}" if b else ""))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="verify the written sheet")
    ap.add_argument("--names", action="store_true", help="print sprite names, sizes, borders")
    ap.add_argument("--faces", action="store_true", help="print the colours under a centred label")
    ap.add_argument("--tables", help="table folder (default assets/Tables)")
    ap.add_argument("--out", help="sheet path without extension (default the asset)")
    args = ap.parse_args()
    global OUT
    if args.tables:
        A.TABLES = args.tables
    if args.out:
        OUT = args.out
    if args.check:
        return check()
    if args.names:
        names()
        return 0
    if args.faces:
        faces()
        return 0
    build()
    return check()


if __name__ == "__main__":
    sys.exit(main())
