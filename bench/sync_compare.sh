#!/usr/bin/env bash
# Runs sync_bench and, where Node.js is present, times the npm packages
# fractional-indexing and yjs on the same workloads, in the same run and on
# the same machine, and prints the figures side by side with their ratios.
# Run by tools/bench with its build folder; the npm packages go into
# <build>/npm, never into the source tree.
#
#   bench/sync_compare.sh BUILD [benchmark flags]
set -euo pipefail
build=$(cd "${1:?usage: sync_compare.sh <build dir> [benchmark flags]}" && pwd)
shift
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/compare_support.sh"
benchmarks_selected "$build/bench/sync_bench" "$@" || exit 0

work="$build/sync_workloads"
mkdir -p "$work"
"$build/bench/sync_bench" --write_workloads="$work"
"$build/bench/sync_bench" \
  --benchmark_out="$work/halvex.json" --benchmark_out_format=json "$@"

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "sync_compare: Node.js not found, comparison skipped"
  exit 0
fi

npm_dir="$build/npm"
if [ ! -f "$npm_dir/node_modules/fractional-indexing/package.json" ] ||
   [ ! -f "$npm_dir/node_modules/yjs/package.json" ]; then
  mkdir -p "$npm_dir"
  [ -f "$npm_dir/package.json" ] || echo '{"private": true}' >"$npm_dir/package.json"
  if ! npm install --prefix "$npm_dir" --no-audit --no-fund --loglevel=error \
       fractional-indexing@4 yjs@13; then
    echo "sync_compare: npm install failed, comparison skipped"
    exit 0
  fi
fi

node --expose-gc "$root/bench/sync_compare.mjs" "$npm_dir" "$work"
