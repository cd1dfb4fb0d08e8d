// Ranks the command bar benchmark corpus with other fuzzy matchers and
// prints their speed beside command_bar_match_bench's.
//
//   node command_bar_match_compare.mjs --corpus FILE --cpp FILE --npm DIR
//
// FILE of --corpus: written by command_bar_match_bench --corpus_out.
// FILE of --cpp: that benchmark's --benchmark_format=json output.
// DIR of --npm: a folder with fuzzysort, fzf, @leeoniya/ufuzzy and
// pinyin-match installed (the driver puts it under the build directory).

import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';

function argument(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    console.error(`missing ${name}`);
    process.exit(2);
  }
  return process.argv[i + 1];
}

// The benchmark's results; none when its file is empty (nothing ran).
function results(path) {
  const text = readFileSync(path, 'utf8');
  return text.trim() ? JSON.parse(text).benchmarks ?? [] : [];
}

const cppRuns = results(argument('--cpp'));
if (cppRuns.length === 0) {
  console.log('command_bar_match_compare: no benchmark ran, comparison skipped');
  process.exit(0);
}
const corpus = JSON.parse(readFileSync(argument('--corpus'), 'utf8'));
const npmDir = argument('--npm');
// Only the cases that ran (a --benchmark_filter may leave some out) are
// compared.
const ran = new Set(cppRuns.map(b => b.name));

// Imports an installed package by its ES module entry when it has one (some
// of them mark their UMD build as a module, which then exports nothing).
async function load(name) {
  const dir = join(npmDir, 'node_modules', name);
  const info = JSON.parse(readFileSync(join(dir, 'package.json'), 'utf8'));
  const entry = info.exports?.['.']?.import ?? info.module ?? info.main;
  const module = await import(pathToFileURL(join(dir, entry)).href);
  return module.default ?? module;
}

const fuzzysort = await load('fuzzysort');
const {Fzf} = await load('fzf');
const UFuzzy = await load('@leeoniya/ufuzzy');
const PinyinMatch = await load('pinyin-match');

// Calls per second of fn, measured for at least `seconds` after a warm-up.
function rate(fn, seconds = 0.3) {
  fn();
  let calls = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0;
  do {
    fn();
    ++calls;
    elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  } while (elapsed < seconds);
  return calls / elapsed;
}

const cppRates = new Map();
for (const b of cppRuns) {
  if (b.items_per_second) cppRates.set(b.name, b.items_per_second);
}

function format(n) {
  if (n >= 1e6) return (n / 1e6).toFixed(2) + 'M';
  if (n >= 1e3) return (n / 1e3).toFixed(1) + 'k';
  return n.toFixed(1);
}

function ratio(ours, theirs) {
  return ours && theirs ? (ours / theirs).toFixed(2) + 'x' : '-';
}

const limit = corpus.row_limit;
const rows = [];

// Ranking per keystroke: one call ranks every candidate of the corpus.
const uf = new UFuzzy({
  unicode: true,
  interSplit: "[^\\p{L}\\d']+",
  intraSplit: '\\p{Ll}\\p{Lu}',
  intraBound: '\\p{L}\\d|\\d\\p{L}|\\p{Ll}\\p{Lu}',
  intraChars: "[\\p{L}\\d']",
  intraContr: "'\\p{L}{1,2}\\b",
});
for (const size of corpus.sizes) {
  const candidates = corpus.candidates.slice(0, size);
  const haystack = candidates.map(c => c.title + ' ' + c.url);
  const fzf = new Fzf(candidates, {
    selector: c => c.title + ' ' + c.url,
    limit,
  });
  for (const query of corpus.queries) {
    const tokens = query.text.split(/\s+/).filter(Boolean).length;
    const name = `Rank/${query.kind}/${tokens}/${size}`;
    if (!ran.has(name)) continue;
    const ours = cppRates.get(name);
    const theirs = {
      fuzzysort: size * rate(() => fuzzysort.go(query.text, candidates, {
        keys: ['title', 'url'],
        limit,
      })),
      fzf: size * rate(() => fzf.find(query.text)),
      ufuzzy: size * rate(() => uf.search(haystack, query.text)),
    };
    rows.push([
      `${name} "${query.text}"`, format(ours ?? 0),
      `${format(theirs.fuzzysort)} (${ratio(ours, theirs.fuzzysort)})`,
      `${format(theirs.fzf)} (${ratio(ours, theirs.fzf)})`,
      `${format(theirs.ufuzzy)} (${ratio(ours, theirs.ufuzzy)})`,
    ]);
  }
}

function print(header, table) {
  if (table.length === 0) return;
  const widths = header.map(
      (h, i) => Math.max(h.length, ...table.map(r => r[i].length)));
  const line = r => r.map((c, i) => c.padEnd(widths[i])).join('  ');
  console.log(line(header));
  for (const r of table) console.log(line(r));
  console.log();
}

if (rows.length > 0) {
  console.log(
      'Candidates per second (ours / theirs in brackets; above 1 is faster)\n');
}
print(['case', 'halvex', 'fuzzysort', 'fzf', 'ufuzzy'], rows);

// Pinyin: every title of the corpus against one typed token.
const pinyinRows = [];
for (const size of corpus.sizes) {
  const titles = corpus.candidates.slice(0, size).map(c => c.title);
  for (const query of corpus.pinyin_queries) {
    const name = `PinyinTitles/${query}/${size}`;
    if (!ran.has(name)) continue;
    const ours = cppRates.get(name);
    let matched = 0;
    const theirs = size * rate(() => {
      matched = 0;
      for (const t of titles) {
        if (PinyinMatch.match(t, query)) ++matched;
      }
    });
    const cppMatched =
        cppRuns.find(b => b.name === name)?.matched ?? NaN;
    pinyinRows.push([
      name, format(ours ?? 0), `${format(theirs)} (${ratio(ours, theirs)})`,
      `${cppMatched} / ${matched}`,
    ]);
  }
}
if (ran.has('PinyinWorstCase/MatchPinyin')) {
  const worstTitle = '哪'.repeat(25);
  const worstToken = 'n'.repeat(24) + 'x';
  const worstOurs = cppRates.get('PinyinWorstCase/MatchPinyin');
  const worstTheirs = rate(() => PinyinMatch.match(worstTitle, worstToken));
  pinyinRows.push([
    'PinyinWorstCase (calls)', format(worstOurs ?? 0),
    `${format(worstTheirs)} (${ratio(worstOurs, worstTheirs)})`, '-',
  ]);
}
print(['case', 'halvex', 'pinyin-match', 'matched (ours / theirs)'],
      pinyinRows);
