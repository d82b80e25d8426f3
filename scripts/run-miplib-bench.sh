#!/usr/bin/env bash
# Solves the MIPLIB models of the manifest with this library and with two
# peer solvers (CBC and GLPK's branch and cut), one model at a time, each
# with the same time limit, and prints per model: status, objective,
# agreement with the known optimum, best bound, nodes, wall time and peak
# memory; then the number solved to optimality by each, the shifted
# geometric means of the times (shift 10 s, a run stopped by the limit
# counting as the limit) and the ratios ours/CBC and ours/GLPK.  Writes
# bench-out/miplib.csv and a performance profile bench-out/miplib.png.
# The peers run with their presolve, cuts and heuristics; ours has none of
# those yet.
#
#   scripts/run-miplib-bench.sh [--all] [--time SECONDS] [MODEL ...]
#   scripts/run-miplib-bench.sh --memory [--time SECONDS] [MODEL ...]
#
# Default: every miplib3 model of the manifest, 60 s each; --all adds the
# miplib2017 models.  --memory runs no peer: it solves each model 20 times
# in one process (the same loaded model, a 2000-node limit) and prints the
# resident memory after the first, second and last solve and the growth
# from the second to the last, which stays flat when a solve frees its
# node store, bases and working copies.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-peers.sh

cmake --preset release >/dev/null
cmake --build --preset release --target korva_mip_solve >/dev/null
ours="$root/build/release/bench/korva_mip_solve"

colls="miplib3"
limit=60
memory=0
models=()
while [ $# -gt 0 ]; do
    case "$1" in
        --all) colls="miplib3 miplib2017" ;;
        --time) shift; limit="$1" ;;
        --memory) memory=1 ;;
        *) models+=("$1") ;;
    esac
    shift
done

# Each selected model of the manifest: "collection name file optimum".
selected() {
    tail -n +2 "$data/MANIFEST.csv" | tr -d '\r' | while IFS= read -r line; do
        IFS=, read -r coll name file kind _ <<< "$line"
        [ "$kind" = MIP ] || continue
        grep -qw "$coll" <<< "$colls" || continue
        if [ ${#models[@]} -gt 0 ]; then
            printf '%s\n' "${models[@]}" | grep -qx "$name" || continue
        fi
        echo "$coll $name $file $(awk -F, '{ print $9 }' <<< "$line")"
    done
}

if [ "$memory" = 1 ]; then
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' EXIT
    printf "%-12s %10s %10s %10s %10s\n" model first_kb second_kb last_kb growth_kb
    selected | while read -r coll name file _; do
        fixed=1; [ "$coll" = miplib2017 ] && fixed=0
        gzip -dc "$data/$file" > "$tmp/m.mps"
        "$ours" "$tmp/m.mps" "$limit" 2000 "$fixed" 20 > "$tmp/out.txt" || true
        awk -v n="$name" '/^solve/ { kb[$2] = $4; last = $2 }
            END { if (last < 2) { printf "%-12s %10s\n", n, "failed"; exit }
                  printf "%-12s %10d %10d %10d %10d\n", n, kb[1], kb[2], kb[last], kb[last] - kb[2] }' "$tmp/out.txt"
    done
    exit 0
fi

need_peers coinor-cbc:cbc glpk-utils:glpsol gnuplot-nox:gnuplot

out="$root/bench-out"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
csv="$out/miplib.csv"
echo "model,optimum,ours_status,ours_obj,ours_ok,ours_bound,ours_nodes,ours_s,ours_kb,cbc_status,cbc_obj,cbc_ok,cbc_bound,cbc_nodes,cbc_s,cbc_kb,glpk_status,glpk_obj,glpk_ok,glpk_s,glpk_kb" > "$csv"


selected | while read -r coll name file optimum; do
    mps="$tmp/$name.mps"
    gzip -dc "$data/$file" > "$mps"
    # the 2017 collection is written in free form
    fixed=1; gform=--mps
    if [ "$coll" = miplib2017 ]; then fixed=0; gform=--freemps; fi

    read -r os okb < <(timed "$tmp/ours.txt" "$ours" "$mps" "$limit" 0 "$fixed")
    read -r oobj obnd ost onodes < <(awk '/^objective/ { print $2, $4, $6, $8 }' "$tmp/ours.txt")
    case "${ost:-}" in
        1) ostat=optimal ;; 3) ostat=infeasible ;; 4|6) ostat=unbounded ;; 5|12) ostat=limit ;; *) ostat=failure ;;
    esac
    [ "$ostat" = optimal ] || [ "$ostat" = limit ] || oobj=""

    read -r cs ckb < <(timed "$tmp/cbc.txt" cbc "$mps" -sec "$limit" -solve -quit)
    cobj="$(awk '/^Objective value:/ { print $3; exit }' "$tmp/cbc.txt")"
    cbnd="$(awk '/^Lower bound:/ { print $3; exit }' "$tmp/cbc.txt")"
    cnodes="$(awk '/^Enumerated nodes:/ { print $3; exit }' "$tmp/cbc.txt")"
    if grep -q "^Result - Optimal solution found" "$tmp/cbc.txt"; then cstat=optimal
    elif grep -q "^Result - Stopped on time" "$tmp/cbc.txt"; then cstat=limit
    elif grep -q "^Result - Problem proven infeasible" "$tmp/cbc.txt"; then cstat=infeasible
    else cstat=failure; fi

    read -r gs gkb < <(timed "$tmp/glpk.txt" glpsol "$gform" "$mps" --tmlim "$limit" -o "$tmp/glpk.sol")
    gobj="$(awk '/^Objective:/ { print $4; exit }' "$tmp/glpk.sol" 2>/dev/null || true)"
    gst="$(awk '/^Status:/ { $1 = ""; print; exit }' "$tmp/glpk.sol" 2>/dev/null || true)"
    case "$gst" in
        *"INTEGER OPTIMAL"*) gstat=optimal ;;
        *"INTEGER NON-OPTIMAL"*|*UNDEFINED*) gstat=limit ;;
        *"INTEGER EMPTY"*) gstat=infeasible ;;
        *) gstat=failure ;;
    esac
    rm -f "$tmp/glpk.sol"

    echo "$name,$optimum,$ostat,${oobj:-},$(agree "${oobj:-}" "$optimum"),${obnd:-},${onodes:-},$os,$okb,$cstat,${cobj:-},$(agree "${cobj:-}" "$optimum"),${cbnd:-},${cnodes:-},$cs,$ckb,$gstat,${gobj:-},$(agree "${gobj:-}" "$optimum"),$gs,$gkb" >> "$csv"
    rm -f "$mps"
