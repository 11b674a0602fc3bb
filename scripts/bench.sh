#!/usr/bin/env bash
# Builds Release and prints one table: each figure of the game beside the peer it is measured
# against (bench/peers, bench/*Benchmark.cpp) and their ratio, the medians of runs that take turns.
# With --old BUILD (another Release build folder of the game, e.g. of an older commit, with the
# same bench/ sources built in it) every figure of the game is measured for that build too, in
# the same turns, and shown beside the new one. With --web the browser figures come too
# (scripts/web-bench.sh: it builds the browser version; --old-web DIR is an older browser
# build's site folder).
#
#   bash scripts/bench.sh [--old BUILD] [--runs N] [--tour-runs N] [--frames N] [--web]
#                         [--old-web DIR]
#
# Needs Xvfb for the window figures (scripts/deps.sh installs it); they are left out without it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-common.sh
root="$(pwd)"
build="$root/build-release"
old=""
runs=3
tour_runs=1
frames=200
web=""
old_web=""
while [ $# -gt 0 ]; do
    case "$1" in
        --old) old="$(cd "$2" && pwd)"; shift 2 ;;
        --runs) runs="$2"; shift 2 ;;
        --tour-runs) tour_runs="$2"; shift 2 ;;
        --frames) frames="$2"; shift 2 ;;
        --web) web=1; shift ;;
        --old-web) web=1; old_web="$(cd "$2" && pwd)"; shift 2 ;;
        *) echo "usage: bash scripts/bench.sh [--old BUILD] [--runs N] [--tour-runs N] [--frames N] [--web] [--old-web DIR]" >&2
           exit 2 ;;
    esac
done

echo "== building Release in $build" >&2
CXX="${CXX:-g++}" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j8 --target whisker-rain wr_bench wr_plain_draw wr_hello wr_window_frames \
    >/dev/null

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fmt() { awk -v v="$1" -v d="${2:-2}" 'BEGIN { if (v == "nan" || v == "") print "—"; else printf "%.*f", d, v }'; }
now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds

# Each figure keeps its samples in a file of its own: $work/<figure>.<who>
sample() { echo "$2" >>"$work/$1"; }
med() { if [ -s "$work/$1" ]; then median <"$work/$1"; else echo nan; fi; }


assets="$root/assets"
font="$assets/fonts/NanumGothic.ttf"
[ -f "$font" ] || font=/usr/share/fonts/truetype/nanum/NanumGothic.ttf

# ---- window figures (Xvfb): the game's drawn frame against the plain SDL2 program
if command -v Xvfb >/dev/null; then
    display=""
    for n in $(seq 140 199); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
    done
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export DISPLAY="$display"
    for renderer in default software; do
        envs=()
        [ "$renderer" = software ] && envs=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
        for screen in menu play; do
            key="draw.$renderer.$screen"
            echo "== $key" >&2
            for _ in $(seq "$runs"); do
                for who in new old; do
                    dir="$build"
                    [ "$who" = old ] && dir="$old"
                    [ -n "$dir" ] && [ -x "$dir/bench/wr_window_frames" ] || continue
                    out="$(env "${envs[@]}" "$dir/bench/wr_window_frames" "$screen" "$frames" \
                        "$work/$key.$who.list" "$assets" 2>/dev/null)" || continue
                    sample "$key.$who" "$(awk '/^ms_per_frame/ { print $2 }' <<<"$out")"
                done
                if [ -s "$work/$key.new.list" ]; then
                    out="$(env "${envs[@]}" "$build/bench/wr_plain_draw" "$work/$key.new.list" \
                        "$assets/sprites" "$font" "$frames" 2>/dev/null)" || true
                    sample "$key.peer" "$(awk '/^ms_per_frame/ { print $2 }' <<<"$out")"
                fi
            done
        done
    done
    label() { [ "$1" = default ] && echo "SDL's default renderer" || echo "software renderer, no GL framebuffer"; }
    for renderer in default software; do
        for screen in menu play; do
            key="draw.$renderer.$screen"
            n="$(med "$key.new")"; o="$(med "$key.old")"; p="$(med "$key.peer")"
            row "drawn $screen frame CPU, Xvfb, $(label $renderer) (ms)|$(fmt "$o")|$(fmt "$n")|plain SDL2 program, same list: $(fmt "$p")|$(ratio "$n" "$p")|$(ratio "$o" "$p")"
        done
        n="$(ratio "$(med "draw.$renderer.menu.new")" "$(med "draw.$renderer.play.new")")"
        o="$(ratio "$(med "draw.$renderer.menu.old")" "$(med "draw.$renderer.play.old")")"
        row "menu frame ÷ play frame, $(label $renderer)|$o|$n|goal ≤ 1.2|$n|$o"
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    unset DISPLAY
else
    echo "bench.sh: no Xvfb, the window figures are left out" >&2
