#!/usr/bin/python3
"""Lays out the linked browser build as the folder a host serves:

  OUT/index.html             the page with its own loading screen (the logo inlined)
  OUT/sw.js                  the service worker that keeps this build for offline play
  OUT/manifest.webmanifest   name, icons, standalone portrait display, colours
  OUT/favicon.ico, OUT/icons/*.png
  OUT/<build>/fennicrest.{js,wasm,data}   named by their content: a new build never mixes
                                          with the cached files of an old one
and beside every file its brotli (.br) and gzip (.gz) copy, when that is smaller.

  tools/web/publish.py --linked DIR --page src/engine/web --atlas "assets/UI/UI Atlas" --out DIR
"""

import argparse
import base64
import concurrent.futures
import gzip
import hashlib
import io
import json
import shutil
import subprocess
import sys
from pathlib import Path

from PIL import Image

GAME_FILES = ("fennicrest.js", "fennicrest.wasm", "fennicrest.data")
NAME = "狐岭"
# The loading screen's and the standalone window's colours.
BACKGROUND = "#1b1625"
THEME = "#1b1625"
# What phones ask for: Android's launcher and splash, iOS's home screen, the tab's favicon.
ICON_SIZES = (192, 512)
APPLE_ICON = 180
FAVICON_SIZES = ((16, 16), (32, 32), (48, 48))


def build_id(linked):
    digest = hashlib.sha256()
    for name in GAME_FILES:
        digest.update((linked / name).read_bytes())
    return digest.hexdigest()[:12]


def atlas_frame(atlas, name):
    frames = json.loads(Path(f"{atlas}.json").read_text(encoding="utf-8-sig"))["frames"]
    f = frames[name]
    with Image.open(f"{atlas}.png") as sheet:
        return sheet.convert("RGBA").crop((f["x"], f["y"], f["x"] + f["w"], f["y"] + f["h"]))


def icon_face(atlas):
    """The fox of the first character card, square."""
    card = atlas_frame(atlas, "head_1")
    side = min(card.size)
    top = (card.height - side) // 2
    return card.crop((0, top, side, top + side))


