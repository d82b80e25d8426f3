#!/usr/bin/env bash
# The tree search alone against CBC's pure branch and bound: runs the
# search benchmark (BM_BnbSearch: nodes, LP solves, simplex iterations per
# node, nodes per second, warm-start share, share of node LP time outside
# the LP solver, bytes per stored basis) and, on the same files, CBC with
# preprocessing, presolve, cuts and heuristics off, printing its nodes and
# nodes per second beside ours.  Writes bench-out/bnb.json and
# bench-out/bnb-cbc.csv.
#
#   scripts/run-bnb-bench.sh [--time SECONDS] [MODEL ...]
#
# Default: the models of BM_BnbSearch, 600 s each for CBC.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/bench-peers.sh
need_peers coinor-cbc:cbc

limit=600
models=()
while [ $# -gt 0 ]; do
    case "$1" in
        --time) shift; limit="$1" ;;
        *) models+=("$1") ;;
    esac
    shift
done
[ ${#models[@]} -gt 0 ] || models=(p0033 flugpl enigma misc06 mod010 qnet1 gen misc03 p0282 dsbmip stein27 lseu
                                  gt2 bell3a dcmulti p0548 stein45 pk1 vpm1)

cmake --preset release >/dev/null
cmake --build --preset release --target korva_bench >/dev/null
out="$root/bench-out"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

filter="BM_BnbSearch/($(IFS='|'; echo "${models[*]}"))\$"
"$root/build/release/bench/korva_bench" --benchmark_filter="$filter" \
    --benchmark_out="$out/bnb.json" --benchmark_out_format=json

csv="$out/bnb-cbc.csv"
echo "model,cbc_status,cbc_obj,cbc_nodes,cbc_s,cbc_nodes_per_s" > "$csv"
for m in "${models[@]}"; do
    mps="$data/miplib3/$m.mps.gz"
    [ -f "$mps" ] || continue
    gunzip -c "$mps" > "$tmp/$m.mps"
    read -r cs _ < <(timed "$tmp/cbc.txt" cbc "$tmp/$m.mps" -preprocess off -presolve off -cuts off \
                           -heuristics off -sec "$limit" -solve -quit)
    cobj="$(awk '/^Objective value:/ { print $3; exit }' "$tmp/cbc.txt")"
    cnodes="$(awk '/^Enumerated nodes:/ { print $3; exit }' "$tmp/cbc.txt")"
    cstat=other
    grep -q "^Result - Optimal solution found" "$tmp/cbc.txt" && cstat=optimal
    grep -q "^Result - Stopped on time" "$tmp/cbc.txt" && cstat=limit
    rate="$(awk -v n="${cnodes:-0}" -v s="$cs" 'BEGIN { print (s > 0) ? n / s : 0 }')"
    echo "$m,$cstat,$cobj,$cnodes,$cs,$rate" | tee -a "$csv"
done