fi

# ---- benchmarks in wr_bench: stage frame, colliders against the plain sweep, the bot
filter='^BM_StageFrame$|^BM_MenuFrame$|^BM_AutoplayBotOnly|^BM_HumanBotOnly|^BM_FallingColliders/(1000|10000|100000)(/|$)|^BM_PlainSweep/(1000|10000|100000)(/|$)'
# One run's JSON into "name value" lines for a field (real time in ns, or a counter); a / in a
# name becomes _.
column() {
    awk -v col="$1" '
        /"name":/ { n = $0; sub(/.*"name": *"/, "", n); sub(/".*/, "", n); sub(/\/min_time:[^\/]*/, "", n); gsub(/\//, "_", n) }
        /"time_unit":/ { u = $0; sub(/.*"time_unit": *"/, "", u); sub(/".*/, "", u)
            if (col == "real_time" && rt != "") { m = (u == "us") ? 1e3 : (u == "ms") ? 1e6 : (u == "s") ? 1e9 : 1; print n, rt * m; rt = "" } }
        index($0, "\"" col "\":") { v = $0; sub(/.*": */, "", v); sub(/,$/, "", v)
            if (col == "real_time") rt = v; else print n, v }'
}
for _ in $(seq "$runs"); do
    for who in new old; do
        dir="$build"
        [ "$who" = old ] && dir="$old"
        [ -n "$dir" ] && [ -x "$dir/bench/wr_bench" ] || continue
        echo "== wr_bench ($who)" >&2
        "$dir/bench/wr_bench" --benchmark_filter="$filter" --benchmark_format=json \
            >"$work/bench.json" 2>/dev/null || true
        while read -r name value; do sample "bench.$name.$who" "$value"; done < <(column real_time <"$work/bench.json")
        while read -r name value; do sample "bench.$name.allocs.$who" "$value"; done < <(column "allocs/iter" <"$work/bench.json")
        while read -r name value; do sample "bench.$name.game.$who" "$value"; done < <(column "game ns" <"$work/bench.json")
    done
done
b() { med "bench.$1.$2"; }
n="$(b BM_StageFrame new)"; o="$(b BM_StageFrame old)"
row "headless stage frame (µs)|$(fmt "$(awk -v v="$o" 'BEGIN{print (v=="nan")?"nan":v/1000}')" 3)|$(fmt "$(awk -v v="$n" 'BEGIN{print v/1000}')" 3)|goal 0.5|$(ratio "$n" 500)|$(ratio "$o" 500)"
row "headless stage frame, allocations per frame|$(fmt "$(b BM_StageFrame.allocs old)" 4)|$(fmt "$(b BM_StageFrame.allocs new)" 4)|goal 0|—|—"
n="$(b BM_MenuFrame new)"; o="$(b BM_MenuFrame old)"
row "headless menu frame (µs)|$(fmt "$(awk -v v="$o" 'BEGIN{print (v=="nan")?"nan":v/1000}')" 3)|$(fmt "$(awk -v v="$n" 'BEGIN{print v/1000}')" 3)|—|—|—"
for count in 1000 10000 100000; do
    n="$(b "BM_FallingColliders_$count" new)"; o="$(b "BM_FallingColliders_$count" old)"; p="$(b "BM_PlainSweep_$count" new)"
    row "$count falling colliders, a frame (ms)|$(fmt "$(awk -v v="$o" 'BEGIN{print (v=="nan")?"nan":v/1e6}')" 3)|$(fmt "$(awk -v v="$n" 'BEGIN{print v/1e6}')" 3)|engine-free sort and sweep: $(fmt "$(awk -v v="$p" 'BEGIN{print v/1e6}')" 3)|$(ratio "$n" "$p")|$(ratio "$o" "$p")"
done
n="$(ratio "$(b BM_FallingColliders_100000 new)" "$(b BM_FallingColliders_10000 new)")"
o="$(ratio "$(b BM_FallingColliders_100000 old)" "$(b BM_FallingColliders_10000 old)")"
p="$(ratio "$(b BM_PlainSweep_100000 new)" "$(b BM_PlainSweep_10000 new)")"
row "growth, 10,000 → 100,000 colliders|×$o|×$n|sweep: ×$p (goal ≤ ×11)|—|—"
n="$(b BM_AutoplayBotOnly_manual_time new)"; o="$(b BM_AutoplayBotOnly_manual_time old)"
gn="$(b BM_AutoplayBotOnly_manual_time.game new)"; go="$(b BM_AutoplayBotOnly_manual_time.game old)"
row "autoplay bot per frame (µs)|$(fmt "$(awk -v v="$o" 'BEGIN{print (v=="nan")?"nan":v/1000}')" 3)|$(fmt "$(awk -v v="$n" 'BEGIN{print v/1000}')" 3)|the game's frame it plays: $(fmt "$(awk -v v="$gn" 'BEGIN{print v/1000}')" 3)|$(ratio "$n" "$gn")|$(ratio "$o" "$go")"
n="$(b BM_HumanBotOnly_manual_time new)"; o="$(b BM_HumanBotOnly_manual_time old)"
gn="$(b BM_HumanBotOnly_manual_time.game new)"; go="$(b BM_HumanBotOnly_manual_time.game old)"
row "human-model bot per frame (µs)|$(fmt "$(awk -v v="$o" 'BEGIN{print (v=="nan")?"nan":v/1000}')" 3)|$(fmt "$(awk -v v="$n" 'BEGIN{print v/1000}')" 3)|the game's frame it plays: $(fmt "$(awk -v v="$gn" 'BEGIN{print v/1000}')" 3)|$(ratio "$n" "$gn")|$(ratio "$o" "$go")"

# ---- start-up: a whole headless process to the menu against a plain hello
echo "== start-up" >&2
for _ in $(seq $((runs * 5))); do
    for who in new old peer; do
        case "$who" in
            new) cmd=("$build/whisker-rain" --headless --frames 10 --prefs "$work/prefs.txt") ;;
            old) [ -n "$old" ] || continue; cmd=("$old/whisker-rain" --headless --frames 10 --prefs "$work/prefs.txt") ;;
            peer) cmd=("$build/bench/wr_hello") ;;
        esac
        t0="$(now)"; "${cmd[@]}" >/dev/null 2>&1 || true; t1="$(now)"
        sample "start.$who" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print (b - a) / 1000 }')"
    done
