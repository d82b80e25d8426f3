#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, builds a small host
# program against it through pkg-config and through the CMake package, and
# runs both on a model file.
#   check-install.sh BUILD_DIR SOURCE_DIR MODEL [EXTRA_C_FLAGS...]
set -euo pipefail
build="$1"; src="$2"; model="$3"; shift 3
flags="$*"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

lib="$(find "$prefix" -name 'libkorva64.so.*.*.*' | head -1)"
[ -n "$lib" ] || { echo "no versioned shared object installed"; exit 1; }
libdir="$(dirname "$lib")"
[ -L "$libdir/libkorva64.so" ] && [ -L "$libdir/libkorva64.so.$(echo "$lib" | sed 's/.*\.so\.\([0-9]*\)\..*/\1/')" ] \
    || { echo "missing shared-object links"; exit 1; }
[ -f "$prefix/include/korva.h" ] || { echo "no header installed"; exit 1; }

export PKG_CONFIG_PATH="$libdir/pkgconfig"
cc $flags -o "$work/by-pkgconfig" "$src/consumer.c" $(pkg-config --cflags --libs korva64) -Wl,-rpath,"$libdir"
"$work/by-pkgconfig" "$model"

cmake -S "$src" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_BUILD_RPATH="$libdir" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/consumer" "$model"
