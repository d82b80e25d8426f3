#!/usr/bin/env bash
# Builds the sanitizer configuration and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# paths below the checkout's parent are hashed relative, so a fresh clone in
# another folder reuses the objects an earlier build of the same code made
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# CI (CI=true) makes warnings in our own code errors
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset asan -DKORVA_WERROR="${KORVA_WERROR:-$werror}" >/dev/null
cmake --build --preset asan -j "${KORVA_JOBS:-$(nproc)}"
ctest --preset asan -j "${KORVA_JOBS:-$(nproc)}" "$@"
