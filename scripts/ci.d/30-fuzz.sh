#!/usr/bin/env bash
# Fuzzes the song-file readers, the MIDI file import and the MusicXML import
# with libFuzzer (clang, AddressSanitizer and UndefinedBehaviorSanitizer) for
# a bounded time each; any crash, hang, leak or sanitizer report fails the
# check.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${CLAVORUNE_FUZZ_SECONDS:-60}
build_dir=build-fuzz
targets=(fuzz_binsong fuzz_textsong fuzz_midifile fuzz_musicxml)

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCLAVORUNE_FUZZ=ON -DCLAVORUNE_TESTS=OFF -DCLAVORUNE_BENCHMARKS=OFF \
  -DCLAVORUNE_SANITIZE=address,undefined \
  "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -fno-sanitize-recover=all"
cmake --build "$build_dir" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
root=$PWD
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  # Seeds and dictionary live beside the reader's code.
  area=songfile
  if [ -d "midi/fuzz/seeds/$name" ]; then area=midi; fi
  corpus=$root/$build_dir/corpus/$target
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$root/$build_dir/corpus/$target-")
  if [ -f "$area/fuzz/$name.dict" ]; then
    options+=(-dict="$root/$area/fuzz/$name.dict")
  fi
  echo "=== $target for ${seconds}s"
  "$root/$build_dir/fuzz/$target" "${options[@]}" "$corpus" "$root/$area/fuzz/seeds/$name"
done
