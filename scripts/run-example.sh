#!/usr/bin/env bash
# Builds the example host program and runs it on a model file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target korva_example
./build/dev/examples/korva_example "$@"
