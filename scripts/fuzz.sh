#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for SECONDS
# (default 20), one after the other at the lowest priority. Prints one line per
# target: its name, the inputs it ran and its findings. Exits non-zero on any
# finding; each finding's input is kept in build-fuzz/fuzz-findings/.
#
#   scripts/fuzz.sh [SECONDS]
#   FUZZ_TARGETS="fuzz_sql fuzz_numbers" scripts/fuzz.sh 600   some targets only
#   FUZZ_RUNS=10000000 scripts/fuzz.sh 86400                   stop each at 10 million inputs
#
# New inputs that reach new code collect in build-fuzz/fuzz-work/<target>/ (or
# FUZZ_WORK) and are reused by the next run; fuzz/corpus/<target>/ holds the
# seeds kept in the repository (add a finding's input there once it is fixed).
#
# A long run goes several times faster without the sanitizers; the corpus it
# grew is then run once more, input by input, under them (FUZZ_RUNS=0):
#   FUZZ_SANITIZE= FUZZ_BUILD_DIR=build-fuzz-fast FUZZ_WORK=build-fuzz/fuzz-work FUZZ_RUNS=10000000 scripts/fuzz.sh 86400
#   FUZZ_RUNS=0 scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
dir="${FUZZ_BUILD_DIR:-build-fuzz}"

scripts/install-deps.sh
launcher=()
if command -v ccache >/dev/null; then
  # Paths relative to the checkout, so another checkout shares the cache.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# FUZZ_BUILD_TYPE=Debug builds faster and runs slower: for short runs (CI).
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DKELVANE_FUZZ=ON -DCMAKE_BUILD_TYPE="${FUZZ_BUILD_TYPE:-RelWithDebInfo}" \
  -DKELVANE_FUZZ_SANITIZERS="${FUZZ_SANITIZE-address,undefined}" "${launcher[@]}" >/dev/null
cmake --build "$dir" -j2 --target kelvane_fuzz_targets >/dev/null

targets="${FUZZ_TARGETS:-$(find "$dir/fuzz" -maxdepth 1 -type f -perm -u+x -name 'fuzz_*' -printf '%f\n' | sort | tr '\n' ' ')}"
findings_dir="$PWD/$dir/fuzz-findings"
work_dir="$(realpath -m "${FUZZ_WORK:-$dir/fuzz-work}")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings_dir"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

dictionary_of() {
  case "$1" in
    fuzz_sql|fuzz_schema) echo "fuzz/dictionaries/sql.dict" ;;
    fuzz_numbers|fuzz_format|fuzz_solver_*) echo "fuzz/dictionaries/numbers.dict" ;;
  esac
}

# The kept inputs of a target's crashes, leaks, time-outs and memory overflows;
# a slow-unit file (an input that took over ten seconds, as any may on a busy
# machine) is no finding.
findings_of() {
  ls "$findings_dir" | grep -cE "^$1-(crash|leak|timeout|oom)-" || true
}

total=0
printf '%-24s %12s %9s\n' target inputs findings
for target in $targets; do
  work="$work_dir/$target"
  mkdir -p "$work"
  options=(-max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$findings_dir/$target-")
  [ -n "${FUZZ_RUNS:-}" ] && options+=(-runs="$FUZZ_RUNS")
  dict="$(dictionary_of "$target")"
  [ -n "$dict" ] && options+=(-dict="$PWD/$dict")
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("$PWD/fuzz/corpus/$target")
  log="$work_dir/$target.log"
  before="$(findings_of "$target")"
  status=0
  # Run in a scratch folder: whatever a target leaves behind stays out of the checkout.
  (cd "$scratch" && nice -n 19 "$OLDPWD/$dir/fuzz/$target" "${options[@]}" "$work" "${seeds[@]}") >"$log" 2>&1 || status=$?
  inputs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  after="$(findings_of "$target")"
  found=$((after - before))
  [ "$status" -ne 0 ] && [ "$found" -eq 0 ] && found=1
  printf '%-24s %12s %9s\n' "$target" "${inputs:-?}" "$found"
  if [ "$found" -ne 0 ]; then
    grep -E 'INVARIANT BROKEN|ERROR:|runtime error|SUMMARY' "$log" | head -n 5 | sed 's/^/    /'
    echo "    log: $log"
  fi
  total=$((total + found))
done
[ "$total" -eq 0 ] || { echo "fuzzing found $total finding(s); inputs in $findings_dir"; exit 1; }
