#!/usr/bin/env bash
# Sets up what is missing and runs every test: the behaviour tests (native, fake system
# side), the artwork check, both Windows builds with their import check, the release zip
# with its check (scripts/check_release.py), the palette fuzzer and the end-to-end tests
# under Wine, twice: on the x86_64 build under 64-bit Wine, and on the i686 exe unpacked
# from the release zip under 32-bit Wine, where it also runs as Windows 98 and NT 4.0.
# The two end-to-end runs go at once, in the background, while the native stages run: they
# spend most of their time waiting for Wine and the screen, not computing. Each stage's
# output is printed whole when it ends. Ends with one line "N passed, M failed" (and
# ", K skipped" when the kernel cannot run the 32-bit release).
# E2E_JOBS (default 2) is how many tests each end-to-end run has going at once.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
started=$SECONDS
scripts/setup.sh test || exit 1
# The compiler cache takes paths below the checkout as relative, and leaves the folder a debug
# build runs in out of its key, so that another clone of the same sources on this machine finds
# what an earlier run compiled (a hit's debug information then names the earlier clone's files).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
stage_times=("$(printf '%-20s %5d s' setup $((SECONDS - started)))")

passed=0
failed=0
skipped=0
jobs="$(nproc)"
log="$root/build/test-logs"
mkdir -p "$log"

