#!/usr/bin/env bash
# Builds the release simulator and writes the balance report (docs/balance.md and
# docs/balance/): every level with every policy, the expert included. Arguments go to
# tools/balance/make_report.py (--runs, --expert-runs, --seed, --jobs, ...).
#   NO_BUILD=1 skips the release build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$ROOT"
if [[ -z "${NO_BUILD:-}" ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target fennicrest-sim -j 6
fi
build/release/fennicrest-sim lint --tables assets/Tables >&2 ||
    { echo "make_balance: fix the lint findings first" >&2; exit 1; }
exec python3 tools/balance/make_report.py "$@"
