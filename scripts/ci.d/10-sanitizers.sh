#!/usr/bin/env bash
# The unit tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
CLAVORUNE_BUILD_DIR=build-asan scripts/build -DCLAVORUNE_SANITIZE=address,undefined -DCLAVORUNE_BENCHMARKS=OFF
cd build-asan
ctest --output-on-failure -j "$(nproc)" -L unit
