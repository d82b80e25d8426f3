#!/usr/bin/env bash
# Builds the example host program and runs it on a model file; without one,
# on netlib's afiro (an LP) and MIPLIB's p0033 (a MIP), kept in examples/data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target korva_example
if [ $# -gt 0 ]; then
    ./build/dev/examples/korva_example "$@"
else
    ./build/dev/examples/korva_example examples/data/afiro.mps.gz
    ./build/dev/examples/korva_example examples/data/p0033.mps.gz
fi
