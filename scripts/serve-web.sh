#!/usr/bin/env bash
# Serves the browser build (scripts/build-web.sh) on this machine:
#   scripts/serve-web.sh            http://127.0.0.1:8080/gloam.html
#   scripts/serve-web.sh --lan      also reachable from a phone on the same network
#   scripts/serve-web.sh --port N
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) host=0.0.0.0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: $0 [--lan] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
dir=build/web
if [ ! -e "$dir/gloam.html" ]; then
  echo "serve-web: no $dir/gloam.html; build it first with scripts/build-web.sh" >&2
  exit 1
fi
if [ "$host" = 0.0.0.0 ]; then
  for ip in $(hostname -I 2>/dev/null); do echo "on a phone on this network: http://$ip:$port/gloam.html"; done
fi
exec python3 scripts/web/serve.py --dir "$dir" --host "$host" --port "$port"
