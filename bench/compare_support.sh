# Shared by the comparison drivers (bench/*_compare.sh); sourced, not run.

# Succeeds when the benchmark flags (after the executable) select at least
# one benchmark of it; otherwise prints that the comparison is skipped.
benchmarks_selected() {
  local bench=$1
  shift
  if [ -z "$("$bench" --benchmark_list_tests "$@" 2>/dev/null)" ]; then
    echo "$(basename "$bench"): no benchmark selected, comparison skipped"
    return 1
  fi
}
