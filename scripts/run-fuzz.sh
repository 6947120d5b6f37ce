#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs every one of them for a bounded
# time over its committed seeds (fuzz/corpus/<name>/), with fuzz/<name>.dict when there is one.
# New inputs go to build-fuzz/corpus/<name>/, crashing inputs to build-fuzz/artifacts/.
# Fails when any target finds a crash, a leak, an input slower than 10 s or memory above 2 GB.
# Usage: scripts/run-fuzz.sh [seconds-per-target]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build_dir=${FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/setup.sh" --fuzz

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build_dir" -G Ninja "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOCULANE_FUZZ=ON -DOCULANE_TESTS=OFF >/dev/null

names=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  names+=("$name")
done
cmake --build "$build_dir" -j 2 --target "${names[@]/%/_fuzz}"

mkdir -p "$build_dir/artifacts"
failed=()
for name in "${names[@]}"; do
  corpus="$build_dir/corpus/$name"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
           -artifact_prefix="$build_dir/artifacts/$name-")
  if [[ -f "$root/fuzz/$name.dict" ]]; then options+=(-dict="$root/fuzz/$name.dict"); fi
  seeds=()
  if [[ -d "$root/fuzz/corpus/$name" ]]; then seeds=("$root/fuzz/corpus/$name"); fi
  echo "== $name: ${seconds}s"
  if ! "$build_dir/fuzz/${name}_fuzz" "${options[@]}" "$corpus" "${seeds[@]}" 2>"$build_dir/$name.log"; then
    tail -n 40 "$build_dir/$name.log"
    failed+=("$name")
  else
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)|Done [0-9]+ runs" "$build_dir/$name.log" || true
  fi
done

if ((${#failed[@]})); then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build_dir/artifacts/)"
  exit 1
fi
echo "Fuzzing found no fault in ${#names[@]} target(s)."
