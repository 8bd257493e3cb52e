#!/usr/bin/env bash
# Runs one test program in the headless environment: its own temporary user, configuration and runtime
# folders, SDL and Qt without a display, audio to a file or nowhere. The folders are removed afterwards.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/sorvaly-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/user" "$tmp/runtime" "$tmp/home"
chmod 700 "$tmp/runtime"
export SORVALY_USER_DIR="$tmp/user"
export XDG_RUNTIME_DIR="$tmp/runtime"
export XDG_DATA_HOME="$tmp/home/data"
export XDG_CONFIG_HOME="$tmp/home/config"
export XDG_CACHE_HOME="$tmp/home/cache"
export SORVALY_TEST_TMP="$tmp"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-third-party.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$@"
