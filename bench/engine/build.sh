#!/bin/bash
# Builds the native engine and its tool: bench/engine/build/twinseek_engine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$here/build" -j2 >/dev/null
echo "$here/build/twinseek_engine"
