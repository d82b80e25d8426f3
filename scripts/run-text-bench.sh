#!/usr/bin/env bash
# Text-reader benchmark: the library's readers on generated LP text (the
# BM_Text cases of korva_bench), and GLPK's reader on the same LP file as
# the peer's figure (glpsol --lp FILE --check, wall time of the whole run).
#
#   scripts/run-text-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
command -v glpsol >/dev/null || {
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq glpk-utils >/dev/null
}
cmake --preset release >/dev/null
cmake --build --preset release --target korva_bench >/dev/null
./build/release/bench/korva_bench --benchmark_filter='BM_Text'

# The generated model of the benchmark with 1e6 nonzeros, as an LP file.
file=$(mktemp /tmp/korva_text_peer_XXXXXX.lp)
trap 'rm -f "$file"' EXIT
awk 'BEGIN {
    n = 1000000; rows = n / 10;
    printf "min\n";
    for (j = 0; j < n; ++j) printf " + %d x%d%s", 1 + j % 7, j, (j % 8 == 7 ? "\n" : "");
    printf "\nst\n";
    for (i = 0; i < rows; ++i) {
        printf "r%d:", i;
        for (t = 0; t < 10; ++t) printf " + %d x%d", 1 + t, i * 10 + t;
        printf " >= 1\n";
    }
    printf "end\n";
}' > "$file"
start=$(date +%s.%N)
glpsol --lp "$file" --check >/dev/null
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "peer glpsol --lp --check, 1e6 nonzeros: %.3f s (%.1f ns per nonzero)\n", e - s, (e - s) * 1e3 }'