done
# The libraries the dynamic loader starts in a whole run, including any loaded on the way.
libs() { LD_DEBUG=libs "$@" 2>&1 >/dev/null | grep -c 'calling init:' || true; }
n="$(med start.new)"; o="$(med start.old)"; p="$(med start.peer)"
row "headless start to menu, whole process (ms)|$(fmt "$o" 1)|$(fmt "$n" 1)|plain hello: $(fmt "$p" 1)|$(ratio "$n" "$p")|$(ratio "$o" "$p")"
headless=(--headless --frames 10 --prefs "$work/prefs.txt")
row "shared libraries loaded by that run|$([ -n "$old" ] && libs "$old/whisker-rain" "${headless[@]}" || echo —)|$(libs "$build/whisker-rain" "${headless[@]}")|plain hello: $(libs "$build/bench/wr_hello")|—|—"

# ---- the screenshot tour, off screen: old build against new
echo "== screenshot tour" >&2
for _ in $(seq "$tour_runs"); do
    for who in new old; do
        dir="$build"
        [ "$who" = old ] && dir="$old"
        [ -n "$dir" ] || continue
        rm -rf "$work/shots"
        t0="$(now)"; "$dir/whisker-rain" --screenshot "$work/shots" >/dev/null 2>&1 || true; t1="$(now)"
        sample "tour.$who" "$(awk -v a="$t0" -v b="$t1" 'BEGIN { print (b - a) / 1e6 }')"
        # The tour grows with the game's screens: its time per picture compares across builds.
        shots="$(find "$work/shots" -name '*.png' 2>/dev/null | wc -l)"
        if [ "$shots" -gt 0 ]; then
            sample "tourshot.$who" "$(awk -v a="$t0" -v b="$t1" -v n="$shots" 'BEGIN { print (b - a) / 1e3 / n }')"
        fi
    done
done
n="$(med tour.new)"; o="$(med tour.old)"
row "--screenshot tour, wall (s); ratio: the old build's time ÷ this one's (goal ≥ 3)|$(fmt "$o" 1)|$(fmt "$n" 1)|the old build: $(fmt "$o" 1)|$(ratio "$o" "$n")|1.00"
n="$(med tourshot.new)"; o="$(med tourshot.old)"
row "--screenshot tour, wall per picture (ms)|$(fmt "$o" 1)|$(fmt "$n" 1)|the old build: $(fmt "$o" 1)|$(ratio "$o" "$n")|1.00"

# ---- the browser: the game's page against the minimal page (scripts/web-bench.sh)
if [ -n "$web" ]; then
    if WR_NATIVE_BUILD="$build" bash scripts/web-bench.sh --runs "$runs" --rows "$work/web.rows" \
        ${old_web:+--old-web "$old_web"}; then
        while IFS= read -r r; do row "$r"; done <"$work/web.rows"
    else
        echo "bench.sh: the browser figures are left out" >&2
    fi
fi

# ---- the table
echo
echo "Release, $("${CXX:-g++}" --version | head -n 1), $(nproc) cores; medians of $runs runs taking turns ($tour_runs for the tour)."
echo
print_table "$old"
