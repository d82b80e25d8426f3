# Shared pieces of the comparisons with peer solvers (sourced from the
# repository's root by run-netlib-bench.sh, run-miplib-bench.sh and
# run-bnb-bench.sh; they set $tmp before they call timed).

# $root is the repository, $data the shared data (KORVA_DATA overrides it);
# the build's dependencies are installed.
root="$PWD"
data="${KORVA_DATA:-$root/../shared/data}"
bash scripts/setup.sh

# need_peers PKG:COMMAND ...: installs each package whose command is missing,
# plus /usr/bin/time; the peers are needed by the comparisons only.
need_peers() {
    local need=() p
    for p in "$@"; do command -v "${p#*:}" >/dev/null || need+=("${p%%:*}"); done
    [ -x /usr/bin/time ] || need+=(time)
    if [ ${#need[@]} -gt 0 ]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
    fi
}

# agree F STAR: 1 when |F - STAR| <= 1e-6 max(1, |STAR|)
agree() {
    awk -v f="$1" -v s="$2" 'BEGIN { if (f == "") { print 0; exit }
        d = f - s; if (d < 0) d = -d; a = s < 0 ? -s : s; if (a < 1) a = 1;
        print (d <= 1e-6 * a) ? 1 : 0 }'
}

# timed OUTFILE CMD...: runs CMD, leaves its output in OUTFILE and prints
# "seconds peak_kb" (wall time and peak resident memory).
timed() {
    local o="$1"; shift
    /usr/bin/time -f "%e %M" -o "$tmp/time" "$@" > "$o" 2>&1 || true
    tail -1 "$tmp/time"
}
