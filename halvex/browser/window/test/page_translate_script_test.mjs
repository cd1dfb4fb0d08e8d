// Runs the page translation script in headless Chromium, in an isolated world
// of loopback pages as the browser does, and checks for each case what the
// calls of window.__halvex answer and what they do to the page.
//   node page_translate_script_test.mjs SCRIPT
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';

import {launchChromium} from '../../../../test/browser/chromium.mjs';

const script = readFileSync(process.argv[2], 'utf8');
const kMarker = '[\u8bd1]';

let pageHtml = '';
const server = createServer((request, response) => {
  response.setHeader('Content-Type', 'text/html; charset=utf-8');
  response.end(pageHtml);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// The page `html` with the script in an isolated world; `world(fn, ...args)`
// runs `fn` there, `main(fn, ...args)` in the page's own world.
async function open(browser, html) {
  pageHtml = `<!doctype html><html><head><meta charset="utf-8"></head>` +
      `<body>${html}</body></html>`;
  const page = await browser.newPage();
  await page.setViewport({width: 800, height: 600});
  await page.goto(`${origin}/`);
  const cdp = await page.createCDPSession();
  const {frameTree} = await cdp.send('Page.getFrameTree');
  const {executionContextId} = await cdp.send(
      'Page.createIsolatedWorld',
      {frameId: frameTree.frame.id, worldName: 'halvex-translate'});
  const evaluate = async (expression) => {
    const {result, exceptionDetails} = await cdp.send('Runtime.evaluate', {
      expression,
      contextId: executionContextId,
      returnByValue: true,
      awaitPromise: true,
    });
    if (exceptionDetails) {
      throw new Error(exceptionDetails.exception?.description ??
                      exceptionDetails.text);
    }
    return result.value;
  };
  await evaluate(script);
  // The driver's side: progress reports are kept in the world.
  await evaluate(`window.progress = [];
      window.service = google.translate.TranslateService({});
      window.translate = () => service.translatePage('en', 'zh-CN',
          (p, f, e) => progress.push([p, f, e]));`);
  const call = (fn, ...args) =>
      evaluate(`(${fn})(...${JSON.stringify(args)})`);
  return {
    page,
    world: call,
    main: (fn, ...args) => page.evaluate(fn, ...args),
    next: (max = 3000) => evaluate(`__halvex.next(${max})`),
    deliver: (delivery) =>
        evaluate(`__halvex.deliver(${JSON.stringify(delivery)})`),
    progress: () => evaluate('progress'),
    translate: () => evaluate('translate()'),
  };
}

// Answers a batch text with `fn` (the echo marker by default).
function answer(batch, fn = (text) => kMarker + text) {
  return {b: batch.b, t: batch.s.map(([id, text]) => [id, fn(text, id)])};
}

async function translateAll(p, fn) {
  await p.translate();
  for (;;) {
    const batch = await p.next();
    if (batch === 'done' || batch === '') {
      return;
    }
    assert.equal(await p.deliver(answer(JSON.parse(batch), fn)), true);
  }
}

const html = (p, selector) =>
    p.main((s) => document.querySelector(s).innerHTML, selector);
const settle = (p) => p.world(() => new Promise((r) => setTimeout(r, 400)));

const cases = {
  async nothingToTranslate(p) {
    await p.translate();
    assert.deepEqual(await p.progress(), [[100, true, 0]]);
    assert.equal(await p.next(), 'done');
  },
  async whatIsWorthTranslating(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s.map(([, text]) => text), ['ab', 'Some words']);
  },
  async inlineMarkupTravelsAsPlaceholders(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s, [[0, 'Hello <x1>bold</x1> world']]);
    const bold = await p.main(() => {
      window.bold = document.querySelector('b');
      return true;
    });
    assert.ok(bold);
    await p.deliver({b: batch.b, t: [[0, 'Bonjour <x1>gras</x1> monde']]});
    assert.equal(await html(p, '#p'), 'Bonjour <b>gras</b> monde');
    assert.equal(await p.main(() => document.querySelector('b') === bold),
                 true, 'the same bold element is kept');
  },
  async lostAndUnknownTagsNeverReachThePage(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    await p.deliver({b: batch.b,
                     t: [[0, 'Un <x1>gras <x7>inconnu</x7> fin</x2> reste']]});
    // <x7> opens inside <x1> and so closes it there; </x2> is stray.
    assert.equal(await html(p, '#p'), 'Un <b>gras </b>inconnu fin reste');
    assert.equal(await p.deliver({b: batch.b, t: [[0, 'x']]}), false,
                 'the batch is no longer in flight');
    assert.equal(await p.next(), 'done');
  },
  async anglesTravelEscaped(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s.map(([, t]) => t), [
      'a \u2039 b and \u2039x1\u203a <x1>c\u2039d</x1>',
      'old \u2039 and \u203a marks',
    ]);
    await p.deliver(answer(batch, (t) => t));
    assert.equal(await p.main(() => document.querySelector('#p').textContent),
                 'a < b and <x1> c<d');
    assert.equal(await p.main(() => document.querySelector('#q').textContent),
                 'old < and > marks');
    assert.equal(await p.main(() => document.querySelectorAll('x1').length),
                 0);
  },
  async aLongSegmentTravelsAlone(p) {
    await p.translate();
    const first = JSON.parse(await p.next(10));
    assert.deepEqual(first.s.map(([id]) => id), [0]);
    const second = JSON.parse(await p.next(10));
    assert.deepEqual(second.s.map(([id]) => id), [1, 2]);
    assert.equal(second.b, first.b + 1);
    assert.equal(await p.next(10), '', 'batches in flight, nothing pending');
    await p.deliver(answer(first));
    assert.equal(await p.next(10), '');
    await p.deliver(answer(second));
    assert.equal(await p.next(10), 'done');
    assert.deepEqual(await p.progress(),
                     [[0, false, 0], [33, false, 0], [100, true, 0]]);
  },
  async abortReportsAnErrorOnlyWhileTranslating(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.equal(await p.world(() => __halvex.abort(0)), true);
    assert.deepEqual((await p.progress()).pop(), [0, true, 1]);
    assert.equal(await p.deliver(answer(batch)), false);
    assert.equal(await p.next(), '');
    await translateAll(p);
    assert.equal(await p.world(() => __halvex.abort(3)), false);
    assert.match(await html(p, '#p'), /^\[\u8bd1\]/);
  },
  async laterContentIsTranslatedWithoutProgress(p) {
    await translateAll(p);
    const reports = (await p.progress()).length;
    await p.main(() => {
      const item = document.createElement('p');
      item.id = 'feed';
      item.textContent = 'A later item';
      document.body.appendChild(item);
      // Filled after it was added, in the same task.
      const late = document.body.appendChild(document.createElement('li'));
      late.id = 'late';
      late.textContent = 'Filled later';
      document.querySelector('#p').textContent = 'Rewritten by the page';
      document.querySelector('#run').firstChild.data = 'Changed run text';
    });
    await settle(p);
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s.map(([, t]) => t).sort(),
                     ['A later item', 'Changed run text', 'Filled later',
                      'Rewritten by the page']);
    await p.deliver(answer(batch));
    assert.equal((await p.progress()).length, reports);
    assert.equal(await p.next(), 'done');
    await p.world(() => service.restore());
    assert.equal(await html(p, '#feed'), 'A later item');
    assert.equal(await html(p, '#late'), 'Filled later');
    assert.equal(await html(p, '#p'), 'Rewritten by the page');
    assert.equal(await p.main(() => document.querySelector('#run').firstChild.data),
                 'Changed run text');
    assert.equal(await html(p, '#keep'), 'Kept paragraph');
  },
  async theScriptsOwnWritesAreNotObserved(p) {
    await translateAll(p);
    await settle(p);
    assert.equal(await p.next(), 'done');
    assert.equal(JSON.parse(await p.world(() => __halvex.status())).total, 1);
  },
  async translatingAgainStartsFromThePagesText(p) {
    await translateAll(p);
    const lastBatch = await p.world(() => 0);
    assert.match(await html(p, '#p'), /^\[\u8bd1\]Own text$/);
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s.map(([, t]) => t), ['Own text']);
    assert.equal(batch.b, 2, 'batch ids keep growing');
    assert.equal(lastBatch, 0);
  },
  async controlsAndSkippedElementsStayInPlace(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s.map(([, t]) => t),
                     ['Type <x1>x()</x1> here or <x2>Ctrl</x2> then ' +
                      '<x3>out</x3>  and  done']);
    const before = await p.main(() => {
      window.kept = [...document.querySelectorAll('#p input, #p select, ' +
                                                  '#p .notranslate, #p svg')];
      return window.kept.length;
    });
    assert.equal(before, 4);
    await p.deliver({b: batch.b, t: [[0, 'Tapez <x1>x()</x1> ici fini']]});
    assert.equal(await p.main(() => window.kept.every(
        (el) => el.parentNode === document.querySelector('#p'))), true);
    assert.equal(await p.main(() => document.querySelector('.notranslate')
                                        .textContent), 'Brand');
    assert.equal(await p.main(() => document.querySelector('#p').textContent
                                        .startsWith('Tapez x() ici fini')), true);
  },
  async viewportFirstThenByPosition(p) {
    await p.main(() => window.scrollTo(0, 1400));
    await p.translate();
    const order = JSON.parse(await p.next()).s.map(([, t]) => t);
    // Near the view: from one screen (600) above to one and a half below.
    assert.deepEqual(order, ['Near the view', 'Far above', 'Far below']);
    // With no window height the script takes 800: the paragraph about 700
    // above is near the view then.
    await p.world(() => {
      window.innerHeight = 0;
    });
    await p.translate();
    const order800 = JSON.parse(await p.next()).s.map(([, t]) => t);
    assert.deepEqual(order800, ['Far above', 'Near the view', 'Far below']);
  },
  async hostileTextAndAnswersStayText(p) {
    await p.main(() => {
      window.mainCalls = 0;
      window.__halvex = {next: () => ++mainCalls, deliver: () => ++mainCalls};
    });
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s.map(([, t]) => t), [
      'text \u2039script\u203aalert(1)\u2039/script\u203a and \u2039x1\u203a',
    ]);
    const lone = 'bad \ud800 half \u2028 line';
    await p.deliver({b: batch.b,
                     t: [[0, `<img src=x onerror="mainCalls=99"> ${lone}`]]});
    assert.equal(await p.main(() => document.querySelectorAll('#p *').length),
                 0);
    assert.equal(await p.main(() => document.querySelector('#p').textContent),
                 `<img src=x onerror="mainCalls=99"> ${lone}`);
    assert.equal(await p.main(() => window.mainCalls), 0);
  },
  async badDeliveriesChangeNothing(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    const deep = '['.repeat(201) + ']'.repeat(201);
    for (const bad of ['{"b":', '[]', 'null', `{"b":${batch.b + 0.5},"t":[]}`,
                       `{"b":"${batch.b}","t":[]}`, '{"b":999,"t":[]}']) {
      assert.equal(await p.world((d) => __halvex.deliver(d), bad), false, bad);
    }
    assert.equal(await p.world((d) => __halvex.deliver(d),
                                `{"b":${batch.b},"t":${deep}}`), true);
    assert.equal(await html(p, '#p'), 'Some text');
    assert.equal(await p.next(), 'done');
  },
  async skipIsCaseInsensitiveButCodeKbdSampTravel(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s.map(([, t]) => t), [
      'Run <x1>ls</x1> or <x2>Enter</x2> to see <x3>out</x3> now',
    ]);
  },
  async failLeavesSegmentsAsTheyAre(p) {
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.equal(await p.world((b) => __halvex.fail(b), batch.b), true);
    assert.equal(await p.world((b) => __halvex.fail(b), batch.b), false);
    assert.equal(await html(p, '#p'), 'Some text');
    assert.deepEqual((await p.progress()).pop(), [100, true, 0]);
  },
  // Deeper than the script engine lets a recursive walk go. Chromium itself
  // needs minutes for a tree 100,000 deep (it works out each element's
  // editability through its ancestors), so the test stops at 20,000, inside
  // a hidden box whose elements are never laid out.
  async aPageNestedDeepDoesNotExhaustTheStack(p) {
    await p.main(() => {
      let el = document.body.appendChild(document.createElement('div'));
      el.style.display = 'none';
      for (let i = 0; i < 20000; ++i) {
        const div = document.createElement('div');
        el.appendChild(div);
        el = div;
      }
      el.appendChild(document.createElement('p')).textContent = 'Deep text';
    });
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.deepEqual(batch.s.map(([, t]) => t), ['Deep text']);
    await p.deliver(answer(batch));
    await p.world(() => service.restore());
  },
  async hugeParagraphsAndManyAddedNodes(p) {
    await p.main(() => {
      document.querySelector('#p').textContent = 'word '.repeat(2000000);
    });
    await p.translate();
    const batch = JSON.parse(await p.next());
    assert.equal(batch.s.length, 1);
    assert.equal(batch.s[0][1].length, 10000000);
    await p.deliver(answer(batch, () => 'short'));
    assert.equal(await html(p, '#p'), 'short');
    await p.main(() => {
      const box = document.createElement('div');
      for (let i = 0; i < 100000; ++i) {
        box.appendChild(document.createElement('p')).textContent = `Item ${i}`;
      }
      document.body.appendChild(box);
    });
    await settle(p);
    // Drained inside the page: a round trip per batch would time the
    // test's channel, not the script.
    const count = await p.world(() => {
      let n = 0;
      for (let batch; (batch = __halvex.next(3000)) !== 'done';) {
        const parsed = JSON.parse(batch);
        n += parsed.s.length;
        __halvex.deliver({b: parsed.b,
                          t: parsed.s.map(([id, text]) => [id, 'T ' + text])});
      }
      return n;
    });
    assert.equal(count, 100000);
    assert.equal(await p.main(() => document.querySelector('div p:last-child')
                                        .textContent), 'T Item 99999');
  },
  async aPageRewritingEvery10msKeepsBeingCollected(p) {
    await translateAll(p);
    await p.main(() => {
      let n = 0;
      window.rewriter = setInterval(() => {
        document.querySelector('#p').textContent = `Rewrite number ${++n}`;
      }, 10);
    });
    await settle(p);
    const batch = JSON.parse(await p.next());
    assert.equal(batch.s.length, 1);
    assert.match(batch.s[0][1], /^Rewrite number \d+$/);
    await p.main(() => clearInterval(window.rewriter));
  },
};