done

awk -F, -v T="$limit" '
    function t(s, st) { return (st == "optimal" && s < T) ? s : T }
    NR == 1 { printf "%-12s %-10s %14s %3s %9s %8s %9s | %-10s %14s %3s %8s %9s | %-10s %14s %3s %8s\n",
              "model", "ours", "objective", "ok", "nodes", "s", "KB", "CBC", "objective", "ok", "s", "KB", "GLPK", "objective", "ok", "s"; next }
    { printf "%-12s %-10s %14s %3s %9s %8.2f %9s | %-10s %14s %3s %8.2f %9s | %-10s %14s %3s %8.2f\n",
             $1, $3, $4, $5, $7, $8, $9, $10, $11, $12, $15, $16, $17, $18, $19, $20
      if ($3 == "optimal" && $5 == 1) no++; if ($10 == "optimal" && $12 == 1) nc++; if ($17 == "optimal" && $19 == 1) ng++
      so += log(t($8, $3) + 10); sc += log(t($15, $10) + 10); sg += log(t($20, $17) + 10); n++ }
    END { if (n == 0) exit
          go = exp(so / n) - 10; gc = exp(sc / n) - 10; gg = exp(sg / n) - 10
          printf "\nsolved to optimality (of %d): ours %d  CBC %d  GLPK %d\n", n, no, nc, ng
          printf "shifted geometric mean (shift 10 s, limit %s s): ours %.3f  CBC %.3f  GLPK %.3f\n", T, go, gc, gg
          printf "ratio ours/CBC %.3f  ours/GLPK %.3f\n", (gc > 0 ? go / gc : 0), (gg > 0 ? go / gg : 0) }' "$csv"

# Performance profile: fraction of models each solver solved to the known
# optimum within t seconds.
for s in ours:3:5:8 cbc:10:12:15 glpk:17:19:20; do
    IFS=: read -r who st ok sec <<< "$s"
    awk -F, -v st="$st" -v ok="$ok" -v sec="$sec" 'NR > 1 && $st == "optimal" && $ok == 1 { print $sec }' "$csv" | sort -g > "$tmp/$who.times"
    total=$(($(wc -l < "$csv") - 1))
    awk -v n="$total" '{ printf "%s %.6f\n", $1, NR / n }' "$tmp/$who.times" > "$tmp/$who.prof"
    [ -s "$tmp/$who.prof" ] || echo "$limit 0" > "$tmp/$who.prof"
done
gnuplot <<GP
set terminal png size 900,600 noenhanced
set output "$out/miplib.png"
set logscale x
set xlabel "seconds (wall)"
set ylabel "fraction of models solved to optimality"
set yrange [0:1]
set key bottom right
set style data steps
plot "$tmp/ours.prof" title "KORVA", "$tmp/cbc.prof" title "CBC", "$tmp/glpk.prof" title "GLPK"
GP
echo "table: $csv   plot: $out/miplib.png"
