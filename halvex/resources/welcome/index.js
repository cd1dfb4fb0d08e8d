// The welcome page: the keys of the new-tab shortcut, the offer to import
// from other browsers, and the two ways to end the welcome. Every value from
// the browser is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageHandlerFactory, PageHandlerRemote} from './welcome.mojom-webui.js';

const text = applyLook(loadTimeData.data);

function setText(id, english, zh) {
  document.getElementById(id).textContent = text(english, zh);
}

function showKeys(keys) {
  const box = document.getElementById('keys');
  box.textContent = '';
  for (const key of keys) {
    const cap = document.createElement('kbd');
    cap.className = 'key';
    cap.textContent = key;
    box.appendChild(cap);
  }
}

// The page is ready once it shows its state (after the first show's rise).
function markReady(intro) {
  const done = () => {
    document.body.dataset.ready = '1';
  };
  const motion = window.matchMedia('(prefers-reduced-motion: reduce)');
  if (!intro || motion.matches) {
    done();
    return;
  }
  document.body.classList.add('intro');
  Promise.all(document.getAnimations().map((a) => a.finished))
      .then(done, done);
}

async function main() {
  setText('title', 'Welcome to Halvex', '欢迎使用 Halvex');
  setText('lead', 'Everything starts from one bar.',
          '一切都从一个输入栏开始。');
  setText('shortcut-text', 'opens a new tab: type an address or search.',
          '打开新标签页：输入网址或搜索内容。');
  setText('import-text',
          'Bring your favorites and history from another browser.',
          '把其他浏览器里的收藏和浏览历史带过来。');
  setText('import', 'Import…', '导入…');
  setText('finish', 'Not Now', '以后再说');
  setText('start', 'Open a New Tab', '打开新标签页');

  const factory = PageHandlerFactory.getRemote();
  const handler = new PageHandlerRemote();
  factory.createPageHandler(handler.$.bindNewPipeAndPassReceiver());
  const {state} = await handler.getState();
  showKeys(state.keys);
  document.getElementById('import-offer').hidden = !state.showImport;

  document.getElementById('import').addEventListener(
      'click', () => handler.openImport());
  document.getElementById('finish').addEventListener(
      'click', () => handler.finish());
  document.getElementById('start').addEventListener(
      'click', () => handler.finishAndOpenCommandBar());
  markReady(state.firstShow);
}

main();
