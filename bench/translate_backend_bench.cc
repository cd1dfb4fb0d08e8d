// The translation backends: the chat-completions cache, a page's worth of
// texts through the chat-completions jobs against a loopback service (beside
// bare loaders sending the same bodies), reading a 4 MiB reply (beside a
// plain simdjson parse), and the on-device queue over an instant fake.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/containers/lru_cache.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/on_device_translation/service_controller_manager.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/shell_translate_openai.h"
#include "halvex/browser/window/test/chat_completions_server.h"
#include "halvex/browser/window/test/fake_on_device_translation.h"
#include "net/test/loopback_http_server.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "simdjson.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

using halvex::OpenAITranslateCacheKey;
using halvex::OpenAITranslateSettings;
using halvex::ShellTranslateResult;
using net::test::LoopbackHttpServer;

// Apart from the on-device queue, the benches come in pairs: Halvex code and a plainer way to do
// like work, so the gap between two rows is what the Halvex layer costs. MakeKeys feeds both cache
// benches, PageBatches both page benches and FourMiBReply both reply benches, which keeps each
// pair on the same kind of input. The asynchronous benches count answers in a local variable and
// leave an iteration only after the last one, because their callbacks hold raw pointers to that
// iteration's locals. CHECKs in the page and reply benches keep a quick failure from passing for a
// quick result.
constexpr size_t kCacheEntries = 4000;

// Cache keys of about 300 bytes, as a page's texts make them.
std::vector<std::string> MakeKeys(size_t count, const char* salt) {
  OpenAITranslateSettings settings;
  settings.endpoint = GURL("https://api.example.test/v1/chat/completions");
  settings.model = "model-large";
  std::vector<std::string> keys;
  keys.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // The salt and the number stand at the front, so they survive the resize below: keys differ
    // within a set, and sets made with different salts share no text.
    std::string text = std::string(salt) + " paragraph " + std::to_string(i) +
                       " of the page, <x1>with</x1> words ";
    text.resize(230, 'w');
    keys.push_back(OpenAITranslateCacheKey(settings, "fr", "en", text));
  }
  return keys;
}

// Arg 0: 1 for hits, 0 for misses.
void BM_OpenAICacheLookup(benchmark::State& state) {
  const std::vector<std::string> keys = MakeKeys(kCacheEntries, "kept");
  const std::vector<std::string> missing = MakeKeys(kCacheEntries, "gone");
  // The capacity equals the number of keys put in, so nothing is evicted and each lookup in the
  // kept set is a hit.
  base::LRUCache<std::string, std::string> cache(kCacheEntries);
  for (const std::string& key : keys) {
    // The substr call needs a key of at least 200 bytes; shorter keys would be out of range.
    cache.Put(key, "translated " + key.substr(200));
  }
  const std::vector<std::string>& asked = state.range(0) ? keys : missing;
  size_t i = 0;
  int64_t found = 0;
  // Read after both key sets and the cache are built, so only allocations made by the lookups are
  // counted.
  const int64_t allocations = halvex_bench::AllocationCount();
  for (auto _ : state) {
    // Get also marks the entry as most recently used. Keys are asked in the order they were put
    // in, so each hit takes the oldest entry: key 0 is the oldest after the fill, and once it has
    // moved to the front key 1 is.
    auto hit = cache.Get(asked[i]);
    found += hit != cache.end();
    // Wraps from 3999 back to 0 without a division in the timed loop.
    i = i + 1 == asked.size() ? 0 : i + 1;
  }
  // Using the sum keeps the compiler from dropping the lookups as dead code.
  benchmark::DoNotOptimize(found);
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - allocations) /
      static_cast<double>(state.iterations()));
  state.counters["key_bytes"] = static_cast<double>(keys[0].size());
}
BENCHMARK(BM_OpenAICacheLookup)->Arg(1)->Arg(0);

