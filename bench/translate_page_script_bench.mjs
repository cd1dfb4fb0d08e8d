// Times the page translation script in headless Chromium on a page of
// 10,000 paragraphs (about 5 MB of text) and prints the figures as JSON:
// translatePage, draining every batch at a budget of 3000, the write-back
// of one batch, collecting 1,000 added items, the peak JS heap, and beside
// them one TreeWalker pass over the page's text.
//   node translate_page_script_bench.mjs SCRIPT
import {readFileSync} from 'node:fs';

import {launchChromium} from '../test/browser/chromium.mjs';

const script = readFileSync(process.argv[2], 'utf8');
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><body></body>');
  await page.evaluate(() => {
    const words = 'lorem ipsum dolor sit amet consectetur adipiscing elit ';
    for (let i = 0; i < 10000; ++i) {
      const p = document.body.appendChild(document.createElement('p'));
      p.append(words.repeat(8) + 'number ' + i + ' ');
      p.appendChild(document.createElement('b')).textContent = 'bold ' + i;
      p.append(' ' + words);
    }
  });
  const cdp = await page.createCDPSession();
  const {frameTree} = await cdp.send('Page.getFrameTree');
  const {executionContextId} = await cdp.send(
      'Page.createIsolatedWorld', {frameId: frameTree.frame.id,
                                   worldName: 'translate-bench'});
  const world = async (expression) => {
    const {result, exceptionDetails} = await cdp.send('Runtime.evaluate', {
      expression, contextId: executionContextId, returnByValue: true,
      awaitPromise: true});
    if (exceptionDetails) {
      throw new Error(exceptionDetails.exception?.description);
    }
    return result.value;
  };
  await world(script);
  const figures = await world(`(async () => {
    const chars = document.body.textContent.length;
    let t = performance.now();
    const walker = document.createTreeWalker(document.body,
                                             NodeFilter.SHOW_TEXT);
    let texts = 0;
    while (walker.nextNode()) ++texts;
    const treeWalkerMs = performance.now() - t;
    t = performance.now();
    google.translate.TranslateService({}).translatePage('fr', 'en', () => {});
    const translatePageMs = performance.now() - t;
    const batches = [];
    t = performance.now();
    for (let b; (b = __halvex.next(3000)) !== 'done' && b !== '';) {
      batches.push(JSON.parse(b));
    }
    const drainMs = performance.now() - t;
    t = performance.now();
    for (const batch of batches) {
      __halvex.deliver({b: batch.b,
                        t: batch.s.map(([id, text]) => [id, 'T ' + text])});
    }
    const writeBackUsPerBatch = (performance.now() - t) * 1000 / batches.length;
    const heap = performance.memory ? performance.memory.usedJSHeapSize : 0;
    t = performance.now();
    for (let i = 0; i < 1000; ++i) {
      document.body.appendChild(document.createElement('p')).textContent =
          'Added item ' + i;
    }
    const appendMs = performance.now() - t;
    // The script collects the additions 250 ms later.
    await new Promise((r) => setTimeout(r, 400));
    t = performance.now();
    let added = 0;
    for (let b; (b = __halvex.next(3000)) !== 'done' && b !== '';) {
      const batch = JSON.parse(b);
      added += batch.s.length;
      __halvex.deliver({b: batch.b, t: batch.s.map(([id]) => [id, null])});
    }
    const addedDrainMs = performance.now() - t;
    return {chars, texts, batches: batches.length, added, treeWalkerMs,
            translatePageMs, drainMs, writeBackUsPerBatch, appendMs,
            addedDrainMs,
            peakHeapMb: heap / 1048576};
  })()`);
  const usage = await cdp.send('Runtime.getHeapUsage');
  figures.heapUsedMb = usage.usedSize / 1048576;
  console.log(JSON.stringify(figures));
} finally {
  await browser.close();
}
