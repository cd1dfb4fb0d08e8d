// Page pipe round trips: a call and its reply through a remote and a
// receiver on one sequence, with a small record and with a 1 MB byte
// array. Counters: allocations per round trip and bytes per second.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/bindings/test/page_pipe_test_support.h"

namespace {

base::test::TaskEnvironment& SharedTaskEnvironment() {
  static base::test::TaskEnvironment* environment =
      new base::test::TaskEnvironment();
  return *environment;
}

// Depth() of a one-node record: a string out of line, an int32 back.
void BM_PipeRoundTripSmall(benchmark::State& state) {
  base::test::TaskEnvironment& environment = SharedTaskEnvironment();
  mojo::RecordingPageHandler handler;
  mojo::Remote<mojo::test_mojom::PageHandler> remote;
  mojo::Receiver<mojo::test_mojom::PageHandler> receiver(
      &handler, remote.BindNewPipeAndPassReceiver());
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    int32_t depth = 0;
    remote->Depth(
        mojo::MakeNodes(1),
        base::BindOnce([](int32_t* out, int32_t d) { *out = d; }, &depth));
    environment.RunUntilIdle();
    allocations += halvex_bench::AllocationCount() - before;
    benchmark::DoNotOptimize(depth);
  }
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PipeRoundTripSmall)->Unit(benchmark::kMicrosecond);

// Bytes() of 1 MB there and back.
void BM_PipeRoundTrip1MB(benchmark::State& state) {
  base::test::TaskEnvironment& environment = SharedTaskEnvironment();
  mojo::RecordingPageHandler handler;
  mojo::Remote<mojo::test_mojom::PageHandler> remote;
  mojo::Receiver<mojo::test_mojom::PageHandler> receiver(
      &handler, remote.BindNewPipeAndPassReceiver());
  const std::vector<uint8_t> data(1024 * 1024, 0x5a);
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    size_t size = 0;
    remote->Bytes(data, base::BindOnce(
                            [](size_t* out, std::vector<uint8_t> back) {
                              *out = back.size();
                            },
                            &size));
    environment.RunUntilIdle();
    allocations += halvex_bench::AllocationCount() - before;
    benchmark::DoNotOptimize(size);
  }
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * 2 *
                          static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_PipeRoundTrip1MB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
