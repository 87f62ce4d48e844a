#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests: tools/test.sh builds those), prepares
# the program folder run/ and starts the logger there. The program folder keeps the operator's log and
# settings: shipped files are copied only when absent.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh program
bash tools/build.sh tylog
mkdir -p run
for f in data/*; do
  name=$(basename "$f")
  [ -e "run/$name" ] || cp "$f" "run/$name"
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display. To try tylog on a machine without a screen, start it under a virtual display:"
  echo "    apt-get install -y xvfb && (cd run && xvfb-run -a ../build/tylog)"
  exit 1
fi
cd run && exec ../build/tylog