def write_icons(atlas, out):
    face = icon_face(atlas)
    icons = out / "icons"
    icons.mkdir(parents=True, exist_ok=True)
    for size in ICON_SIZES:
        face.resize((size, size), Image.LANCZOS).save(icons / f"icon-{size}.png", optimize=True)
    # Maskable: the launcher cuts its own shape, so the face keeps to the middle 80%.
    size = 512
    maskable = Image.new("RGBA", (size, size), BACKGROUND)
    inner = int(size * 0.8)
    maskable.alpha_composite(face.resize((inner, inner), Image.LANCZOS),
                             ((size - inner) // 2, (size - inner) // 2))
    maskable.save(icons / "maskable-512.png", optimize=True)
    apple = Image.new("RGBA", (APPLE_ICON, APPLE_ICON), BACKGROUND)
    apple.alpha_composite(face.resize((APPLE_ICON, APPLE_ICON), Image.LANCZOS))
    apple.convert("RGB").save(icons / "apple-touch-icon.png", optimize=True)
    face.save(out / "favicon.ico", sizes=list(FAVICON_SIZES))
    # A palette, as the atlases in the data have: a phone fetches the icons on the first visit.
    for icon in icons.glob("*.png"):
        subprocess.run(["pngquant", "--speed", "1", "--strip", "--force", "--output", str(icon),
                        str(icon)], check=False)


def logo_data_uri(atlas):
    buffer = io.BytesIO()
    atlas_frame(atlas, "logo").save(buffer, "WEBP", quality=85, method=6)
    return "data:image/webp;base64," + base64.b64encode(buffer.getvalue()).decode()


def manifest():
    icons = [{"src": f"icons/icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png"}
             for s in ICON_SIZES]
    icons.append({"src": "icons/maskable-512.png", "sizes": "512x512", "type": "image/png",
                  "purpose": "maskable"})
    return json.dumps({
        "name": NAME, "short_name": NAME, "lang": "zh-CN", "start_url": "./", "scope": "./",
        "display": "standalone", "orientation": "portrait",
        "background_color": BACKGROUND, "theme_color": THEME, "icons": icons,
    }, ensure_ascii=False, indent=1) + "\n"


def render(template, values):
    text = template.read_text(encoding="utf-8")
    for key, value in values.items():
        text = text.replace("{{" + key + "}}", value)
    if "{{" in text.replace("{{{", ""):
        sys.exit(f"publish: {template} names a value it was not given")
    return text


def compress(path):
    """path.br and path.gz beside it, each only when it is smaller than the file."""
    data = path.read_bytes()
    brotli = subprocess.run(["brotli", "-c", "-q", "11", "-w", "24", str(path)], check=True,
                            capture_output=True).stdout
    # mtime 0: the same file gives the same bytes.
    zipped = gzip.compress(data, compresslevel=9, mtime=0)
    for suffix, packed in ((".br", brotli), (".gz", zipped)):
        target = path.with_name(path.name + suffix)
        if len(packed) < len(data):
            target.write_bytes(packed)
        elif target.exists():
            target.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--linked", required=True, type=Path, help="emcc's .js, .wasm, .data")
    parser.add_argument("--page", required=True, type=Path, help="the page's templates")
    parser.add_argument("--atlas", required=True, help="the UI atlas, without .png/.json")
    parser.add_argument("--out", required=True, type=Path)
    args = parser.parse_args()
    for tool in ("brotli", "pngquant"):
        if shutil.which(tool) is None:
            sys.exit(f"publish: {tool} is missing (Debian's {tool}): run scripts/setup")

    build = build_id(args.linked)
    out = args.out
    out.mkdir(parents=True, exist_ok=True)
    # Only this build: older builds' folders and files go.
    for old in out.iterdir():
        if old.is_dir() and old.name not in (build, "icons"):
            shutil.rmtree(old)
    folder = out / build
    fresh = not (folder / "fennicrest.data").exists()
    folder.mkdir(exist_ok=True)
    for name in GAME_FILES:
        shutil.copyfile(args.linked / name, folder / name)

    write_icons(args.atlas, out)
    sizes = {name.split(".")[1]: (folder / name).stat().st_size for name in GAME_FILES}
    values = {"BUILD": build, "LOGO": logo_data_uri(args.atlas), "NAME": NAME,
              "BACKGROUND": BACKGROUND, "THEME": THEME, "SIZES": json.dumps(sizes)}
    (out / "index.html").write_text(render(args.page / "index.html", values), encoding="utf-8")
    (out / "manifest.webmanifest").write_text(manifest(), encoding="utf-8")
    icons = sorted(f"icons/{p.name}" for p in (out / "icons").glob("*.png"))
    files = ["./", "manifest.webmanifest", "favicon.ico", *icons,
             *(f"{build}/{name}" for name in GAME_FILES)]
    values["FILES"] = json.dumps(files)
    (out / "sw.js").write_text(render(args.page / "sw.js", values), encoding="utf-8")
    # The linker's copy of the page is not served.
    for stale in ("fennicrest.html", *GAME_FILES):
        for suffix in ("", ".br", ".gz"):
            (out / (stale + suffix)).unlink(missing_ok=True)

    todo = [out / "index.html", out / "sw.js", out / "manifest.webmanifest", out / "favicon.ico",
            *(out / "icons").glob("*.png")]
    # The build's own files keep their copies while their content (and so the folder) is the
    # same: brotli's best level takes a while on the data.
    if fresh or not all((folder / (n + ".br")).exists() for n in GAME_FILES):
        todo += [folder / name for name in GAME_FILES]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        list(pool.map(compress, todo))
    wire = sum(min((p.stat().st_size for p in (f, f.with_name(f.name + ".br")) if p.exists()))
               for f in [out / "index.html", *(folder / n for n in GAME_FILES)])
    print(f"publish: build {build}, {wire} bytes over the wire with brotli")


if __name__ == "__main__":
    main()
