// Runs the workloads of sync_bench with the npm packages fractional-indexing
// (generateKeyBetween) and yjs (one Y.Map per entity), and prints them next
// to sync_bench's figures from the same run, with ratios.
//
//   node --expose-gc sync_compare.mjs <npm dir> <workload dir>
//
// <workload dir> holds what `sync_bench --write_workloads` wrote
// (insert_places.txt, replay_<n>.jsonl) and sync_bench's JSON results
// (halvex.json).

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { performance } from "node:perf_hooks";

const [npmDir, workDir] = process.argv.slice(2);
if (!npmDir || !workDir) {
  console.error("usage: sync_compare.mjs <npm dir> <workload dir>");
  process.exit(2);
}

// Imports a package installed under <npm dir>/node_modules by its own entry
// point (ES module builds first), whatever folder this script runs from.
async function importPackage(name) {
  const dir = join(npmDir, "node_modules", name);
  const manifest = JSON.parse(readFileSync(join(dir, "package.json"), "utf8"));
  let entry = null;
  const root = manifest.exports && (manifest.exports["."] ?? manifest.exports);
  const pick = (e) =>
    typeof e === "string" ? e : e && (pick(e.import) ?? pick(e.default) ?? pick(e.node));
  if (root) entry = pick(root);
  entry ??= manifest.module ?? manifest.main ?? "index.js";
  return import(pathToFileURL(join(dir, entry)).href);
}

// ---- halvex figures --------------------------------------------------------

// sync_bench's results; none when the file is empty (nothing ran). Only the
// workloads whose benchmark ran (a --benchmark_filter may leave some out)
// are compared.
const halvexText = readFileSync(join(workDir, "halvex.json"), "utf8");
const halvexRuns = halvexText.trim() ? JSON.parse(halvexText).benchmarks ?? [] : [];
if (halvexRuns.length === 0) {
  console.log("sync_compare: no benchmark ran, comparison skipped");
  process.exit(0);
}
const toMs = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 };
function halvexRun(name) {
  const run = halvexRuns.find((b) => b.name === name || b.run_name === name);
  if (!run) return null;
  return { ms: run.real_time * toMs[run.time_unit], run };
}

const { generateKeyBetween } = await importPackage("fractional-indexing");
const Y = await importPackage("yjs");

const gc = globalThis.gc ?? (() => {});

// Runs fn repeatedly for at least minMs (at least once) and returns the mean
// time of one run in ms, with fn's last result.
function time(fn, minMs = 300) {
  let runs = 0;
  let result;
  const start = performance.now();
  let elapsed = 0;
  do {
    result = fn();
    runs++;
    elapsed = performance.now() - start;
  } while (elapsed < minMs);
  return { ms: elapsed / runs, result };
}

function keyStats(keys) {
  let longest = 0;
  let total = 0;
  for (const k of keys) {
    longest = Math.max(longest, k.length);
    total += k.length;
  }
  return { longest, total };
}

// ---- Position keys ---------------------------------------------------------

function appendSequence(count) {
  const keys = [];
  let last = null;
  for (let i = 0; i < count; i++) {
    last = generateKeyBetween(last, null);
    keys.push(last);
  }
  return keys;
}

function insertSequence(count) {
  const first = generateKeyBetween(null, null);
  let hi = generateKeyBetween(first, null);
  const keys = [];
  for (let i = 0; i < count; i++) {
    hi = generateKeyBetween(first, hi);
    keys.push(hi);
  }
  return keys;
}

const rows = [];
function row(workload, ours, theirs, unit, note = "") {
  rows.push({ workload, ours, theirs, unit, note });
}

const keyBetween = halvexRun("BM_KeyBetween");
if (keyBetween) {
  const places = readFileSync(join(workDir, "insert_places.txt"), "utf8")
    .trim()
    .split("\n")
    .map(Number);
  const keys = [];
  for (const at of places) {
    const lo = at === 0 ? null : keys[at - 1];
    const hi = at === keys.length ? null : keys[at];
    keys.splice(at, 0, generateKeyBetween(lo, hi));
  }
  let i = 0;
  const calls = 200000;
  const t = time(() => {
    let sink = 0;
    for (let n = 0; n < calls; n++) {
      sink += generateKeyBetween(keys[i], keys[i + 1]).length;
      i = (i + 1) % (keys.length - 1);
    }
    return sink;
  });
  row("key between neighbours (per call)", keyBetween.ms * 1e6, (t.ms / calls) * 1e6, "ns");
}

