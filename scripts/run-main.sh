#!/usr/bin/env bash
# The main job: installs what is missing, builds the library and the oculane host, and runs the
# sample program (find and measure the coins) on the bundled photograph. It prints the variables and
# writes the annotated image to $BUILD_DIR/main-job/coins_found.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build_dir=${BUILD_DIR:-$root/build}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build_dir" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target oculane_host -j "$(nproc)"

output="$build_dir/main-job/coins_found.png"
"$build_dir/tools/oculane" program "$root/data/samples/find_coins.rzd" "$root/data/samples/coins.png" -o "$output"
echo "Annotated image: $output"
