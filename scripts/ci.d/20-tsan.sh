#!/usr/bin/env bash
# The tests of the two threads that meet in the MIDI code (the input thread
# and the frame loop), built and run under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
build_dir=build-tsan
cmake -S . -B "$build_dir" -G Ninja -DCLAVORUNE_SANITIZE=thread -DCLAVORUNE_BENCHMARKS=OFF
# Only the test programs of the threaded tests (listed by the configure step).
mapfile -t targets < "$build_dir/test-targets-threads.txt"
cmake --build "$build_dir" --target "${targets[@]}"
cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" -L threads