for (const [name, make, count] of [
  ["BM_KeyAppend/1000", appendSequence, 1000],
  ["BM_KeyAppend/10000", appendSequence, 10000],
  ["BM_KeyInsertIntoOneGap/1000", insertSequence, 1000],
]) {
  const ours = halvexRun(name);
  if (!ours) continue;
  const t = time(() => make(count));
  const stats = keyStats(t.result);
  const label = make === appendSequence ? `${count} appends` : `${count} inserts into one gap`;
  row(`${label}: time`, ours && ours.ms, t.ms, "ms");
  row(`${label}: longest key`, ours && ours.run.longest_key, stats.longest, "chars");
  row(`${label}: total key length`, ours && ours.run.total_key_length, stats.total, "chars");
}

// ---- Replay with yjs -------------------------------------------------------

// Applies one operation's fields to its entity's map, as one transaction.
function applyOp(doc, op) {
  doc.transact(() => {
    const map = doc.getMap(op.id);
    switch (op.op) {
      case "node":
      case "space":
      case "profile":
        for (const [k, v] of Object.entries(op.set ?? {})) map.set(k, v);
        break;
      case "place":
        map.set("space", op.space);
        map.set("parent", op.parent);
        map.set("pos", op.pos);
        break;
      case "space_pos":
        map.set("pos", op.pos);
        break;
      default:
        map.set("deleted", true);
    }
  });
}

// Making the documents slows down faster than linearly with the number of
// root types (about 1 s for 10k operations, 50 s for 100k here), so larger
// workloads are skipped unless SYNC_COMPARE_YJS_MAX_OPS allows them.
const yjsMaxOps = Number(process.env.SYNC_COMPARE_YJS_MAX_OPS ?? 100000);
const replaySizes = [10000, 100000, 1000000];
// Time per replayed operation in ns, by replay and size.
const replayPerOp = { halvex: {}, pass: {}, yjs: {} };
let lastBuildMs = null;
for (const count of replaySizes) {
  const ours = halvexRun(`BM_ReplayOps/ops:${count}/process_time/real_time`) ??
               halvexRun(`BM_ReplayOps/ops:${count}/real_time`);
  const pass =
      halvexRun(`BM_ReplayLatestWinsPass/ops:${count}/process_time/real_time`) ??
      halvexRun(`BM_ReplayLatestWinsPass/ops:${count}/real_time`);
  if (!ours && !pass) continue;
  if (ours) replayPerOp.halvex[count] = (ours.ms * 1e6) / count;
  if (pass) replayPerOp.pass[count] = (pass.ms * 1e6) / count;
  const opsPerSec = (ms) => (count / ms) * 1000;
  if (count > yjsMaxOps) {
    const note = `yjs skipped above ${yjsMaxOps} ops (SYNC_COMPARE_YJS_MAX_OPS)` +
                 (lastBuildMs ? `; making the previous workload's documents took ${(lastBuildMs / 1000).toFixed(0)} s` : "");
    row(`replay ${count} ops of 5 devices`, ours && opsPerSec(ours.ms), null, "ops/s", note);
    row(`replay ${count} ops: heap`, ours && ours.run.peak_heap_bytes / 2 ** 20, null, "MiB");
    continue;
  }
  console.error(`sync_compare: yjs on ${count} operations`);
  const text = readFileSync(join(workDir, `replay_${count}.jsonl`), "utf8");
  const ops = text.split("\n").filter(Boolean).map((l) => JSON.parse(l));
  const devices = new Map();
  for (const op of ops) {
    const device = op.c[1];
    if (!devices.has(device)) devices.set(device, []);
    devices.get(device).push(op);
  }
  // Each device makes its operations as updates of its own document.
  const updates = [];
  const states = [];
  let clientId = 1;
  const buildStart = performance.now();
  for (const deviceOps of devices.values()) {
    const doc = new Y.Doc();
    doc.clientID = clientId++;
    doc.on("update", (u) => updates.push(u));
    for (const op of deviceOps) applyOp(doc, op);
    states.push(Y.encodeStateAsUpdate(doc));
    doc.destroy();
  }
  lastBuildMs = performance.now() - buildStart;
  const ids = [...new Set(ops.map((op) => op.id))];

  // The replay: a fresh document takes every device's updates and yields
  // every entity's fields.
  const merge = (list) => {
    gc();
    const before = process.memoryUsage().heapUsed;
    const doc = new Y.Doc();
    for (const u of list) Y.applyUpdate(doc, u);
    let fields = 0;
    for (const id of ids) fields += Object.keys(doc.getMap(id).toJSON()).length;
    const heap = process.memoryUsage().heapUsed - before;
    doc.destroy();
    return { fields, heap };
  };
  const perOp = time(() => merge(updates));
  replayPerOp.yjs[count] = (perOp.ms * 1e6) / count;
  const perDevice = time(() => merge(states));
  row(`replay ${count} ops of 5 devices: yjs, one update per op`,
      ours && opsPerSec(ours.ms), opsPerSec(perOp.ms), "ops/s");
  row(`replay ${count} ops of 5 devices: yjs, one state update per device`,
      ours && opsPerSec(ours.ms), opsPerSec(perDevice.ms), "ops/s");
  row(`replay ${count} ops: heap`, ours && ours.run.peak_heap_bytes / 2 ** 20,
      perOp.result.heap / 2 ** 20, "MiB",
      "halvex: peak during replay; yjs: retained after applying the updates");
}

