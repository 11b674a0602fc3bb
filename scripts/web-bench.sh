#!/usr/bin/env bash
# The browser figures: the game's page beside the minimal SDL2 page built from the same browser
# libraries (bench/web), in headless Chromium at a phone's size (web/test/web-bench.js), the
# medians of runs in which the pages take turns. Builds the browser version and the minimal page
# first. scripts/bench.sh --web runs this and puts its rows into its own table.
#
#   bash scripts/web-bench.sh [--old-web DIR] [--runs N] [--seconds S] [--trace FILE] [--rows FILE]
#                             [--shots DIR] [--compositing gpu|software] [--worker]
#
# --old-web DIR: another browser build's site folder (build-web/web of an older commit), measured
# in the same turns. --rows FILE: the rows for scripts/bench.sh's table instead of a table here.
# --trace FILE: also the browser's performance trace of throttled play (and FILE.plain.json for
# the minimal page), with where the main thread's time went printed to stderr. --shots DIR: the
# game's menu and play frames and the minimal page drawing them, as PNGs. --compositing: the
# browser composites both pages on its GPU (SwiftShader; the default) or in software, where each
# frame's canvas is read back on the page's main thread (web/test/web-bench.js says why).
# --worker: also the minimal page with its program on a thread of its own (bench/web/build.sh
# --worker, its libraries built for threads first), served cross-origin isolated: its navigation
# to its first frame throttled and not, beside the minimal page's.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-common.sh
root="$(pwd)"
old=""
runs=5
seconds=4
trace=""
rows_out=""
shots=""
compositing=gpu
worker=0
while [ $# -gt 0 ]; do
    case "$1" in
        --old-web) old="$(cd "$2" && pwd)"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --trace) trace="$(realpath -m "$2")"; shift 2 ;;
        --rows) rows_out="$(realpath -m "$2")"; shift 2 ;;
        --shots) shots="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
        --compositing) compositing="$2"; shift 2 ;;
        --worker) worker=1; shift ;;
        *) echo "usage: bash scripts/web-bench.sh [--old-web DIR] [--runs N] [--seconds S] [--trace FILE] [--rows FILE] [--shots DIR] [--compositing gpu|software] [--worker]" >&2
           exit 2 ;;
    esac
done

bash scripts/web-test-deps.sh >&2
native="${WR_NATIVE_BUILD:-build-release}"
export WR_NATIVE_BUILD="$native"
echo "== building the browser version and the minimal page" >&2
site="$(bash scripts/web-build.sh | tail -n 1)"
plain="$(bash bench/web/build.sh | tail -n 1)"
[ "$worker" = 1 ] && worker_page="$(bash bench/web/build.sh --worker | tail -n 1)"
cmake --build "$native" -j6 --target whisker-rain >/dev/null

load_from="$(cut -d' ' -f1-3 /proc/loadavg)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A profile past the tutorial, so that the start button leads into stage play.
"$native/whisker-rain" --prefs "$work/prefs.txt" prefs set IsTutoralClear 1 >/dev/null

args=("$site" "$plain" "$work/prefs.txt" --runs "$runs" --seconds "$seconds" --compositing "$compositing")
[ -n "$old" ] && args+=(--old "$old")
[ -n "$trace" ] && args+=(--trace "$trace")
[ -n "$shots" ] && args+=(--shots "$shots")
[ "$worker" = 1 ] && args+=(--worker "$worker_page")
echo "== the browser figures (node web/test/web-bench.js)" >&2
node web/test/web-bench.js "${args[@]}" >"$work/out.txt" || {
    cat "$work/out.txt" >&2
    echo "web-bench.sh: the browser figures could not be taken" >&2
    exit 1
}
grep -v '^[a-z0-9.]* [a-z]* [-0-9.na]*$' "$work/out.txt" >&2 || true