const pages = {
  nothingToTranslate: '<p>123 ,.!</p><p> a </p><script>var x = "Hidden";</script>',
  whatIsWorthTranslating: '<p>42 %</p><p> b </p><p>ab</p><div>Some words</div>',
  inlineMarkupTravelsAsPlaceholders: '<p id="p">Hello <b>bold</b> world</p>',
  lostAndUnknownTagsNeverReachThePage: '<p id="p">A <b>bold</b> end</p>',
  anglesTravelEscaped:
      '<p id="p">a &lt; b and &lt;x1&gt; <i>c&lt;d</i></p>' +
      '<p id="q">old \u2039 and \u203a marks</p>',
  aLongSegmentTravelsAlone:
      '<p>A rather long paragraph</p><p>Short</p><p>Tiny</p>',
  abortReportsAnErrorOnlyWhileTranslating: '<p id="p">Some text</p>',
  laterContentIsTranslatedWithoutProgress:
      '<p id="p">Old paragraph</p><div id="run">Run text<p id="keep">' +
      'Kept paragraph</p></div>',
  theScriptsOwnWritesAreNotObserved: '<p id="p">Some <b>bold</b> text</p>',
  translatingAgainStartsFromThePagesText: '<p id="p">Own text</p>',
  controlsAndSkippedElementsStayInPlace:
      '<p id="p">Type <code>x()</code> here or <kbd>Ctrl</kbd> then ' +
      '<samp>out</samp> <input value="v"><select><option>Opt</option>' +
      '</select> and <span class="notranslate">Brand</span><svg></svg> ' +
      'done</p>',
  viewportFirstThenByPosition:
      '<div style="height:3000px;position:relative">' +
      '<p style="position:absolute;top:700px">Far above</p>' +
      '<p style="position:absolute;top:1500px">Near the view</p>' +
      '<p style="position:absolute;top:2900px">Far below</p></div>',
  hostileTextAndAnswersStayText:
      '<p id="p">text &lt;script&gt;alert(1)&lt;/script&gt; and &lt;x1&gt;</p>',
  badDeliveriesChangeNothing: '<p id="p">Some text</p>',
  skipIsCaseInsensitiveButCodeKbdSampTravel:
      '<p>Run <CODE>ls</CODE> or <kbd>Enter</kbd> to see <samp>out</samp> ' +
      '<TEXTAREA>area</TEXTAREA><svg><text>svg</text></svg><math><mi>x</mi>' +
      '</math>now</p>',
  failLeavesSegmentsAsTheyAre: '<p id="p">Some text</p>',
  aPageNestedDeepDoesNotExhaustTheStack: '',
  hugeParagraphsAndManyAddedNodes: '<p id="p">x</p>',
  aPageRewritingEvery10msKeepsBeingCollected: '<p id="p">Start text</p>',
};

const only = process.argv[3];
const browser = await launchChromium();
let failed = 0;
try {
  for (const [name, test] of Object.entries(cases)) {
    if (only && name !== only) {
      continue;
    }
    const started = performance.now();
    const p = await open(browser, pages[name] ?? '');
    try {
      await test(p);
      console.log(`ok ${name} (${Math.round(performance.now() - started)} ms)`);
    } catch (error) {
      ++failed;
      console.log(`FAILED ${name}: ${error.stack}`);
    } finally {
      await p.page.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
