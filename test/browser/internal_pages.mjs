// Loads Halvex's internal pages in headless Chromium from the files their
// data sources serve, over a test pipe that answers each request with the
// reply the C++ handler produced, and reports what each page shows and
// sends (internal_pages_browser_unittest.cc):
//   node internal_pages.mjs <cases.json> <result.json> [<png folder>]
// cases.json: {pages: [{host, name, query, bindings (the page's bindings
//   script, which gets the test pipe's broker), files: {path: {mime, base64}},
//   shared: {path: {mime, base64}}, replies: {interface: {ordinal: hex}},
//   clicks: [selector], icons: {page address: {mime, base64}}}]}. A page's
// site icons (//favicon2/?pageUrl=…, which is chrome://favicon2 in the
// browser) are answered from `icons`, a 404 for a page not listed. A
// request for any other origin is refused, so
// nothing leaves the machine. Each page is written as page-<host>.png when
// a PNG folder is given. Exits 1 when a page does not finish loading.
import fs from 'node:fs';
import path from 'node:path';

import {launchChromium} from './chromium.mjs';

const [casesPath, resultPath, pngDir] = process.argv.slice(2);
const cases = JSON.parse(fs.readFileSync(casesPath, 'utf8'));

// Runs in the page before its scripts: the frame's interface broker. Every
// message the page sends is kept; a request is answered with the recorded
// reply of its method, under the request's id.
function installTestPipe(replies) {
  window.__halvexSent = [];
  const hex = (bytes) =>
      Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  const fromHex = (text) => Uint8Array.from(
      text.match(/../g) || [], (pair) => parseInt(pair, 16));
  function serve(name, handle) {
    handle.setReader((bytes, handles) => {
      const view =
          new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      const ordinal = view.getUint32(8, true);
      const flags = view.getUint32(12, true);
      const requestId = view.getBigUint64(16, true);
      window.__halvexSent.push({
        interface: name,
        ordinal,
        hex: hex(bytes),
        handles: handles.length,
      });
      // A factory's CreatePageHandler carries the handler's pipe last,
      // after the page's own pipe when the page takes pushes.
      if (name.endsWith('.PageHandlerFactory') && ordinal === 0 &&
          handles.length > 0) {
        serve(name.replace(/Factory$/, ''), handles[handles.length - 1]);
      }
      const reply = (replies[name] || {})[ordinal];
      if ((flags & 1) && reply) {
        const out = fromHex(reply);
        new DataView(out.buffer).setBigUint64(16, requestId, true);
        handle.send(out, []);
      }
    }, () => {});
  }
  window.__halvexTestBroker = {bindInterface: serve};
}

// The page's HTML with the test broker installed in its bindings before
// the page's own script runs (module scripts run in document order).
function withTestBroker(file, bindings) {
  if (!bindings) {
    return file;
  }
  const html = Buffer.from(file.base64, 'base64').toString('utf8');
  const install = '<script type="module">import {mojo} from ' +
      `'./${bindings}'; mojo.setInterfaceBroker(window.__halvexTestBroker);` +
      '</script>\n';
  const page = '<script type="module" src="index.js"></script>';
  if (!html.includes(page)) {
    throw new Error('the page has no index.js module script');
  }
  return {
    mime: file.mime,
    base64: Buffer.from(html.replace(page, install + page)).toString('base64'),
  };
}

// `headers`: the shared resources are fetched from the pages' origins.
function answer(request, file, headers = {}) {
  if (!file) {
    request.respond({status: 404, contentType: 'text/plain', body: ''});
    return;
  }
  request.respond({
    status: 200,
    contentType: file.mime,
    headers,
    body: Buffer.from(file.base64, 'base64'),
  });
}

const browser = await launchChromium();
const results = [];
let failed = false;
try {
  for (const c of cases.pages) {
    const page = await browser.newPage();
    await page.setViewport({width: 900, height: 700});
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (message) => {
      if (message.type() === 'error') {
        errors.push(message.text());
      }
    });
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const url = new URL(request.url());
      if (url.protocol === 'http:' && url.host === c.host) {
        const file = url.pathname === '/' ?
            withTestBroker(c.files[''], c.bindings) :
            c.files[url.pathname.slice(1)] ?? c.files[''];
        answer(request, file);
      } else if (url.protocol === 'http:' && url.host === 'favicon2') {
        answer(request, (c.icons || {})[url.searchParams.get('pageUrl')],
               {'Access-Control-Allow-Origin': '*'});
      } else if (url.protocol === 'http:' && url.host === 'resources') {
        answer(request, c.shared[url.pathname.slice(1)],
               {'Access-Control-Allow-Origin': '*'});
      } else {
        request.abort();
      }
    });
    await page.evaluateOnNewDocument(installTestPipe, c.replies);
    const result = {host: c.host, name: c.name || c.host, errors};
    try {
      await page.goto(`http://${c.host}/${c.query || ''}`);
      await page.waitForSelector('body[data-ready="1"]', {timeout: 15000});
      for (const selector of c.clicks || []) {
        await page.click(selector);
      }
      // Messages are delivered as tasks; let the last ones go out, and the
      // images finish loading.
      await page.evaluate(() => new Promise((r) => setTimeout(r, 50)));
      await page.evaluate(() => Promise.all(Array.from(
          document.images,
          (img) => img.complete ? null : new Promise((r) => {
            img.addEventListener('load', r);
            img.addEventListener('error', r);
          }))));
      Object.assign(result, await page.evaluate(() => ({
        text: document.body.innerText,
        lang: document.documentElement.lang,
        sent: window.__halvexSent,
        injected: window.__injected === 1,
        scripts: document.scripts.length,
        images: Array.from(document.images, (img) => ({
          src: img.getAttribute('src'),
          width: img.naturalWidth,
        })),
        counts: Object.fromEntries(
            ['.credit', '.blocked', '.internal-only', 'li', '.row a',
             'a.homepage', '.row', '.empty']
                .map((s) => [s, document.querySelectorAll(s).length])),
      })));
      if (pngDir) {
        await page.screenshot(
            {path: path.join(pngDir, `page-${c.name || c.host}.png`)});
      }
    } catch (e) {
      failed = true;
      result.failure = String(e.stack || e);
    }
    results.push(result);
    await page.close();
  }
} finally {
  await browser.close();
}
fs.writeFileSync(resultPath, JSON.stringify({pages: results}));
if (failed) {
  console.error(JSON.stringify(results.filter((r) => r.failure)));
  process.exit(1);
}
