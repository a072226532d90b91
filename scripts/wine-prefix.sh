# Creates and boots a Wine prefix for running Tintmesh.exe: a 64-bit one for the
# x86_64 build, or a 32-bit one (ARCH win32) for the i686 release.
#
#   scripts/wine-prefix.sh [PREFIX [ARCH]]   boot PREFIX, then exit
#   . scripts/wine-prefix.sh PREFIX [ARCH]   the same from bash, and leave WINEPREFIX,
#                                        WINEARCH, WINEDEBUG, WINEDLLOVERRIDES
#                                        and TINTMESH_WINE (the loader: wine64,
#                                        or wine for win32) exported in the
#                                        calling shell
#   WINEPREFIX=PREFIX . scripts/wine-prefix.sh
#                                        the same from a POSIX sh, whose "."
#                                        takes no arguments (ARCH from
#                                        TINTMESH_WINEARCH)
#
# PREFIX defaults to $WINEPREFIX, else ~/.local/share/tintmesh/wineprefix; ARCH
# to $TINTMESH_WINEARCH, else win64.
# Then run the program with: "$TINTMESH_WINE" build/win64/Tintmesh.exe
# A prefix that this script has booted before is only checked, not booted
# again. The prefix gets:
#   - Arial drawn with Liberation Sans (same metrics), so text lays out as the
#     program's fixed pixel geometry expects;
#   - no install prompts for Mono or Gecko, no crash dialog, and no menu
#     entries or file associations written into the user's desktop;
#   - quiet Wine logging unless WINEDEBUG is already set.
# Works as root, with no standard input, and uses only the X display named by
# DISPLAY (none at all when it is unset). Written for POSIX sh so that both sh
# and bash can source it; it changes no shell options of the caller.

tintmesh_wine_prefix() {
    tm_prefix=${1:-${WINEPREFIX:-$HOME/.local/share/tintmesh/wineprefix}}
    case $tm_prefix in
        /*) ;;
        *) tm_prefix=$(pwd)/$tm_prefix ;;
    esac
    tm_arch=${2:-${TINTMESH_WINEARCH:-win64}}
    case $tm_arch in
        win64) tm_wine=/usr/lib/wine/wine64 tm_package=wine64 ;;
        win32) tm_wine=/usr/lib/wine/wine tm_package=wine32:i386 ;;
        *) echo "wine-prefix: ARCH is win32 or win64, not $tm_arch" >&2; return 1 ;;
    esac
    tm_server=/usr/lib/wine/wineserver
    if [ ! -x "$tm_wine" ]; then
        echo "wine-prefix: $tm_wine not found (install the $tm_package package)" >&2
        return 1
    fi

    export WINEPREFIX="$tm_prefix"
    export WINEARCH=$tm_arch
    export WINEDEBUG="${WINEDEBUG:--all}"
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export TINTMESH_WINE="$tm_wine"

    tm_marker="$tm_prefix/.tintmesh-prefix"
    if [ -f "$tm_marker" ] && [ -f "$tm_prefix/user.reg" ] &&
        grep -q '^"Arial"="Liberation Sans"' "$tm_prefix/user.reg"; then
        if grep -q "^#arch=$tm_arch" "$tm_prefix/system.reg" 2>/dev/null; then
            return 0
        fi
        echo "wine-prefix: $tm_prefix is not a $tm_arch prefix; give another PREFIX" >&2
        return 1
    fi

    if ! fc-list 2>/dev/null | grep 'LiberationSans-Regular' >/dev/null; then
        echo "wine-prefix: Liberation Sans is not installed (install fonts-liberation)" >&2
        return 1
    fi

    mkdir -p "$(dirname "$tm_prefix")" || return 1
    tm_log=$(mktemp "${TMPDIR:-/tmp}/tintmesh-wineboot.XXXXXX") || return 1
    tm_reg=$(mktemp "${TMPDIR:-/tmp}/tintmesh-prefix.XXXXXX") || return 1

    # wineboot leaves the prefix's server and services running for a while;
    # their output goes to the log file, never to a pipe, and the script waits
    # for the server itself to end so that the registry is on disk.
    if ! timeout 180 "$tm_wine" wineboot -i </dev/null >"$tm_log" 2>&1; then
        echo "wine-prefix: wineboot failed for $tm_prefix:" >&2
        cat "$tm_log" >&2
        rm -f "$tm_log" "$tm_reg"
        return 1
    fi

    cat >"$tm_reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"

[HKEY_CURRENT_USER\Software\Wine\DllOverrides]
"mscoree"=""
"mshtml"=""
"winemenubuilder.exe"=""

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
    if ! timeout 120 "$tm_wine" regedit /S "$(printf 'Z:%s' "$tm_reg" | tr / '\\')" \
        </dev/null >>"$tm_log" 2>&1; then
        echo "wine-prefix: could not write the prefix settings:" >&2
        cat "$tm_log" >&2
        rm -f "$tm_log" "$tm_reg"
        return 1
    fi
    rm -f "$tm_reg"

    if ! timeout 120 "$tm_server" -w </dev/null >>"$tm_log" 2>&1; then
        "$tm_server" -k </dev/null >>"$tm_log" 2>&1
        timeout 30 "$tm_server" -w </dev/null >>"$tm_log" 2>&1
    fi

    if ! grep -q '^"Arial"="Liberation Sans"' "$tm_prefix/user.reg" 2>/dev/null; then
        echo "wine-prefix: the font mapping did not reach $tm_prefix/user.reg:" >&2
        cat "$tm_log" >&2
        rm -f "$tm_log"
        return 1
    fi
    rm -f "$tm_log"
    date >"$tm_marker"
    return 0
}

tintmesh_wine_prefix "$@"
tm_status=$?
unset tm_prefix tm_arch tm_wine tm_package tm_server tm_marker tm_log tm_reg
# Sourced: hand the status back to the caller's shell. Run: exit with it.
return $tm_status 2>/dev/null || exit $tm_status