// The same keys, order and counters as the LRU bench, but find leaves the map unchanged, so this
// row has no upkeep of a recency order in it.
void BM_OpenAICacheLookupUnorderedMap(benchmark::State& state) {
  const std::vector<std::string> keys = MakeKeys(kCacheEntries, "kept");
  const std::vector<std::string> missing = MakeKeys(kCacheEntries, "gone");
  std::unordered_map<std::string, std::string> map;
  for (const std::string& key : keys) {
    map.emplace(key, "translated " + key.substr(200));
  }
  const std::vector<std::string>& asked = state.range(0) ? keys : missing;
  size_t i = 0;
  int64_t found = 0;
  const int64_t allocations = halvex_bench::AllocationCount();
  for (auto _ : state) {
    found += map.find(asked[i]) != map.end();
    i = i + 1 == asked.size() ? 0 : i + 1;
  }
  benchmark::DoNotOptimize(found);
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - allocations) /
      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OpenAICacheLookupUnorderedMap)->Arg(1)->Arg(0);

// A reply of the chat-completions shape whose content holds `entries`.
std::string ReplyBody(base::Value::List entries) {
  // The entries are first written as JSON text of their own, an object with the list under "t",
  // and that text then goes into the reply as its content.
  std::string content;
  base::JSONWriter::Write(base::Value::Dict().Set("t", std::move(entries)),
                          &content);
  return halvex::test::ChatCompletionsReply(content);
}

// 1000 texts of a page in batches of at most 3000 characters.
std::vector<std::vector<std::string>> PageBatches(int iteration) {
  // Starts with one empty batch so that back() is valid for the first text.
  std::vector<std::vector<std::string>> batches(1);
  size_t chars = 0;
  for (int i = 0; i < 1000; ++i) {
    std::string text = "Run " + std::to_string(iteration) + ", sentence " +
                       std::to_string(i) + " of the article ";
    // Lengths run from 60 to 199: texts 0 to 4 get 60, 97, 134, 171 and 68. As 37 and 140 share no
    // factor, each of the 140 lengths comes up once in 140 texts.
    text.resize(60 + (i * 37) % 140, 'x');
    // The test comes before the text is added, so a batch of exactly 3000 is allowed: at 2900, a
    // text of 100 still fits and one of 101 opens a new batch. No text is longer than 199, so no
    // batch is left empty.
    if (chars + text.size() > 3000) {
      batches.emplace_back();
      chars = 0;
    }
    chars += text.size();
    batches.back().push_back(std::move(text));
  }
  return batches;
}

