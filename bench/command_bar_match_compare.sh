#!/usr/bin/env bash
# Runs command_bar_match_bench and, where Node.js is present, ranks the same
# corpus with fuzzysort, fzf and uFuzzy and matches its pinyin queries with
# pinyin-match, printing the speed ratios. The npm packages are installed
# into BUILD/npm, never into the source tree.
#
#   bench/command_bar_match_compare.sh BUILD [benchmark flags]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
bench="$build/bench/command_bar_match_bench"
work="$build/command_bar_match"
source "$here/compare_support.sh"
benchmarks_selected "$bench" "$@" || exit 0
mkdir -p "$work"

"$bench" --corpus_out="$work/corpus.json" \
  --benchmark_out="$work/halvex.json" --benchmark_out_format=json "$@"

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "Node.js not found: no comparison with other matchers."
  exit 0
fi

npm_dir="$build/npm"
packages=(fuzzysort@4.0.2 fzf@0.5.2 @leeoniya/ufuzzy@1.0.19 pinyin-match@1.2.10)
if [ ! -f "$npm_dir/.installed" ] ||
   [ "$(cat "$npm_dir/.installed")" != "${packages[*]}" ]; then
  mkdir -p "$npm_dir"
  [ -f "$npm_dir/package.json" ] || echo '{"private": true}' > "$npm_dir/package.json"
  if ! npm install --prefix "$npm_dir" --no-audit --no-fund --silent "${packages[@]}"; then
    echo "npm install failed: no comparison with other matchers."
    exit 0
  fi
  echo "${packages[*]}" > "$npm_dir/.installed"
fi

node "$here/command_bar_match_compare.mjs" --corpus "$work/corpus.json" \
  --cpp "$work/halvex.json" --npm "$npm_dir"
