// Benchmarks of the sync engine: position keys (time per call and the growth
// of key length), the library diff, and the replay of many devices' logs
// (operations per second and peak heap).
//
// `sync_bench --write_workloads=DIR` writes the replay workloads as log text
// (DIR/replay_<n>.jsonl) for bench/sync_compare.mjs and exits.

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "bench/bench_report.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/position_keys.h"
#include "halvex/browser/library/sync_op.h"
#include "url/gurl.h"

// Heap accounting: bytes in use and the peak since the last reset.
namespace {
// Constant-initialized, as is the peak, so both are ready for allocations made while other globals
// are still being constructed. Memory taken by calling malloc directly is not counted.
std::atomic<int64_t> g_heap_in_use{0};
// CountAlloc only raises it. BM_ReplayOps lowers it to the current use before a replay to measure
// that replay's own peak.
std::atomic<int64_t> g_heap_peak{0};

// Counts the block's usable size instead of the requested one, because an unsized delete knows
// only the pointer. Both sides then use the same number and the balance returns to where it was.
void CountAlloc(void* p) {
  if (!p) {
    return;
  }
  // fetch_add returns the value before the addition, so the size is added once more to get the new
  // total: 100 in use and a block of 24 give 124.
  const int64_t now =
      g_heap_in_use.fetch_add(static_cast<int64_t>(malloc_usable_size(p))) +
      static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = g_heap_peak.load(std::memory_order_relaxed);
  // A failed exchange reloads `peak`, so the loop ends either when this thread has stored its
  // total or when another thread has stored one at least as high.
  while (now > peak && !g_heap_peak.compare_exchange_weak(peak, now)) {
  }
}

void CountFree(void* p) {
  if (p) {
    g_heap_in_use.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
  }
}
}  // namespace

// The replacements pair malloc with free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  // malloc may return null for zero bytes, while operator new has to return a usable pointer, so
  // an empty request takes one byte.
  void* p = std::malloc(size ? size : 1);
  if (!p) {
    throw std::bad_alloc();
  }
  CountAlloc(p);
  return p;
}
// The array form goes through the single-object form, so each block is counted once.
void* operator new[](size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  // Must come before the free: the usable size can be asked only of a live block.
  CountFree(p);
  std::free(p);
}
void operator delete[](void* p) noexcept {
  operator delete(p);
}
// The size the compiler passes is ignored, since the accounting goes by the allocator's usable
// size.
void operator delete(void* p, size_t) noexcept {
  operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
  operator delete(p);
}
#pragma GCC diagnostic pop

