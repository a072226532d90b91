#!/usr/bin/env bash
# The long fuzz run: the palette readers' fuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) for FUZZ_RUNS executions (default 10 million) through the format
# check, and as many for each format's reader alone, for the skin's decoder and writer and
# for each of the game files' kinds (FUZZ_FORMAT, see scripts/fuzz.sh). Each
# run starts from its corpus kept in tests/fuzz/ (corpus/, corpus-FORMAT/) and, when it found
# nothing, merges what it learnt back there, minimised, to be committed. Exits non-zero on the
# first finding, leaving the input in build/fuzz/. FUZZ_FORMATS lists the readers to run
# (default all).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh test
for format in "" ${FUZZ_FORMATS:-pal jasc act gpl txt hex bmp png ase skin mdl wad spr}; do
  kept="tests/fuzz/corpus${format:+-$format}"
  work="$root/build/fuzz/long-corpus${format:+-$format}"
  rm -rf "$work"
  mkdir -p "$work" "$kept"
  started=$SECONDS
  FUZZ_FORMAT="$format" FUZZ_RUNS="${FUZZ_RUNS:-10000000}" FUZZ_CORPUS="$work" scripts/fuzz.sh
  merged="$root/build/fuzz/merged-corpus"
  rm -rf "$merged"
  mkdir -p "$merged"
  FUZZ_FORMAT="$format" build/fuzz/palette_fuzz -merge=1 "$merged" "$kept" "$work" >/dev/null 2>&1
  rm -f "$kept"/*
  cp "$merged"/* "$kept"/
  echo "fuzz ${format:-check}: $((SECONDS - started)) s, $(ls "$kept" | wc -l) inputs kept in $kept"
done
