#!/usr/bin/env bash
# Builds the example host program and runs it on a model file
# (default: netlib's afiro from the shared data folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target korva_example
model="${1:-../shared/data/netlib/afiro.mps.gz}"
shift || true
./build/dev/examples/korva_example "$model" "$@"
