#!/usr/bin/env bash
# Writer benchmark: KVT, MPS, MURVO and MPX writers on a generated model
# with 1e6 nonzeros (and its double) and the largest netlib models, and the
# report and plain solution file of a solved LP with 1e6 columns (the
# BM_Write and BM_SolutionFiles cases of korva_bench).  GLPK's LP writer on
# the same MPS file is the peer's figure (glpsol_s).
#
#   scripts/run-writer-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
command -v glpsol >/dev/null || {
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq glpk-utils >/dev/null
}
cmake --preset release >/dev/null
cmake --build --preset release --target korva_bench >/dev/null
./build/release/bench/korva_bench --benchmark_filter='BM_Write|BM_SolutionFiles'
