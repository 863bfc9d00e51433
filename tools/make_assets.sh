#!/usr/bin/env bash
# Rebuilds every generated asset (symbol sheet, interface sheet, sounds) from the tables, then
# checks them. Run after changing assets/Tables/symbol.json, rare.json or level.json.
#   tools/make_assets.sh           build and check
#   tools/make_assets.sh --check   only check what is committed
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--check" ]; then
  status=0
  tools/art/make_atlas.py --check || status=1
  tools/art/make_ui_atlas.py --check || status=1
  tools/sound/make_sounds.py --check || status=1
  exit $status
fi
tools/art/make_atlas.py
tools/art/make_ui_atlas.py
tools/sound/make_sounds.py
du -ch assets/Symbol assets/UI assets/Audio | tail -1 | sed 's/^/generated assets: /'
