// Runs the store page script on store-like fixture pages in jsdom and checks
// what it relabels, hides and leaves alone.
//   node store_page_script_test.mjs SCRIPT_EN SCRIPT_ZH SCRIPT_HOSTILE
// SCRIPT_HOSTILE carries the labels of kHostileLabel below.
import {readFileSync} from 'node:fs';
import assert from 'node:assert/strict';

import {requirePackage} from '../../../../test/browser/packages.mjs';

const [scriptEnPath, scriptZhPath, scriptHostilePath] = process.argv.slice(2);
const kHostileLabel = 'x\'); window.pwned = 1; (\'\\ "</script>\u2028\n';
const {JSDOM} = requirePackage('jsdom');
const scriptEn = readFileSync(scriptEnPath, 'utf8');
const scriptZh = readFileSync(scriptZhPath, 'utf8');
const scriptHostile = readFileSync(scriptHostilePath, 'utf8');

const storePage = `<!doctype html><body>
  <main>
    <section id="item"><h2>Some extension</h2>
      <p>Switch to Chrome to use extensions</p>
      <button id="add"><svg id="icon"></svg><span><span>Add to Chrome</span></span></button>
      <button id="add-zh">添加至 Chrome</button>
      <button id="remove">Remove from Chrome</button>
      <button id="install">  Install Chrome </button>
      <button id="other">Share</button>
      <button id="proto">constructor</button>
    </section>
    <div id="banner"><span>Switch to Chrome to use extensions</span></div>
    <div id="banner-img"><img src="x.png">Switch to Chrome</div>
    <div role="alertdialog" id="dialog"><p>Switch to Chrome</p><button>OK</button></div>
    <div role="dialog" id="plain-dialog"><p>Settings</p></div>
  </main></body>`;

function load(html) {
  const dom = new JSDOM(html, {runScripts: 'outside-only'});
  return dom;
}
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const hidden = (doc, id) => doc.getElementById(id).style.display === 'none';

const tests = {
  async relabelsAndHides() {
    const dom = load(storePage);
    dom.window.eval(scriptEn);
    const doc = dom.window.document;
    assert.equal(doc.querySelector('#add span span').textContent,
                 'Add to Halvex');
    assert.ok(doc.getElementById('icon'), 'the icon stays');
    assert.equal(doc.getElementById('add-zh').textContent, 'Add to Halvex');
    assert.equal(doc.getElementById('remove').textContent,
                 'Remove from Halvex');
    assert.ok(hidden(doc, 'install'));
    assert.ok(hidden(doc, 'dialog'));
    assert.ok(hidden(doc, 'banner'));
    assert.ok(!hidden(doc, 'banner-img'), 'a block with an image stays');
    assert.ok(!hidden(doc, 'item'), 'a section with a heading stays');
    assert.ok(!hidden(doc, 'plain-dialog'));
    assert.equal(doc.getElementById('other').textContent, 'Share');
    assert.equal(doc.getElementById('proto').textContent, 'constructor');
  },
  async chineseLabels() {
    const dom = load(storePage);
    dom.window.eval(scriptZh);
    const doc = dom.window.document;
    assert.equal(doc.getElementById('add-zh').textContent, '添加到 Halvex');
    assert.equal(doc.getElementById('remove').textContent, '从 Halvex 中移除');
  },
  async labelsAreInsertedAsText() {
    const dom = load(storePage);
    dom.window.eval(scriptHostile);
    const doc = dom.window.document;
    assert.equal(dom.window.pwned, undefined);
    assert.equal(doc.getElementById('add-zh').textContent, kHostileLabel);
    assert.equal(doc.getElementById('remove').textContent, kHostileLabel);
  },
  async laterRenderingsAreRewritten() {
    const dom = load(storePage);
    dom.window.eval(scriptEn);
    const doc = dom.window.document;
    const button = doc.createElement('button');
    button.id = 'late';
    button.textContent = 'Add to Chrome';
    doc.body.appendChild(button);
    await flush();
    assert.equal(doc.getElementById('late').textContent, 'Add to Halvex');
    // A text changed in place.
    doc.getElementById('other').firstChild.data = 'Remove from Chrome';
    await flush();
    assert.equal(doc.getElementById('other').textContent,
                 'Remove from Halvex');
    const dialog = doc.createElement('div');
    dialog.setAttribute('role', 'dialog');
    dialog.id = 'late-dialog';
    dialog.textContent = 'Switch to Chrome now';
    doc.body.appendChild(dialog);
    await flush();
    assert.ok(hidden(doc, 'late-dialog'));
  },
  async reinjectionReplacesTheObserver() {
    const dom = load(storePage);
    const win = dom.window;
    let connected = 0;
    const Native = win.MutationObserver;
    win.MutationObserver = class extends Native {
      observe(...args) { ++connected; return super.observe(...args); }
      disconnect() { --connected; return super.disconnect(); }
    };
    win.eval(scriptEn);
    const first = win.__halvexStore;
    win.eval(scriptEn);
    assert.notEqual(win.__halvexStore, first);
    assert.equal(connected, 1, 'exactly one observer watches the page');
  },
  async otherPagesOnlyChangeWhatMatches() {
    const dom = load('<body><button id="b">Buy</button><p>Hello</p></body>');
    const before = dom.window.document.body.innerHTML;
    dom.window.eval(scriptEn);
    await flush();
    assert.equal(dom.window.document.body.innerHTML, before);
  },
};

let failed = 0;
for (const [name, test] of Object.entries(tests)) {
  try {
    await test();
    console.log(`ok ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAILED ${name}: ${error.message}`);
  }
}
process.exit(failed ? 1 : 0);