// Arg 0: concurrency.
void BM_OpenAIPage(benchmark::State& state) {
  // Declared first and so destroyed last: the service is still there while the backend, the
  // profile and the task environment go away.
  LoopbackHttpServer server;
  CHECK(server.Start());
  // Each request is answered after 20 ms with every text translated.
  server.Handle("/v1/chat/completions",
                halvex::test::ChatCompletionsHandler(
                    halvex::test::PrefixTranslation("EN "), /*delay_ms=*/20));
  // Has to exist before the profile and the run loops, which need a task environment on this
  // thread.
  base::test::TaskEnvironment environment;
  TestingProfile profile;
  PrefService* prefs = profile.GetPrefs();
  // Only the /v1 base is set, while the handler listens at /v1/chat/completions; the rest of the
  // path is left to the backend.
  prefs->SetString(halvex::prefs::kTranslateOpenAiEndpoint,
                   server.GetURL("/v1").spec());
  prefs->SetInteger(halvex::prefs::kTranslateOpenAiConcurrency,
                    static_cast<int>(state.range(0)));
  // One backend serves all iterations, so what it has cached outlives a run; that is why the model
  // name has to change below.
  halvex::ShellOpenAITranslateBackend backend;
  int iteration = 0;
  size_t requests_before = server.request_count();
  for (auto _ : state) {
    // A model of its own each run: nothing comes from the cache.
    prefs->SetString(halvex::prefs::kTranslateOpenAiModel,
                     "m" + std::to_string(iteration));
    // The increment comes after the number is used, so the model name and the texts of a run carry
    // the same one.
    std::vector<std::vector<std::string>> batches = PageBatches(iteration++);
    // Set to the full count before the first request, so an early answer can't bring it to zero
    // while batches are still being handed over.
    size_t pending = batches.size();
    // A RunLoop can run only once, hence a new one for each iteration.
    base::RunLoop loop;
    for (std::vector<std::string>& batch : batches) {
      backend.Translate(&profile, url::Origin(), "fr", "en", std::move(batch),
                        base::BindOnce(
                            [](size_t* pending, base::RunLoop* loop,
                               ShellTranslateResult result) {
                              CHECK(result.error.empty());
                              // The last answer, in whatever order they arrive, ends the loop.
                              if (--*pending == 0) {
                                loop->Quit();
                              }
                            },
                            &pending, &loop));
    }
    loop.Run();
  }
  int64_t bytes = 0;
  const std::vector<LoopbackHttpServer::Request> requests = server.requests();
  for (const auto& request : requests) {
    bytes += static_cast<int64_t>(request.body.size());
  }
  state.counters["requests"] =
      benchmark::Counter(static_cast<double>(requests.size() - requests_before),
                         benchmark::Counter::kAvgIterations);
  state.counters["sent_bytes"] = benchmark::Counter(
      static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenAIPage)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The same bodies through bare loaders, the same number at a time.
void BM_OpenAIPageBareLoaders(benchmark::State& state) {
  LoopbackHttpServer server;
  CHECK(server.Start());
  // Each request is answered after 20 ms with every text translated.
  server.Handle("/v1/chat/completions",
                halvex::test::ChatCompletionsHandler(
                    halvex::test::PrefixTranslation("EN "), /*delay_ms=*/20));
  base::test::TaskEnvironment environment;
  auto factory = base::MakeRefCounted<network::SharedURLLoaderFactory>();
  const size_t concurrency = static_cast<size_t>(state.range(0));
  int iteration = 0;
  for (auto _ : state) {
    // The bodies are built inside the timed loop, so this row includes the cost of writing the
    // JSON as well as the transfers.
    std::vector<std::string> bodies;
    for (const auto& batch : PageBatches(iteration)) {
      bodies.push_back(halvex::BuildOpenAITranslateBody(
          "m" + std::to_string(iteration), "fr", "en", batch));
    }
    ++iteration;
    // next is the index of the first body not yet started and done the number of answers received;
    // they differ by the requests in flight.
    size_t next = 0;
    size_t done = 0;
    // Sized up front, with one slot per body. A loader must live until its callback has run, since
    // destroying it cancels the request, so all are kept until the iteration ends.
    std::vector<std::unique_ptr<network::SimpleURLLoader>> loaders(
        bodies.size());
    base::RunLoop loop;
    // A named std::function, so that the completion callback can be given a pointer to it and
    // start the next request itself.
    std::function<void()> start_next = [&] {
      const size_t index = next++;
      auto request = std::make_unique<network::ResourceRequest>();
      request->url = server.GetURL("/v1/chat/completions");
      request->method = "POST";
      loaders[index] = network::SimpleURLLoader::Create(
          std::move(request), net::NetworkTrafficAnnotationTag{});
      loaders[index]->AttachStringForUpload(bodies[index], "application/json");
      loaders[index]->DownloadToString(
          factory.get(),
          base::BindOnce(
              [](size_t* done, size_t total, std::function<void()>* start_next,
                 size_t* next, base::RunLoop* loop,
                 std::unique_ptr<std::string> body) {
                // The body is null when the request failed or the reply went over the size limit.
                CHECK(body);
                // With 44 bodies, 8 at a time, the first 36 answers each start another request,
                // the next 7 only count, and the 44th quits the loop.
                if (++*done == total) {
                  loop->Quit();
                } else if (*next < total) {
                  (*start_next)();
                }
              },
              &done, bodies.size(), &start_next, &next, &loop),
          halvex::ShellOpenAITranslateBackend::kMaxReplyBytes);
    };
    // Fills the window once; from then on each answer starts its own successor. The second
    // condition covers a page with fewer bodies than the concurrency.
    for (size_t i = 0; i < concurrency && i < bodies.size(); ++i) {
      start_next();
    }
    loop.Run();
  }
}
// Real time, because most of a run is spent waiting for the service. The texts add up to 129,400
// characters, so there are at least 44 batches: one at a time they wait 880 ms or more, eight at a
// time at least six rounds, or 120 ms.
BENCHMARK(BM_OpenAIPageBareLoaders)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A reply of just under 4 MiB for 500 texts.
std::string FourMiBReply() {
  base::Value::List entries;
  for (int i = 0; i < 500; ++i) {
    std::string text = "Translated sentence " + std::to_string(i) + " ";
    // 500 texts of 8000 bytes make 4,000,000 of the 4,194,304 bytes in 4 MiB, which leaves about
    // 388 bytes per entry for the JSON around them.
    text.resize(8000, 'y');
    entries.Append(base::Value::List().Append(i).Append(std::move(text)));
  }
  return ReplyBody(std::move(entries));
}

void BM_OpenAIReadReply(benchmark::State& state) {
  const std::string body = FourMiBReply();
  // A body over the limit is one the backend's own loader would not deliver, so its timing would
  // mean nothing.
  CHECK_LE(body.size(), halvex::ShellOpenAITranslateBackend::kMaxReplyBytes);
  for (auto _ : state) {
    halvex::OpenAIReplyTranslations reply =
        halvex::ReadOpenAIReplyTranslations(&body, 500);
    // Each of the 500 entries has to be found, or the time would be that of a read that gave up
    // early.
    CHECK_EQ(reply.found, 500u);
    benchmark::DoNotOptimize(reply);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_OpenAIReadReply)->Unit(benchmark::kMillisecond);

// Parses only the outer reply. The entries sit inside the content string and stay unread text
// here, so this is a floor for the full read rather than an equal task.
void BM_OpenAIReadReplySimdjson(benchmark::State& state) {
  const std::string body = FourMiBReply();
  // Kept across iterations so that its buffers are reused; each parse invalidates the elements of
  // the one before.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    CHECK(!parser.parse(body).get(root));
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_OpenAIReadReplySimdjson)->Unit(benchmark::kMillisecond);

// 1000 batches of 10 texts through a translator that answers at once.
void BM_OnDeviceQueue(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  halvex::test::FakeTranslationService service;
  service.create_at_once = true;
  // The manager is given the address of a local, so it has to be cleared before this function
  // returns.
  OnDeviceTranslationServiceControllerManager::SetServiceForTesting(&service);
  TestingProfile profile;
  halvex::ShellOnDeviceTranslateBackend backend;
  const url::Origin origin = url::Origin::Create(GURL("https://a.test"));
  int64_t texts = 0;
  for (auto _ : state) {
    size_t pending = 1000;
    for (int batch = 0; batch < 1000; ++batch) {
      std::vector<std::string> batch_texts;
      for (int i = 0; i < 10; ++i) {
        batch_texts.push_back("texte " + std::to_string(i));
      }
      backend.Translate(
          &profile, origin, "fr", "en", std::move(batch_texts),
          base::BindOnce(
              [](size_t* pending, ShellTranslateResult result) { --*pending; },
              &pending));
    }
    // Nothing quits a loop here: the queue is run until no task is left, and the CHECK then proves
    // that all 1000 callbacks came.
    environment.RunUntilIdle();
    CHECK_EQ(pending, 0u);
    // 1000 batches of 10 texts. If such an iteration took 20 ms, the counter would show 2u per
    // text.
    texts += 10000;
  }
  OnDeviceTranslationServiceControllerManager::SetServiceForTesting(nullptr);
  // Seconds per text (printed with an SI prefix, "u" for microseconds).
  state.counters["per_text"] = benchmark::Counter(
      static_cast<double>(texts),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OnDeviceQueue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
