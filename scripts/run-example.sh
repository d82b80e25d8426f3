#!/usr/bin/env bash
# Builds the example host program and runs it on a model file
# (default: netlib's afiro, kept in examples/data).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target korva_example
model="${1:-examples/data/afiro.mps.gz}"
shift || true
./build/dev/examples/korva_example "$model" "$@"