m() { awk -v f="$1" -v w="$2" '$1 == f && $2 == w && $3 != "nan" { print $3 }' "$work/out.txt" | median; }
fmt() { awk -v v="$1" -v d="${2:-1}" 'BEGIN { if (v == "nan" || v == "") print "—"; else printf "%.*f", d, v }'; }
pair() { echo "$(fmt "$(m "$1" "$3")") / $(fmt "$(m "$2" "$3")")"; }

o() { [ -n "$old" ] && echo "$1" || echo "—"; }
n="$(m nav game)"; p="$(m nav plain)"
row "web, navigation to the menu (ms)|$(o "$(fmt "$(m nav old)" 0)")|$(fmt "$n" 0)|minimal SDL2 page, same libraries, to its first frame: $(fmt "$p" 0) (goal ≤ 1.15)|$(ratio "$n" "$p")|$(o "$(ratio "$(m nav old)" "$p")")"
# The GPU process's ratio is the median of each run's own (web-bench.js takes it from turns next
# to each other), not the ratio of the medians.
n="$(m gpu game)"; p="$(m gpu plain)"
row "web, the browser's GPU process CPU per frame in play (ms)|$(o "$(fmt "$(m gpu old)")")|$(fmt "$n")|minimal page drawing the game's play frame: $(fmt "$p") (goal ≤ 1.1)|$(fmt "$(m gpu.ratio game)" 2)|$(o "$(fmt "$(m gpu.ratio old)" 2)")"
row "web, play frame interval median / p95 (ms)|$(o "$(pair play.median play.p95 old)")|$(pair play.median play.p95 game)|minimal page: $(pair play.median play.p95 plain)|$(ratio "$(m play.p95 game)" "$(m play.p95 plain)")|$(o "$(ratio "$(m play.p95 old)" "$(m play.p95 plain)")")"
n="$(m play.throttled.p95 game)"
row "web, play with the CPU throttled 6×: frame interval median / p95 (ms); ratio: p95 ÷ 17.5|$(o "$(pair play.throttled.median play.throttled.p95 old)")|$(pair play.throttled.median play.throttled.p95 game)|goal p95 ≤ 17.5; minimal page: $(pair play.throttled.median play.throttled.p95 plain)|$(ratio "$n" 17.5)|$(o "$(ratio "$(m play.throttled.p95 old)" 17.5)")"
n="$(ratio "$(m nav.throttled game)" "$(m nav game)")"
row "web, menu with the CPU throttled 6× ÷ without (ms: $(fmt "$(m nav.throttled game)" 0) ÷ $(fmt "$(m nav game)" 0))|$(o "$(ratio "$(m nav.throttled old)" "$(m nav old)")")|$n|goal ≤ 2; minimal page: $(ratio "$(m nav.throttled plain)" "$(m nav plain)")|$n|$(o "$(ratio "$(m nav.throttled old)" "$(m nav old)")")"
if [ "$worker" = 1 ]; then
    n="$(ratio "$(m nav.throttled worker)" "$(m nav worker)")"
    row "web, the minimal page on a thread of its own: to its first frame with the CPU throttled 6× ÷ without (ms: $(fmt "$(m nav.throttled worker)" 0) ÷ $(fmt "$(m nav worker)" 0))|—|$n|goal ≤ 2; the minimal page on the main thread: $(ratio "$(m nav.throttled plain)" "$(m nav plain)") ($(fmt "$(m nav.throttled plain)" 0) ÷ $(fmt "$(m nav plain)" 0))|$n|—"
fi
row "web, a fixed script with the CPU throttled 6× ÷ without, on the page's main thread|—|×$(fmt "$(m throttle.main plain)")|in a worker of the page: ×$(fmt "$(m throttle.worker plain)")|$(ratio "$(m throttle.main plain)" "$(m throttle.worker plain)")|—"

if [ -n "$rows_out" ]; then
    printf '%s\n' "${rows[@]}" >"$rows_out"
    exit 0
fi
echo
echo "Headless chromium $(chromium --version 2>/dev/null | awk '{ print $2 }'), 844 × 390 CSS pixels at device pixel ratio 2, touch, $compositing compositing; medians of $runs runs taking turns; load average $load_from at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end."
echo
print_table "$old"
