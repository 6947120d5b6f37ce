#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/setup.sh [--bench] [--fuzz]
#   --bench adds Google Benchmark and OpenCV (the comparison benchmarks)
#   --fuzz adds clang and its runtime libraries (the libFuzzer targets)
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libfreeimage-dev nlohmann-json3-dev)
for option in "$@"; do
  case "$option" in
    --bench) packages+=(libbenchmark-dev libopencv-dev) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;;
    *) echo "setup.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
