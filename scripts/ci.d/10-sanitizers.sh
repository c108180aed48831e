#!/usr/bin/env bash
# The unit tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build_dir=build-asan
cmake -S . -B "$build_dir" -G Ninja -DCLAVORUNE_SANITIZE=address,undefined -DCLAVORUNE_BENCHMARKS=OFF
# Only the programs of the unit tests and what they depend on (listed by the
# configure step): the drawing tests and tools are not run here.
mapfile -t targets < "$build_dir/test-targets-unit.txt"
cmake --build "$build_dir" --target "${targets[@]}"
cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" -L unit
