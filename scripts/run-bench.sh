#!/usr/bin/env bash
# Builds the release configuration and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target korva_bench
./build/release/bench/korva_bench "$@"
