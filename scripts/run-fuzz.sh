#!/usr/bin/env bash
# Fuzzes the model file readers with libFuzzer: the LP-format reader and the
# KVT line reader on texts in memory, the KVT grammar reader through its
# memory entry, and the MPS reader (fixed and free form) through a scratch
# file.  Builds them with clang in build/fuzz, seeds each corpus with the
# test fixtures and the shared data, runs each target for SECONDS (default
# 600) and prints a table of runs, coverage, corpus size and findings.
#
#   scripts/run-fuzz.sh [SECONDS]
#
# KORVA_FUZZ_PARALLEL=1 runs the four targets at once.  Findings are left
# in build/fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
data="${KORVA_DATA:-$root/../shared/data}"
secs="${1:-600}"

bash scripts/setup.sh
need=()
command -v clang++ >/dev/null || need+=(clang)
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi

build="$root/build/fuzz"
san="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVA_FUZZ=ON -DKORVA_BUILD_TESTS=OFF \
      -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" >/dev/null
targets=(fuzz_lp_stream fuzz_kvt_stream fuzz_kvt_grammar fuzz_mps)
cmake --build "$build" -j3 --target "${targets[@]}" >/dev/null

# Seeds: the regression inputs, small hand texts and the shared data.
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t" "$build/findings/$t"
    if [ -d "tests/io/fuzz_regress/$t" ]; then
        find "tests/io/fuzz_regress/$t" -type f -exec cp {} "$build/corpus/$t/" \;
    fi
done
printf 'max obj: 3 x + 2 y - 4\nst\nc1: x + y <= 4\nc2: x + 3 y <= 6\nbounds\n-inf <= x <= 3\ny free\ngenerals\nx\nbinaries\ny\nend\n' \
    > "$build/corpus/fuzz_lp_stream/hand1.lp"
printf 'min 2 e1 + - - x + 7.5\nsubject  to\nx + y\n>= 2\nlab:\nx - y = 1\nbounds\n3 = y\nend' \
    > "$build/corpus/fuzz_lp_stream/hand2.lp"
cp "$data"/lpformat/*.lp "$build/corpus/fuzz_lp_stream/"
for t in fuzz_kvt_stream fuzz_kvt_grammar; do
    printf 'TITLE t\nMAXIMIZE\n   +3. x\n   +2. y\n\nSUBJECT TO\nc1)   +1. x\n   +1. y\n   < +4.\n\nEND\nFREE x\nSLB y -1.5\nSUB y +2.\nINT y\nGIN x\n' \
        > "$build/corpus/$t/writer.kvt"
    printf 'MIN x + y - 3\nST\nx + y > 2\nR0000001) > +3.\nEND\nINT 1\n$ rest\n' > "$build/corpus/$t/hand.kvt"
done
for f in "$data"/netlib/afiro.mps.gz "$data"/netlib/sc50a.mps.gz "$data"/netlib/kb2.mps.gz \
         "$data"/miplib3/p0033.mps.gz "$data"/miplib3/flugpl.mps.gz; do
    [ -f "$f" ] && gzip -dc "$f" > "$build/corpus/fuzz_mps/$(basename "${f%.gz}")"
done

run() {
    local t=$1 dict
    case $t in
        fuzz_lp_stream) dict=fuzz/lp.dict ;;
        fuzz_mps) dict=fuzz/mps.dict ;;
        *) dict=fuzz/kvt.dict ;;
    esac
    (cd "$build/findings/$t" &&
     "$build/fuzz/$t" "$build/corpus/$t" -dict="$root/$dict" -max_total_time="$secs" -timeout=10 \
         -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
         > "$build/findings/$t.log" 2>&1) || true
}
if [ "${KORVA_FUZZ_PARALLEL:-0}" = 1 ]; then
    for t in "${targets[@]}"; do run "$t" & done
    wait
else
    for t in "${targets[@]}"; do run "$t"; done
fi

printf '%-18s %8s %12s %10s %10s %8s %8s %6s %9s\n' target seconds runs runs/s features corpus crashes leaks timeouts
for t in "${targets[@]}"; do
    log="$build/findings/$t.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    took=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | grep -o '[0-9]*' || echo 0)
    corp=$(find "$build/corpus/$t" -type f | wc -l)
    crashes=$(find "$build/findings/$t" -name 'crash-*' | wc -l)
    leaks=$(find "$build/findings/$t" -name 'leak-*' | wc -l)
    timeouts=$(find "$build/findings/$t" -name 'timeout-*' | wc -l)
    printf '%-18s %8s %12s %10s %10s %8s %8s %6s %9s\n' "$t" "$secs" "${runs:-0}" "${took:-0}" "${ft:-0}" "$corp" \
        "$crashes" "$leaks" "$timeouts"
done
