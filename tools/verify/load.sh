#!/usr/bin/env bash
# Throughput and latency of fennicrest-verify at 50 connections, with and without 200 slow
# clients dripping header bytes (needs wrk: apt-get install wrk). Loopback only, bounded.
#   tools/verify/load.sh [VERIFY_BINARY] [PORT]     (VERIFY_ARGS= for a build without the share)
# Prints wrk's figures and the time one request of a player takes while the slow clients drip.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../../build/release/fennicrest-verify}"
port="${2:-19280}"
url="http://127.0.0.1:$port/verification"
form='name=%E5%BC%A0%E4%B8%89&idCard=110101199003071233&game=fenni'

# wrk opens all 50 from one address: its share is raised for the measure.
"$bin" --port "$port" --rate 0 ${VERIFY_ARGS---connections-per-address 64} >/dev/null &
svc=$!
drip=""
trap 'kill $svc ${drip:+$drip} 2>/dev/null || true' EXIT
sleep 0.5

one_request() {
    curl -s -o /dev/null -m 60 -w "one player's request: %{http_code} in %{time_total} s\n" \
        --data "$form" "$url" || echo "one player's request: no answer within 60 s"
}

echo "== 50 connections, nothing else"
wrk -t4 -c50 -d10s --latency -s "$here/post.lua" "$url"
one_request

echo "== 50 connections while 200 slow clients (and 16 more from one address) drip"
python3 "$here/slow_clients.py" --port "$port" --addresses 200 --same 16 --seconds 40 &
drip=$!
sleep 4
one_request
wrk -t4 -c50 -d10s --latency -s "$here/post.lua" "$url"
one_request
wait "$drip" || true
drip=""
