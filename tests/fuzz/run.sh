#!/bin/sh
# Builds the fuzz target of the profile reader (file to record, and a save over it) with
# clang in its own directory and runs it for a bounded time. Usage: tests/fuzz/run.sh [seconds] [build dir]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
seconds=${1:-60}
build=${2:-${TMPDIR:-/tmp}/mq-fuzz-build}

cmake -S "$source_dir" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DMQ_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target fuzz_profile_reader -j2

# The corpus starts from the sample file, and the same as an editor elsewhere may save it
# (LF-ended, UTF-8 with and without a mark, UTF-16 both ways), and grows in the build
# directory.
corpus=$build/fuzz-corpus
mkdir -p "$corpus"
sample=$here/../data/sample_NAME.txt
cp "$sample" "$corpus/"
tr -d '\r' <"$sample" >"$corpus/sample_lf.txt"
iconv -f CP932 -t UTF-8 "$sample" >"$corpus/sample_utf8.txt"
{ printf '\357\273\277'; cat "$corpus/sample_utf8.txt"; } >"$corpus/sample_utf8_mark.txt"
tr -d '\r' <"$corpus/sample_utf8.txt" >"$corpus/sample_utf8_lf.txt"
{ printf '\377\376'; iconv -f CP932 -t UTF-16LE "$sample"; } >"$corpus/sample_utf16le.txt"
{ printf '\376\377'; iconv -f CP932 -t UTF-16BE "$sample"; } >"$corpus/sample_utf16be.txt"
cd "$build"
./tests/fuzz/fuzz_profile_reader -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus"
