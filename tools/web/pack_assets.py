#!/usr/bin/python3
"""Lays out the assets the browser build packs: the game's assets folder as it is, but every
WAV sound as OGG Vorbis (oggenc -q 3), a tenth of the size (the game takes .ogg where no .wav
is), and the sprite atlases with a palette of 256 colours (pngquant), a third of the size or
less: half the page's download was the atlases. Files already up to date are left alone.

  tools/web/pack_assets.py SOURCE DEST
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path


def newer(source, target):
    return not target.exists() or source.stat().st_mtime > target.stat().st_mtime


def reduce_colours(source, target):
    """The atlas with a palette: the picture as before to the eye, a third of the bytes. The UI
    atlas's panels are stretched by their slices, which would spread dithering into speckles:
    its gradients keep to the nearest colours instead."""
    dither = ["--nofs"] if source.name.startswith("UI ") else []
    done = subprocess.run(["pngquant", "--speed", "1", "--strip", *dither, "--force",
                           "--output", str(target), str(source)])
    if done.returncode != 0:  # 99: the palette would look too different; keep it whole
        shutil.copy2(source, target)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, dest = Path(sys.argv[1]), Path(sys.argv[2])
    for tool, package in (("oggenc", "vorbis-tools"), ("pngquant", "pngquant")):
        if shutil.which(tool) is None:
            sys.exit(f"pack_assets: {tool} is missing (Debian's {package}): run scripts/setup")
    wanted = set()
    for path in sorted(source.rglob("*")):
        if not path.is_file():
            continue
        relative = path.relative_to(source)
        if path.name.endswith(" Atlas.png"):
            target = dest / relative
            wanted.add(target)
            # The same time as the source: a plain copy from before the palette.
            if newer(path, target) or target.stat().st_mtime == path.stat().st_mtime:
                target.parent.mkdir(parents=True, exist_ok=True)
                reduce_colours(path, target)
        elif path.suffix.lower() == ".wav":
            target = dest / relative.with_suffix(".ogg")
            wanted.add(target)
            if newer(path, target):
                target.parent.mkdir(parents=True, exist_ok=True)
                subprocess.run(["oggenc", "-Q", "-q", "3", "-o", str(target), str(path)],
                               check=True)
        else:
            target = dest / relative
            wanted.add(target)
            if newer(path, target):
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy2(path, target)
    # What the source no longer has goes from the pack too.
    for path in sorted(dest.rglob("*"), reverse=True):
        if path.is_file() and path not in wanted:
            path.unlink()
        elif path.is_dir() and not any(path.iterdir()):
            path.rmdir()


if __name__ == "__main__":
    main()
