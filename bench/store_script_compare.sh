#!/usr/bin/env bash
# Runs store_script_bench and, where Node.js is present, times the store
# page script's apply pass on a 5,000-element store-like page in jsdom, per
# mutation batch. Run by tools/bench with its build folder; jsdom is
# installed into <build>/npm by tools/npm_ci, never into the source tree. jsdom has no layout: a real
# engine adds the cost of innerText's layout pass on every read.
#
#   bench/store_script_compare.sh BUILD [benchmark flags]
set -euo pipefail
build=$(cd "${1:?usage: store_script_compare.sh <build dir> [benchmark flags]}" && pwd)
shift
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/compare_support.sh"
benchmarks_selected "$build/bench/store_script_bench" "$@" || exit 0

"$build/bench/store_script_bench" "$@"

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "store_script_compare: Node.js not found, jsdom timing skipped"
  exit 0
fi
npm_dir="$build/npm"
"$root/tools/npm_ci" "$build"
script="$build/store_script.js"
"$build/bench/store_script_bench" --write_script="$script"
node "$root/bench/store_script_compare.mjs" "$npm_dir" "$script"