namespace halvex {
namespace {

// ---- Position keys ---------------------------------------------------------

// Where each of 1024 inserts into a growing list goes (0 = first place).
std::vector<size_t> RandomInsertPlaces() {
  // The fixed seed gives every call the same places, so the keys built here and the file written
  // by WriteWorkloads describe the same inserts.
  std::mt19937 rng(1);
  std::vector<size_t> places;
  for (size_t i = 0; i < 1024; ++i) {
    // Before step i the list holds i items, so 0 to i are the valid places and i means the end.
    places.push_back(std::uniform_int_distribution<size_t>(0, i)(rng));
  }
  return places;
}

// Keys of a list built by 1024 inserts at random places: typical bounds.
std::vector<std::string> RandomlyInsertedKeys() {
  std::vector<std::string> keys;
  for (size_t at : RandomInsertPlaces()) {
    // The new key goes between the neighbours it will have: with three keys and place 1, the
    // bounds are keys[0] and keys[1], and the result becomes the new keys[1]. This keeps the list
    // in key order, which the next insert relies on.
    const std::string lo = at == 0 ? "" : keys[at - 1];
    const std::string hi = at == keys.size() ? "" : keys[at];
    keys.insert(keys.begin() + at, KeyBetween(lo, hi));
  }
  return keys;
}

// Asks for a key in each gap of the prepared list in turn. The list is never changed, so key
// lengths stay the same however many iterations run.
void BM_KeyBetween(benchmark::State& state) {
  const std::vector<std::string> keys = RandomlyInsertedKeys();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeyBetween(keys[i], keys[i + 1]));
    // Wraps one short of the end because keys[i + 1] is read too: with 1,024 keys, i runs from 0
    // to 1022.
    i = (i + 1) % (keys.size() - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyBetween);

// Expects the keys of one iteration. The item count multiplies them by the iterations, so each
// iteration must have made the same number of keys.
void ReportKeys(benchmark::State& state, const std::vector<std::string>& keys) {
  size_t longest = 0;
  size_t total = 0;
  for (const std::string& key : keys) {
    longest = std::max(longest, key.size());
    total += key.size();
  }
  state.counters["longest_key"] = static_cast<double>(longest);
  state.counters["total_key_length"] = static_cast<double>(total);
  state.SetItemsProcessed(state.iterations() * keys.size());
  halvex_bench::ReportPeakRss(state);
}

// Appending at the end, one key after another.
std::vector<std::string> AppendSequence(int count) {
  std::vector<std::string> keys;
  std::string last;
  for (int i = 0; i < count; ++i) {
    // Each key is the lower bound of the next, so the calls form a chain and an error in one key
    // would carry through the rest.
    last = KeyBetween(last, "");
    keys.push_back(last);
  }
  return keys;
}

// Inserting again and again into one gap: each new key goes between the
// first key and the key inserted before it (always the second place).
std::vector<std::string> InsertSequence(int count) {
  const std::string first = KeyBetween("", "");
  std::string hi = KeyBetween(first, "");
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    // The upper bound moves down to the key just made while the lower one stays, so the gap
    // narrows at each step and the keys have to grow longer. The returned keys are in descending
    // order.
    hi = KeyBetween(first, hi);
    keys.push_back(hi);
  }
  return keys;
}

void BM_KeyAppend(benchmark::State& state) {
  // Lives outside the loop so that the last iteration's keys can be reported after it.
  std::vector<std::string> keys;
  for (auto _ : state) {
    keys = AppendSequence(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(keys);
  }
  ReportKeys(state, keys);
}
BENCHMARK(BM_KeyAppend)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A run of new siblings positioned at once (an import, a paste): the ids of
// an empty folder, none of them keyed yet.
void BM_AssignPositions(benchmark::State& state) {
  std::vector<std::string> ids;
  for (int64_t i = 0; i < state.range(0); ++i) {
    ids.push_back("en_" + std::to_string(i));
  }
  std::vector<std::string> keys;
  for (auto _ : state) {
    // A fresh map each time; one kept from the iteration before would already hold a position for
    // every id.
    PositionMap map;
    AssignPositions(ids, {}, map);
    // Copying the keys out for the report is not part of the assignment, so it is not timed.
    state.PauseTiming();
    keys.clear();
    for (const std::string& id : ids) {
      keys.push_back(map[id]);
    }
    state.ResumeTiming();
  }
  ReportKeys(state, keys);
}
BENCHMARK(BM_AssignPositions)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_KeyInsertIntoOneGap(benchmark::State& state) {
  std::vector<std::string> keys;
  for (auto _ : state) {
    keys = InsertSequence(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(keys);
  }
  ReportKeys(state, keys);
}
BENCHMARK(BM_KeyInsertIntoOneGap)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- Library diff ----------------------------------------------------------

// Five spaces; in each, folders of 20 entries and as many entries again at
// the top level.
std::vector<LibrarySpace> MakeLibrary(int entries) {
  std::vector<LibrarySpace> spaces(5);
  // Runs on across the spaces, so entry ids are unique in the whole library.
  int made = 0;
  for (size_t s = 0; s < spaces.size(); ++s) {
    LibrarySpace& space = spaces[s];
    space.id = "sp_" + std::to_string(s);
    space.name = u"Space";
    space.color = "blue";
    // Whole division: 10,000 entries give 2,000 per space, and a total that is no multiple of five
    // loses the remainder.
    const int share = entries / 5;
    for (int i = 0; i < share; ++i) {
      LibraryNode entry;
      entry.id = "en_" + std::to_string(made);
      entry.title = base::UTF8ToUTF16("Entry " + std::to_string(made));
      // The hosts repeat after 977 entries while the path holds the running number, so no two
      // entries share a URL.
      entry.url = GURL("https://site" + std::to_string(made % 977) +
                       ".example/page/" + std::to_string(made));
      entry.created_at = "2026-01-02T03:04:05.006Z";
      ++made;
      if (i % 2 == 0 || space.nodes.empty() ||
          !space.nodes.back().is_folder() ||
          space.nodes.back().children.size() >= 20) {
        if (i % 40 == 0) {
          LibraryNode folder;
          folder.kind = LibraryNodeKind::kFolder;
          // `made` has already moved past the entry, so the folder around en_0 is fd_1. The prefix
          // keeps it apart from the entry en_1.
          folder.id = "fd_" + std::to_string(made);
          folder.title = u"Folder";
          folder.children.push_back(std::move(entry));
          space.nodes.push_back(std::move(folder));
          // The entry has been moved into the folder, so the push below must not see it again.
          continue;
        }
        space.nodes.push_back(std::move(entry));
      } else {
        space.nodes.back().children.push_back(std::move(entry));
      }
    }
  }
  return spaces;
}

// Compares a library with an equal copy, or with a copy in which one title differs, and checks
// that the diff gives no operation or exactly one.
void BM_DiffLibrary(benchmark::State& state) {
  const std::vector<LibrarySpace> base = MakeLibrary(state.range(0));
  std::vector<LibrarySpace> current = base;
  const bool one_change = state.range(1) != 0;
  if (one_change) {
    current[2].nodes[5].title = u"Changed";
  }
  PositionMap positions;
  SyncClock clock("dv_bench");
  // Diffs the base with itself before the timing starts and drops the result, so that what the
  // call stores in `positions` and the clock is already there for the first timed diff.
  DiffLibraryToOps(base, {}, base, {}, positions, clock);
  size_t emitted = 0;
  for (auto _ : state) {
    // `base` is never brought up to date with the change, so each iteration finds the same
    // difference again.
    SyncOpList ops = DiffLibraryToOps(base, {}, current, {}, positions, clock);
    emitted = ops.size();
    benchmark::DoNotOptimize(ops);
  }
  if (emitted != (one_change ? 1u : 0u)) {
    state.SkipWithError("the diff emitted an unexpected number of operations");
  }
  state.counters["ops_emitted"] = static_cast<double>(emitted);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_DiffLibrary)
    ->ArgNames({"entries", "changed"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond);

// ---- Replay ----------------------------------------------------------------

// `count` operations of 5 devices editing one library: spaces, new entries
// and folders with their places, renames, moves, space edits and deletes,
// with interleaved stamps. Deterministic.
SyncOpList MakeReplayWorkload(size_t count) {
  // The order of the random draws decides the whole workload. Adding, removing or reordering a
  // draw changes every operation after it, and with them the written workload files.
  std::mt19937 rng(42);
  // Gives 0 to n - 1. n must be at least 1, as 0 - 1 would wrap to the largest size_t, so callers
  // make sure that the list they pick from is not empty.
  auto pick = [&rng](size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
  };
  const std::string devices[] = {"dv_0a1b2c3d4e5", "dv_1f2e3d4c5b6",
                                 "dv_2aa3bb4cc5d", "dv_3dd4ee5ff60",
                                 "dv_4c0ffee0123"};
  // One counter per device, matched by index to `devices`, so a device added there needs a counter
  // here and a larger pick in `make`.
  int64_t sequence[5] = {0, 0, 0, 0, 0};
  int64_t time = 1'700'000'000'000;
  std::vector<std::string> spaces;
  std::vector<std::string> folders;
  std::vector<std::string> nodes;
  SyncOpList ops;
  ops.reserve(count);

  // Starts an operation with its name, id and stamp. The shared time advances by 0, 1 or 2, so
  // stamps of different devices can have equal times. The device id and its own counter, which
  // starts at 1, still keep every stamp distinct.
  auto make = [&](const char* name, const std::string& id) {
    const size_t d = pick(5);
    time += static_cast<int64_t>(pick(3));
    base::ListValue c;
    // The time is too large for the 32-bit integers of base::Value, while a double holds it
    // exactly.
    c.Append(static_cast<double>(time));
    c.Append(devices[d]);
    c.Append(static_cast<double>(++sequence[d]));
    SyncOp op;
    op.Set(kOpKey, name);
    op.Set(kOpIdKey, id);
    op.Set(kOpStampKey, std::move(c));
    return op;
  };
  // One to four digits from indexes 1 to 61, so the digit at index 0 does not occur. Nothing
  // prevents repeats, so two siblings can end up with equal keys.
  auto key = [&rng]() {
    std::string k;
    const int length = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int i = 0; i < length; ++i) {
      k += kPositionKeyDigits[std::uniform_int_distribution<int>(1, 61)(rng)];
    }
    return k;
  };

  while (ops.size() < count) {
    // Outside the space branch, the roll gives 45% new nodes, 25% renames, 18% moves, 7% space
    // edits and 5% deletes.
    const size_t roll = pick(100);
    // The first four rounds make the four spaces that later picks need. After that, about one
    // round in a thousand adds another.
    if (spaces.size() < 4 || pick(1000) == 0) {
      const std::string id = "sp_" + std::to_string(spaces.size());
      SyncOp op = make(kOpSpace, id);
      base::DictValue set;
      set.Set("color", "teal");
      set.Set("icon", "");
      set.Set("name", "Space " + id);
      set.Set("profile", "");
      op.Set(kOpSetKey, std::move(set));
      ops.push_back(std::move(op));
      SyncOp pos = make(kOpSpacePos, id);
      pos.Set(kOpPosKey, key());
      ops.push_back(std::move(pos));
      spaces.push_back(id);
    } else if (roll < 45 || nodes.empty()) {
      // About one new node in eight is a folder. Folders go into a list of their own, so the
      // renames, moves and deletes below, which pick from `nodes`, touch entries alone.
      const bool folder = pick(8) == 0;
      // The list grows with each new node, so its current size gives an id that has not been used.
      const std::string id =
          (folder ? "fd_" : "en_") + std::to_string(ops.size());
      SyncOp op = make(kOpNode, id);
      base::DictValue set;
      set.Set("created_at", "2026-01-02T03:04:05.006Z");
      set.Set("title", "Title " + id);
      set.Set("type", folder ? "folder" : "entry");
      if (!folder) {
        set.Set("url",
                "https://site" + std::to_string(pick(977)) + ".example/" + id);
      }
      op.Set(kOpSetKey, std::move(set));
      ops.push_back(std::move(op));
      SyncOp place = make(kOpPlace, id);
      place.Set(kOpSpaceKey, spaces[pick(spaces.size())]);
      // The new folder joins `folders` only after this pick, so it cannot become its own parent.
      // As folders are not moved later, their nesting has no cycles.
      place.Set(kOpParentKey, folders.empty() || pick(2)
                                  ? ""
                                  : folders[pick(folders.size())]);
      place.Set(kOpPosKey, key());
      ops.push_back(std::move(place));
      (folder ? folders : nodes).push_back(id);
    } else if (roll < 70) {
      SyncOp op = make(kOpNode, nodes[pick(nodes.size())]);
      base::DictValue set;
      set.Set("title", "Renamed " + std::to_string(ops.size()));
      op.Set(kOpSetKey, std::move(set));
      ops.push_back(std::move(op));
    } else if (roll < 88) {
      SyncOp place = make(kOpPlace, nodes[pick(nodes.size())]);
      // Space and parent are picked independently, so a move can name a folder that was placed in
      // another space.
      place.Set(kOpSpaceKey, spaces[pick(spaces.size())]);
      place.Set(kOpParentKey, folders.empty() || pick(2)
                                  ? ""
                                  : folders[pick(folders.size())]);
      place.Set(kOpPosKey, key());
      ops.push_back(std::move(place));
    } else if (roll < 95) {
      SyncOp op = make(kOpSpace, spaces[pick(spaces.size())]);
      base::DictValue set;
      set.Set("name", "Space " + std::to_string(ops.size()));
      op.Set(kOpSetKey, std::move(set));
      ops.push_back(std::move(op));
    } else {
      // The id stays in `nodes`, so later operations may rename, move or delete an entry that
      // already has a delete.
      ops.push_back(make(kOpDel, nodes[pick(nodes.size())]));
    }
  }
  // New spaces and nodes add two operations at once, so the list can be one too long: from 9,999
  // it goes to 10,001, and the last one is cut off.
  ops.resize(count);
  // Logs are read device by device: hand the operations over in that order.
  SyncOpList by_device;
  by_device.reserve(ops.size());
  for (const std::string& device : devices) {
    for (SyncOp& op : ops) {
      // The test for an empty operation comes first because slots already taken hold no stamp to
      // parse.
      if (!op.empty() && ParseOpStamp(op).device_id == device) {
        by_device.push_back(std::move(op));
        // Leaves the slot surely empty for the passes of the remaining devices; a moved-from value
        // alone would not promise that. Within a device the operations keep their order, so its
        // counters rise.
        op = SyncOp();
      }
    }
  }
  return by_device;
}

// The replay benchmarks' sizes: 10k, 100k and 1M operations.
void ReplaySizes(benchmark::internal::Benchmark* run) {
  // CPU time is taken for the whole process, including other threads, while iteration counts and
  // rates go by wall time.
  run->ArgName("ops")
      ->Arg(10000)
      ->Arg(100000)
      ->Arg(1000000)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
}

// Time per operation replayed, as "op_time": flat from size to size when the
// replay grows linearly.
void ReportOpTime(benchmark::State& state) {
  // The rate is operations times iterations over time, and inverting it gives time per operation:
  // 10,000 operations in 20 ms show as 2 microseconds.
  state.counters["op_time"] =
      benchmark::Counter(static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
}

void BM_ReplayOps(benchmark::State& state) {
  const SyncOpList workload = MakeReplayWorkload(state.range(0));
  int64_t peak = 0;
  size_t spaces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // ReplayOps is handed a list it may change, so each iteration works on its own copy, made
    // while the clock is paused.
    SyncOpList ops = CloneOps(workload);
    PositionMap positions;
    // Taken after the copy exists, so the input is not counted as part of the replay's peak. The
    // peak is set to the same value, as it may still hold a higher one from earlier work.
    const int64_t baseline = g_heap_in_use.load();
    g_heap_peak.store(baseline);
    state.ResumeTiming();
    ReplayResult result = ReplayOps(ops, positions);
    state.PauseTiming();
    // Keeps the highest peak of all iterations, as bytes above that iteration's baseline.
    peak = std::max(peak, g_heap_peak.load() - baseline);
    spaces = result.spaces.size();
    {
      // Moving both into this scope frees them while the clock is paused, so tearing down the
      // result and the input is not timed.
      ReplayResult discard = std::move(result);
      SyncOpList discard_ops = std::move(ops);
    }
    state.ResumeTiming();
  }
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["spaces"] = static_cast<double>(spaces);
  ReportOpTime(state);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_ReplayOps)->Apply(ReplaySizes);

// For scale beside BM_ReplayOps: the least any replay does, written plainly.
// One pass keeps each id's latest operation in an open-addressing table, a
// second reads the title each latest operation wrote. Its op_time shows how
// the per-operation cost of plain table lookups grows on this machine once
// the operations and the table outgrow the caches.
void BM_ReplayLatestWinsPass(benchmark::State& state) {
  const SyncOpList workload = MakeReplayWorkload(state.range(0));
  size_t entities = 0;
  size_t titles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SyncOpList ops = CloneOps(workload);
    state.ResumeTiming();
    // A slot is free while `op` is null. The id is a view into the operation's own string and `op`
    // points into the list, so `ops` must not change or go away while the table is read.
    struct Latest {
      std::string_view id;
      OpStamp stamp;
      const SyncOp* op = nullptr;
    };
    // Rounds up to a power of two so that a mask can replace the division: 10,000 operations give
    // 16,384 slots. There are never more ids than operations, so each probe finds its id or a free
    // slot.
    size_t capacity = 16;
    while (capacity < ops.size()) {
      capacity *= 2;
    }
    std::vector<Latest> table(capacity);
    entities = 0;
    for (const SyncOp& op : ops) {
      const std::string* id = op.FindString(kOpIdKey);
      if (!id) {
        continue;
      }
      OpStamp stamp = ParseOpStamp(op);
      size_t slot = std::hash<std::string_view>()(*id) & (capacity - 1);
      while (table[slot].op && table[slot].id != *id) {
        // The next slot is tried on a collision, and the mask wraps it: after slot 16,383 comes 0.
        slot = (slot + 1) & (capacity - 1);
      }
      Latest& latest = table[slot];
      if (!latest.op) {
        latest.id = *id;
        ++entities;
      }
      // The operations come device by device, so a later one in the list can have an older stamp.
      // The stamps have to be compared; the last one seen does not simply win.
      if (!latest.op || latest.stamp < stamp) {
        latest.stamp = std::move(stamp);
        latest.op = &op;
      }
    }
    titles = 0;
    for (const Latest& latest : table) {
      // Free slots are passed over, and so are ids whose latest operation carries no set, such as
      // a move or a delete, even if an earlier one wrote a title.
      const base::DictValue* set =
          latest.op ? latest.op->FindDict(kOpSetKey) : nullptr;
      if (const std::string* title = set ? set->FindString("title") : nullptr) {
        titles += title->size();
      }
    }
    benchmark::DoNotOptimize(titles);
    state.PauseTiming();
    {
      std::vector<Latest> discard = std::move(table);
      SyncOpList discard_ops = std::move(ops);
    }
    state.ResumeTiming();
  }
  state.counters["entities"] = static_cast<double>(entities);
  ReportOpTime(state);
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_ReplayLatestWinsPass)->Apply(ReplaySizes);

// Parsing the same operations from log text, for scale.
void BM_ParseOpLines(benchmark::State& state) {
  // Made once before the timing, so neither generating the workload nor joining it into text is
  // measured.
  const std::string text = JoinOpLines(MakeReplayWorkload(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseOpLines(text));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ParseOpLines)
    ->ArgName("ops")
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Reading the same log as it comes off the disk, in pieces of the given
// size (the log reader's 64 KB, and small ones that split every line): the
// cost of the streamed reader over BM_ParseOpLines.
void BM_ReadOpLogInPieces(benchmark::State& state) {
  // The same 100,000 operations as BM_ParseOpLines, so the two times can be compared directly.
  const std::string text = JoinOpLines(MakeReplayWorkload(100000));
  const size_t piece = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    OpLineReader reader;
    for (size_t at = 0; at < text.size(); at += piece) {
      // substr stops at the end of the text, so the last piece may be shorter: 30 bytes in pieces
      // of 13 go in as 13, 13 and 4.
      reader.Add(std::string_view(text).substr(at, piece));
    }
    reader.Finish();
    benchmark::DoNotOptimize(reader.TakeOps());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReadOpLogInPieces)
    ->ArgName("piece")
    ->Arg(13)
    ->Arg(64 * 1024)
    ->Unit(benchmark::kMillisecond);

// The directory must exist, as opening a stream does not create it. The first failure ends the run
// with false and leaves the files already written in place.
bool WriteWorkloads(const std::string& dir) {
  {
    const std::string path = dir + "/insert_places.txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (size_t at : RandomInsertPlaces()) {
      out << at << "\n";
    }
    // A failed open leaves the stream in a failed state that the writes do not clear, so this one
    // check covers both.
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  // The same sizes as in ReplaySizes, so that each file holds the workload of one BM_ReplayOps
  // run. Change both together.
  for (size_t count : {size_t{10000}, size_t{100000}, size_t{1000000}}) {
    const std::string path =
        dir + "/replay_" + std::to_string(count) + ".jsonl";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << JoinOpLines(MakeReplayWorkload(count));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace halvex

int main(int argc, char** argv) {
  return halvex_bench::RunOrWrite(
      argc, argv, "--write_workloads=", &halvex::WriteWorkloads);
}
