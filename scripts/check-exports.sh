#!/usr/bin/env bash
# Compares the dynamic symbols defined by the shared object with the calls
# declared in the public header: both lists must be identical.
set -euo pipefail
header=$1
lib=$2
declared=$(mktemp) exported=$(mktemp)
trap 'rm -f "$declared" "$exported"' EXIT

# Declarations read "KX_API <type> <name>(": take the name before the parenthesis.
grep -v '^[[:space:]]*#' "$header" | tr '\n' ' ' | grep -oE 'KX_API[^;{}()]*\(' | grep -oE '[A-Za-z_][A-Za-z0-9_]*[[:space:]]*\($' \
  | tr -d '( ' | sort -u > "$declared" || true
nm -D --defined-only "$lib" | awk '$2 ~ /^[TtWwDdBbRrVvi]$/ {print $3}' \
  | grep -vE '^(_init|_fini|_edata|_end|__bss_start)$' | sed 's/@.*//' | sort -u > "$exported" || true

if ! diff -u "$declared" "$exported"; then
  echo "exports differ from korva.h ('-' declared only, '+' exported only)" >&2
  exit 1
fi
echo "exports match korva.h: $(wc -l < "$declared") calls"