# Adds the counts of a closing "N passed, M failed" line, or counts the step once.
tally() {  # name status [output-file]
  local name="$1" status="$2" file="${3:-}" line=""
  if [ -n "$file" ]; then line="$(grep -E '^[A-Za-z]*:? ?[0-9]+ passed, [0-9]+ failed' "$file" | tail -n 1)"; fi
  if [ -n "$line" ]; then
    local p f
    p="$(grep -oE '[0-9]+ passed' <<<"$line" | grep -oE '[0-9]+')"
    f="$(grep -oE '[0-9]+ failed' <<<"$line" | grep -oE '[0-9]+')"
    passed=$((passed + p)); failed=$((failed + f))
    [ "$status" -ne 0 ] && [ "$f" -eq 0 ] && failed=$((failed + 1))
  elif [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  if [ "$status" -eq 0 ]; then echo "== $name: ok"; else echo "== $name: FAILED"; fi
}

run() {  # name command...
  local name="$1" start=$SECONDS status; shift
  echo "== $name"
  "$@" 2>&1 | tee "$log/$name.log"
  status="${PIPESTATUS[0]}"
  tally "$name" "$status" "$log/$name.log"
  stage_times+=("$(printf '%-20s %5d s' "$name" $((SECONDS - start)))")
}

# A stage that runs in the background, its output kept in its log until finish prints it.
start_stage() {  # name command...
  local name="$1"; shift
  echo "== $name: started in the background"
  rm -f "$log/$name.status" "$log/$name.time"
  ( start=$SECONDS
    "$@" > "$log/$name.log" 2>&1 </dev/null &
    child=$!
    trap 'kill -TERM "$child" 2>/dev/null' TERM
    wait "$child"; status=$?
    while kill -0 "$child" 2>/dev/null; do wait "$child"; status=$?; done  # a wait the trap cut short
    echo $((SECONDS - start)) > "$log/$name.time"; echo "$status" > "$log/$name.status" ) &
  background+=("$!")
}

finish_stage() {  # name
  local name="$1" status
  while [ ! -f "$log/$name.status" ]; do sleep 1; done
  status="$(cat "$log/$name.status")"
  echo "== $name"
  cat "$log/$name.log"
  tally "$name" "$status" "$log/$name.log"
  stage_times+=("$(printf '%-20s %5d s (in the background)' "$name" "$(cat "$log/$name.time")")")
}

# An interrupted run ends the background stages too (each end-to-end run closes its sessions).
background=()
trap 'for pid in "${background[@]}"; do kill -TERM "$pid" 2>/dev/null; done; wait; exit 130' INT TERM

behaviour() {
  cmake --preset host >/dev/null && cmake --build build/host -j"$jobs" &&
    ctest --test-dir build/host -j"$jobs" --output-on-failure > "$log/ctest.out" 2>&1
  local status=$?
  cat "$log/ctest.out"
  local total bad
  total="$(grep -oE 'out of [0-9]+' "$log/ctest.out" | grep -oE '[0-9]+' | tail -n 1)"
  bad="$(grep -oE '[0-9]+ tests failed' "$log/ctest.out" | grep -oE '[0-9]+' | tail -n 1)"
  [ -n "$total" ] && echo "behaviour: $((total - ${bad:-0})) passed, ${bad:-0} failed"
  return $status
}

# The behaviour and palette-file tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer: any memory error, leak or undefined behaviour fails them.
sanitizers() {
  cmake --preset host-asan >/dev/null && cmake --build build/host-asan -j"$jobs" &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build/host-asan -j"$jobs" --output-on-failure
}

windows_builds() {
  local status=0
  for preset in win32 win64; do
    cmake --preset "$preset" >/dev/null && cmake --build "build/$preset" -j"$jobs" || status=1
  done
  for preset in win32 win64; do
    local dump="$log/imports-$preset.txt" arch=i686
    [ "$preset" = win64 ] && arch=x86_64
    objdump -p "build/$preset/Tintmesh.exe" 2>/dev/null | sed -n 's/.*DLL Name: //p' > "$dump" ||
      "$arch-w64-mingw32-objdump" -p "build/$preset/Tintmesh.exe" | sed -n 's/.*DLL Name: //p' > "$dump"
    echo "$preset imports: $(tr '\n' ' ' < "$dump")"
    # No import list means the check could not read the program: that is a failure too.
    if [ ! -s "$dump" ]; then
      echo "$preset: could not read the import list of Tintmesh.exe"; status=1
    fi
    # Statically linked: only Windows system libraries.
    if grep -viE '^(kernel32|user32|gdi32|comdlg32|shell32|advapi32|msvcrt)\.dll$' "$dump" >/dev/null; then
      echo "$preset: Tintmesh.exe depends on a library that is not part of Windows"; status=1
    fi
  done
  return $status
}

# The end-to-end tests on the release exactly as users get it: unpacked from the zip.
release_end_to_end() {
  local zip unpacked="build/release/unpacked"
  zip="$(ls build/release/Tintmesh-*-win32.zip 2>/dev/null | head -n 1)"
  rm -rf "$unpacked"
  if [ -z "$zip" ] || ! python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
      "$zip" "$unpacked"; then
    echo "release-end-to-end: no release zip to unpack (the release stage failed)"
    return 1
  fi
  exec scripts/e2e.sh --program "$unpacked/Tintmesh.exe" "$@"
}

e2e_jobs="${E2E_JOBS:-2}"
run windows-builds windows_builds
run release scripts/release.sh
start_stage end-to-end scripts/e2e.sh --jobs "$e2e_jobs"
runs_32bit=false
if scripts/can-run-32bit.sh; then
  runs_32bit=true
  start_stage release-end-to-end release_end_to_end --jobs "$e2e_jobs"
fi
run behaviour behaviour
run sanitizers sanitizers
run artwork python3 tests/resources/check_artwork.py
run fuzz env FUZZ_SECONDS="${FUZZ_SECONDS:-60}" scripts/fuzz.sh
finish_stage end-to-end
if $runs_32bit; then
  finish_stage release-end-to-end
else
  echo "== release-end-to-end"
  echo "the release could not be run: this kernel cannot run 32-bit programs"
  echo "== release-end-to-end: skipped"
  skipped=$((skipped + 1))
fi

echo
echo "Time per stage:"
printf '  %s\n' "${stage_times[@]}"
printf '  %-20s %5d s\n' "all" $((SECONDS - started))
if [ "$skipped" -gt 0 ]; then
  echo "Tintmesh tests: $passed passed, $failed failed, $skipped skipped"
else
  echo "Tintmesh tests: $passed passed, $failed failed"
fi
[ "$failed" -eq 0 ]
