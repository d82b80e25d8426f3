#!/usr/bin/env bash
# Solves the netlib LPs with this library and with two peer solvers (CLP and
# GLPK's simplex), one model at a time, and prints a table of times,
# iterations, peak memory and agreement with the known optima, with the
# shifted geometric means (shift 1 s); times are wall times of whole runs
# (read and solve).  Writes bench-out/netlib.csv and a plot
# bench-out/netlib.png.
#
#   scripts/run-netlib-bench.sh [--all] [--lu-core N] [MODEL ...]
#
# Default: the models of size class "ci" in the manifest; --all adds "bench".
# --lu-core N solves ours on LU core N (3 built-in, 4 default, 7 kit).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-peers.sh
need_peers coinor-clp:clp glpk-utils:glpsol gnuplot-nox:gnuplot

cmake --preset release >/dev/null
cmake --build --preset release --target korva_lp_solve >/dev/null
ours="$root/build/release/bench/korva_lp_solve"

classes="ci"
models=()
lucore=0
while [ $# -gt 0 ]; do
    case "$1" in
        --all) classes="ci bench" ;;
        --lu-core) shift; lucore="$1" ;;
        *) models+=("$1") ;;
    esac
    shift
done

out="$root/bench-out"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
csv="$out/netlib.csv"
if [ "$lucore" != 0 ]; then csv="$out/netlib-lu$lucore.csv"; fi
echo "model,optimum,ours_s,ours_iter,ours_kb,ours_ok,clp_s,clp_kb,clp_ok,glpk_s,glpk_kb,glpk_ok" > "$csv"


tail -n +2 "$data/MANIFEST.csv" | tr -d '\r' | while IFS= read -r line; do
    IFS=, read -r coll name file kind _ <<< "$line"
    [ "$coll" = netlib ] && [ "$kind" = LP ] || continue
    class="${line##*,}"
    optimum="$(awk -F, '{ print $9 }' <<< "$line")"
    if [ ${#models[@]} -gt 0 ]; then
        printf '%s\n' "${models[@]}" | grep -qx "$name" || continue
    else
        grep -qw "$class" <<< "$classes" || continue
    fi
    mps="$tmp/$name.mps"
    gzip -dc "$data/$file" > "$mps"

    read -r os okb < <(timed "$tmp/ours.txt" "$ours" "$mps" 0 "$lucore")
    oobj="$(awk '/^objective/ { print $2 }' "$tmp/ours.txt")"
    oit="$(awk '/^objective/ { print $6 }' "$tmp/ours.txt")"

    read -r cs ckb < <(timed "$tmp/clp.txt" clp "$mps" -solve)
    cobj="$(awk '/Optimal objective/ { print $3; exit }' "$tmp/clp.txt")"

    read -r gs gkb < <(timed "$tmp/glpk.txt" glpsol --mps "$mps" --simplex -o "$tmp/glpk.sol")
    gobj="$(awk '/^Objective:/ { print $4; exit }' "$tmp/glpk.sol" 2>/dev/null || true)"

    echo "$name,$optimum,$os,${oit:-},$okb,$(agree "$oobj" "$optimum"),$cs,$ckb,$(agree "$cobj" "$optimum"),$gs,$gkb,$(agree "$gobj" "$optimum")" >> "$csv"
    rm -f "$mps"
done

awk -F, 'NR == 1 { printf "%-10s %10s %8s %9s %3s %10s %9s %3s %10s %9s %3s\n",
                   "model", "ours s", "iter", "ours KB", "ok", "CLP s", "CLP KB", "ok", "GLPK s", "GLPK KB", "ok"; next }
         { printf "%-10s %10.3f %8s %9s %3s %10.3f %9s %3s %10.3f %9s %3s\n",
                   $1, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12
           so += log($3 + 1); sc += log($7 + 1); sg += log($10 + 1); n++ }
         END { if (n == 0) exit
               go = exp(so / n) - 1; gc = exp(sc / n) - 1; gg = exp(sg / n) - 1
               printf "\nshifted geometric mean (shift 1 s): ours %.4f  CLP %.4f  GLPK %.4f\n", go, gc, gg
               printf "ratio ours/CLP %.3f  ours/GLPK %.3f\n", (gc > 0 ? go / gc : 0), (gg > 0 ? go / gg : 0) }' "$csv"

gnuplot <<GP
set datafile separator ","
set terminal png size 1400,600 noenhanced
set output "$out/netlib.png"
set logscale y
set ylabel "seconds (wall)"
set xtics rotate by 90 right
set key top left
set style data linespoints
plot "$csv" using 3:xtic(1) title "KORVA" , "" using 7 title "CLP", "" using 10 title "GLPK"
GP
echo "table: $csv   plot: $out/netlib.png"
