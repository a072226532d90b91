#!/usr/bin/env bash
# Fuzzes the palette file readers and the skin's decoder and writer: builds tests/fuzz/palette_fuzz.cpp with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer into build/fuzz/, seeds the corpus from the
# test fixtures, the real-world palettes in tests/palettes/ and the kept corpus in
# tests/fuzz/corpus/, and runs for FUZZ_SECONDS (default 60), or for FUZZ_RUNS executions
# when that is set (then with no time limit). FUZZ_FORMAT names one format's reader to fuzz
# alone, or "skin" the skin's decoder and writer (see tests/fuzz/palette_fuzz.cpp; its kept
# corpus is tests/fuzz/corpus-FORMAT/); unset,
# every file goes through the format check. FUZZ_CORPUS names the folder the corpus grows in
# (default build/fuzz/corpus). Exits non-zero on any finding; the failing input is left in
# build/fuzz/ as crash-*, leak-*, timeout-* or oom-*.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
runs="${FUZZ_RUNS:-}"
format="${FUZZ_FORMAT:-}"
out="$root/build/fuzz"
corpus="${FUZZ_CORPUS:-$out/corpus${format:+-$format}}"
cxx="${FUZZ_CXX:-clang++}"
kept="$root/tests/fuzz/corpus${format:+-$format}"

mkdir -p "$corpus"
"$cxx" -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/tests/fuzz/palette_fuzz.cpp" "$root"/palettefiles/*.cpp -lz -o "$out/palette_fuzz"

rm -rf "$out/seeds"
mkdir -p "$out/seeds"
shopt -s nullglob
cp -f "$root"/tests/palettefiles/fixtures/* "$out/seeds/"
for file in "$root"/tests/palettes/*; do
  case "$file" in *.md|*.sh|*/LICENSE-*) ;; *) cp -f "$file" "$out/seeds/" ;; esac
done
cp -f "$kept"/* "$out/seeds/" 2>/dev/null || true

what="the palette readers"
[ -n "$format" ] && what="the $format reader"
if [ -n "$runs" ]; then
  echo "fuzzing $what for $runs executions"
  limit=(-runs="$runs")
else
  echo "fuzzing $what for ${seconds} s"
  limit=(-max_total_time="$seconds")
fi
# A decoded skin may take 16 MiB; AddressSanitizer's quarantine of freed blocks is kept small so
# that the ones it holds back do not add up towards the memory limit.
ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}" \
FUZZ_FORMAT="$format" "$out/palette_fuzz" "${limit[@]}" -timeout=10 -rss_limit_mb=512 -print_final_stats=1 \
    -artifact_prefix="$out/" "$corpus" "$out/seeds"
