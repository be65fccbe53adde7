#!/usr/bin/env bash
# Replays each target's corpus, then fuzzes every target at once for SECONDS
# (one process each) on a copy of it in BUILD/fuzz-corpus, which keeps what
# the fuzzer adds; findings go to BUILD/fuzz-findings. Fails on any
# finding, and prints the executions of each target.
# Usage: tests/fuzz/run.sh BUILD SECONDS [TARGET...]   (default: every fuzz_*.cpp here)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$here"/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp | sed 's/^fuzz_//')"); done
fi

# The dictionaries of a target (tags.dict serves every target that reads actions).
dictionaries() {
  case $1 in
    loader) echo loader.dict tags.dict ;;
    process) echo tags.dict ;;
    keyscript | progress | wav | mp3) echo "$1.dict" ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
logs=$build/fuzz-logs
mkdir -p "$logs" "$build/fuzz-findings" "$build/fuzz-dicts"

failed=()
for t in "${targets[@]}"; do
  if ! "$build/fuzz_$t" -runs=0 "$here/corpus/$t" >"$logs/$t.replay.log" 2>&1; then
    echo "fuzz: $t fails on its corpus:"
    tail -n 40 "$logs/$t.replay.log"
    failed+=("$t")
  fi
done
[ ${#failed[@]} -eq 0 ] || exit 1

pids=()
for t in "${targets[@]}"; do
  options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$build/fuzz-findings/$t-")
  dicts=$(dictionaries "$t")
  if [ -n "$dicts" ]; then
    (cd "$here" && cat $dicts) >"$build/fuzz-dicts/$t.dict"
    options+=(-dict="$build/fuzz-dicts/$t.dict")
  fi
  # The fuzzer may write into any corpus folder it is given: it gets a copy.
  mkdir -p "$build/fuzz-corpus/$t"
  cp -n "$here/corpus/$t"/* "$build/fuzz-corpus/$t"/
  "$build/fuzz_$t" "${options[@]}" "$build/fuzz-corpus/$t" >"$logs/$t.log" 2>&1 &
  pids+=($!)
done
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log")
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $t found a fault (exit $status, log $logs/$t.log):"
    tail -n 60 "$logs/$t.log"
    failed+=("$t")
  else
    echo "fuzz: $t: ${runs:-?} executions in ${seconds} s, no finding"
  fi
done
[ ${#failed[@]} -eq 0 ]
