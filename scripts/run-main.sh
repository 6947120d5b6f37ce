#!/usr/bin/env bash
# Installs what is missing, builds, and runs the oculane host on the bundled sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/scripts/build.sh" -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$BUILD_DIR/tools/oculane" demo
