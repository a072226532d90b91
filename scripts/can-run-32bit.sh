#!/bin/sh
# Exits 0 when this machine's kernel runs 32-bit x86 programs, which the release's test under
# 32-bit Wine needs; 1 when it does not. It needs no compiler: it writes a 96-byte static
# 32-bit ELF program whose only work is to exit with 42, and runs it (in the temporary folder,
# or in the build folder where the temporary one does not allow running programs).
set -u
build="$(cd "$(dirname "$0")/.." && pwd)/build"
for place in "${TMPDIR:-/tmp}" "$build"; do
    mkdir -p "$place" 2>/dev/null
    dir=$(mktemp -d "$place/tintmesh-elf32.XXXXXX" 2>/dev/null) || continue
    probe="$dir/probe"
    # ELF header, one loadable segment, then: mov eax, 1; mov ebx, 42; int 0x80.
    printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000\270\001\000\000\000\273\052\000\000\000\315\200' >"$probe"
    chmod +x "$probe"
    "$probe" 2>/dev/null
    status=$?
    rm -rf "$dir"
    [ "$status" -eq 42 ] && exit 0
    [ "$status" -eq 126 ] || exit 1  # 126: this folder may not run programs; try the next
done
exit 1
