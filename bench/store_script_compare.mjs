// Times the store page script in jsdom on a store-like page of 5,000
// elements: the first apply pass, then one mutation batch (a re-rendered
// row of items) and the apply pass it triggers.
//   node store_script_compare.mjs NPM_DIR SCRIPT
import {createRequire} from 'node:module';
import {readFileSync} from 'node:fs';

const [npmDir, scriptPath] = process.argv.slice(2);
const require = createRequire(`${npmDir}/package.json`);
const {JSDOM} = require('jsdom');
const script = readFileSync(scriptPath, 'utf8');

// 500 item cards of 10 elements each.
function storePage() {
  const cards = [];
  for (let i = 0; i < 500; ++i) {
    cards.push(`<div class="card"><section><h2>Item ${i}</h2>` +
               `<img src="i${i}.png"><p>Rated 4.${i % 10}</p>` +
               `<span>Users ${i}</span><aside>Free</aside>` +
               `<button><span>${i % 2 ? 'Add to Chrome' : 'Share'}</span>` +
               `</button></section></div>`);
  }
  return `<!doctype html><body><main>${cards.join('')}</main></body>`;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const rounds = 20;
let first = 0;
let batch = 0;
for (let round = 0; round < rounds; ++round) {
  const dom = new JSDOM(storePage(), {runScripts: 'outside-only'});
  const doc = dom.window.document;
  let start = process.hrtime.bigint();
  dom.window.eval(script);
  first += Number(process.hrtime.bigint() - start);

  const main = doc.querySelector('main');
  start = process.hrtime.bigint();
  for (let i = 0; i < 10; ++i) {
    const card = main.children[i].cloneNode(true);
    card.querySelector('button span').textContent = 'Add to Chrome';
    main.replaceChild(card, main.children[i]);
  }
  await flush();
  batch += Number(process.hrtime.bigint() - start);
  dom.window.__halvexStore.disconnect();
  dom.window.close();
}
const ms = (ns) => (ns / rounds / 1e6).toFixed(2);
console.log(`store script, 5,000 elements: first apply ${ms(first)} ms, ` +
            `per mutation batch ${ms(batch)} ms (jsdom, no layout)`);
