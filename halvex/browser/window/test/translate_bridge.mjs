// Lets a browser-side test run the scripts of translate world 2 in a real
// page: serves PAGE_HTML on loopback, opens it in headless Chromium and
// answers one JSON request per line on standard input with one JSON line on
// standard output:
//   {"world": "isolated", "script": S}  S in the page's isolated world
//   {"world": "main", "script": S}      S in the page's own world
//   {"world": "shot", "script": PATH}   a PNG screenshot of the page
//   {"world": "wait", "script": MS}     resolves after MS milliseconds
// The answer is {"value": V}, V the script's result (null when it has none)
// or {"error": TEXT}. The first line out is {"ready": true}.
//   node translate_bridge.mjs PAGE_HTML_FILE
import {readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {createInterface} from 'node:readline';

import {launchChromium} from '../../../../test/browser/chromium.mjs';

const html = readFileSync(process.argv[2], 'utf8');
const server = createServer((request, response) => {
  response.setHeader('Content-Type', 'text/html; charset=utf-8');
  response.end(html);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await launchChromium();
const page = await browser.newPage();
await page.setViewport({width: 640, height: 400});
await page.goto(`http://127.0.0.1:${server.address().port}/`);
const cdp = await page.createCDPSession();
const {frameTree} = await cdp.send('Page.getFrameTree');
const {executionContextId} = await cdp.send(
    'Page.createIsolatedWorld',
    {frameId: frameTree.frame.id, worldName: 'translate-world-2'});

async function answer(request) {
  switch (request.world) {
    case 'isolated': {
      const {result, exceptionDetails} = await cdp.send('Runtime.evaluate', {
        expression: request.script,
        contextId: executionContextId,
        returnByValue: true,
      });
      if (exceptionDetails) {
        return {error: exceptionDetails.exception?.description ??
                       exceptionDetails.text};
      }
      return {value: result.value ?? null};
    }
    case 'main':
      return {value: (await page.evaluate(request.script)) ?? null};
    case 'shot':
      await page.screenshot({path: request.script});
      return {value: null};
    case 'wait':
      await new Promise((resolve) => setTimeout(resolve, Number(request.script)));
      return {value: null};
    default:
      return {error: `unknown world ${request.world}`};
  }
}

console.log(JSON.stringify({ready: true}));
const lines = createInterface({input: process.stdin});
for await (const line of lines) {
  let reply;
  try {
    reply = await answer(JSON.parse(line));
  } catch (error) {
    reply = {error: String(error)};
  }
  console.log(JSON.stringify(reply));
}
await browser.close();
server.close();
