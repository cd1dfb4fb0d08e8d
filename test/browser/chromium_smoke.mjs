// Starts headless Chromium, serves a page on loopback and prints what the
// page's script computed and how the browser was started, as JSON.
import {createServer} from 'node:http';

import {launchChromium} from './chromium.mjs';

const server = createServer((request, response) => {
  response.setHeader('Content-Type', 'text/html; charset=utf-8');
  response.end('<!doctype html><p id="p">loopback</p>' +
               '<script>document.title = String(6 * 7);</script>');
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  console.log(JSON.stringify({
    title: await page.title(),
    text: await page.$eval('#p', (p) => p.textContent),
    args: browser.process().spawnargs,
  }));
} finally {
  await browser.close();
  server.close();
}
