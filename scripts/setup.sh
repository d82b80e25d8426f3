#!/usr/bin/env bash
# Installs the Debian packages the project builds with.  Idempotent: when
# every package is already present it neither updates nor installs.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build ccache make python3
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev liblua5.1-0-dev lua-bitop-dev
  liblapack-dev libblas-dev libarpack2-dev libf2c2-dev libcminpack-dev
  binutils
  coinor-cbc coinor-clp
  libmetis-dev libsuitesparse-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
