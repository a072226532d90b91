#!/usr/bin/env bash
# Native benchmarks on the fake system side (bench/native_bench.cpp), built optimised into
# build/bench-native/: one hit test over the grid (goal: 1 us or less), a Select All plus Sort
# of all 256 squares with their repaint, and a 4096 x 4096 skin opened in the Team Colors
# window and painted, uncompressed and RLE8 (goal: under 100 ms), and Make Top Colors on a skin
# of that size (goal: 50 ms or less).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh test
cmake --preset host -B build/bench-native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench-native -j"$(nproc)" --target native_bench >/dev/null
build/bench-native/native_bench "$root/resources"
