// One batch of about 3000 characters through the translation pump: the
// page's batch JSON read, the echo backend, the delivery JSON written and
// handed to the page (a world that only records). Beside it, the bare JSON
// read and write of the same batch. Counters: allocations per batch.
#include <memory>
#include <string>

#include "base/command_line.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "chrome/test/base/testing_profile.h"
#include "content/browser/renderer_host/isolated_world_scripts.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "url/gurl.h"

namespace {

// 30 segments of 100 characters, some with placeholder tags.
std::string MakeBatch() {
  std::string batch = "{\"b\":7,\"s\":[";
  for (int i = 0; i < 30; ++i) {
    std::string text = "Segment " + std::to_string(i) + " <x1>bold</x1> ";
    text.resize(100, 'w');
    batch += (i ? ",[" : "[") + std::to_string(i) + ",\"" + text + "\"]";
  }
  return batch + "]}";
}

// World 2 answers every batch request with nothing and drops deliveries.
class QuietWorld : public content::IsolatedWorldScriptRunner {
 public:
  void Run(
      content::RenderFrameHost* frame,
      const std::u16string& javascript,
      content::RenderFrameHost::JavaScriptResultCallback callback) override {
    if (callback) {
      std::move(callback).Run(base::Value(std::string()));
    }
  }
};

struct World {
  World() {
    base::CommandLine::ForCurrentProcess()->AppendSwitchASCII(
        "halvex-translate-backend", "echo");
    content::SetIsolatedWorldScriptRunner(halvex::kShellTranslateWorldId,
                                          &world);
    tab = content::WebContents::Create(
        content::WebContents::CreateParams(&profile));
    tab->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(
            GURL("https://example.fr/")));
    pump = std::make_unique<halvex::ShellTranslatePump>(tab.get());
    pump->Start("fr", "en");
  }

  base::test::TaskEnvironment task_environment;
  TestingProfile profile;
  QuietWorld world;
  std::unique_ptr<content::WebContents> tab;
  std::unique_ptr<halvex::ShellTranslatePump> pump;
};

World& GetWorld() {
  static World* world = new World();
  return *world;
}

void BM_TranslatePumpBatch(benchmark::State& state) {
  World& world = GetWorld();
  const std::string batch = MakeBatch();
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    world.pump->OnBatch(base::Value(batch));
  }
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - before) /
      static_cast<double>(state.iterations()));
  state.counters["chars"] = static_cast<double>(batch.size());
}
BENCHMARK(BM_TranslatePumpBatch)->Unit(benchmark::kMicrosecond);

// The same batch only read and written back as JSON.
void BM_TranslateBatchJsonOnly(benchmark::State& state) {
  const std::string batch = MakeBatch();
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    std::optional<base::Value> value = base::JSONReader::Read(batch);
    std::string json;
    base::JSONWriter::Write(*value, &json);
    benchmark::DoNotOptimize(json);
  }
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - before) /
      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TranslateBatchJsonOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  base::CommandLine::Init(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