// ---- Table -----------------------------------------------------------------

const fmt = (v) =>
  v == null ? "n/a" : Math.abs(v) >= 100 ? Math.round(v).toLocaleString("en-US")
                                          : v.toPrecision(3);
if (rows.length > 0) {
  console.log("\nhalvex sync engine vs npm packages (same machine, same run)");
  console.log("ratio = npm / halvex (for ops/s: halvex / npm), above 1 means halvex is ahead\n");
  const width = Math.max(...rows.map((r) => r.workload.length));
  console.log(
    `${"workload".padEnd(width)}  ${"halvex".padStart(14)}  ${"npm".padStart(14)}  unit    ratio`);
  for (const r of rows) {
    let ratio = "n/a";
    if (r.ours != null && r.theirs) {
      ratio = (r.unit === "ops/s" ? r.ours / r.theirs : r.theirs / r.ours).toFixed(2);
    }
    console.log(
      `${r.workload.padEnd(width)}  ${fmt(r.ours).padStart(14)}  ${fmt(r.theirs).padStart(14)}  ${r.unit.padEnd(6)}  ${ratio}` +
        (r.note ? `  (${r.note})` : ""));
  }
}

// How the time per operation grows with the replay's size: flat when the
// cost grows linearly.
if (Object.keys(replayPerOp.halvex).length + Object.keys(replayPerOp.pass).length > 0) {
  console.log("\nreplay time per operation by size (ns, same run); growth = largest size measured / 10000");
  const replayRows = [
    ["halvex", replayPerOp.halvex],
    ["plain latest-wins pass (BM_ReplayLatestWinsPass)", replayPerOp.pass],
    ["yjs, one update per op", replayPerOp.yjs],
  ];
  const labelWidth = Math.max(...replayRows.map(([label]) => label.length));
  console.log(`${"replay".padEnd(labelWidth)}  ${replaySizes.map((n) => String(n).padStart(9)).join("  ")}     growth`);
  for (const [label, perOp] of replayRows) {
    const cells = replaySizes.map((n) => fmt(perOp[n] ?? null).padStart(9));
    const measured = replaySizes.filter((n) => perOp[n] != null);
    const last = measured[measured.length - 1];
    const growth = perOp[10000] && last && last !== 10000
        ? `${(perOp[last] / perOp[10000]).toFixed(2)}x to ${last}` : "n/a";
    console.log(`${label.padEnd(labelWidth)}  ${cells.join("  ")}     ${growth}`);
  }
}
