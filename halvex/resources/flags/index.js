// The flags page: every flag with its options, the ones that do not apply
// to this system apart; a change is sent at once and the page is drawn
// again from the browser's push. Every value from the browser is inserted
// as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook, element} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageCallbackRouter, PageHandlerFactory, PageHandlerRemote} from './flags.mojom-webui.js';

const text = applyLook(loadTimeData.data);

let handler = null;
let snapshot = null;

function matches(flag, query) {
  if (!query) {
    return true;
  }
  const q = query.toLowerCase();
  return [flag.internalName, flag.name, flag.description].some(
      s => s.toLowerCase().includes(q));
}

function drawFlag(flag) {
  const row = element('div', 'flag');
  row.dataset.flag = flag.internalName;
  const body = element('div', 'text');
  const name = element('div', 'name', flag.name);
  if (flag.value !== flag.defaultValue) {
    name.classList.add('changed');
  }
  body.appendChild(name);
  body.appendChild(element('div', 'description', flag.description));
  body.appendChild(element('div', 'id', '#' + flag.internalName));
  if (flag.unsupportedReason) {
    body.appendChild(element('div', 'reason', flag.unsupportedReason));
  }
  row.appendChild(body);
  const select = element('select');
  select.disabled = !!flag.unsupportedReason;
  for (const option of flag.options) {
    const item = element('option', '', option.description);
    item.value = option.internalName;
    select.appendChild(item);
  }
  select.value = flag.value;
  select.addEventListener('change', () => {
    handler.setFlag(flag.internalName, select.value);
  });
  row.appendChild(select);
  return row;
}

function draw() {
  if (!snapshot) {
    return;
  }
  const query = document.getElementById('search').value.trim();
  const supported = document.getElementById('supported');
  const unsupported = document.getElementById('unsupported');
  supported.textContent = '';
  unsupported.textContent = '';
  let changedSinceLaunch = false;
  for (const flag of snapshot.flags) {
    if (flag.value !== flag.launchValue) {
      changedSinceLaunch = true;
    }
    if (!matches(flag, query)) {
      continue;
    }
    (flag.unsupportedReason ? unsupported : supported)
        .appendChild(drawFlag(flag));
  }
  if (!supported.childElementCount) {
    supported.appendChild(
        element('div', 'empty', text('No matching flags', '没有匹配的实验项')));
  }
  const others = unsupported.childElementCount > 0;
  unsupported.hidden = !others;
  document.getElementById('unsupported-title').hidden = !others;
  document.getElementById('undo').hidden = !snapshot.undoToken;
  document.getElementById('restart-note').hidden = !changedSinceLaunch;
}

function show(next) {
  snapshot = next;
  draw();
}

async function main() {
  document.title = text('Experiments', '实验项');
  document.getElementById('title').textContent =
      text('Experiments', '实验项');
  document.getElementById('search').placeholder =
      text('Search flags', '搜索实验项');
  document.getElementById('unsupported-title').textContent =
      text('Unavailable', '不可用');
  document.getElementById('restart-text').textContent = text(
      'Your changes take effect the next time Halvex starts.',
      '你的更改将在 Halvex 下次启动时生效。');
  const restart = document.getElementById('restart');
  restart.textContent = text('Restart', '重新启动');
  const reset = document.getElementById('reset');
  reset.textContent = text('Reset all', '全部重置');
  const undo = document.getElementById('undo');
  undo.textContent = text('Undo reset', '撤销重置');

  const router = new PageCallbackRouter();
  router.onChanged.addListener(show);
  handler = new PageHandlerRemote();
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());

  document.getElementById('search').addEventListener('input', draw);
  reset.addEventListener('click', () => handler.resetAll());
  undo.addEventListener('click', () => {
    if (snapshot && snapshot.undoToken) {
      handler.undoResetAll(snapshot.undoToken);
    }
  });
  restart.addEventListener('click', () => handler.restart());

  show((await handler.getSnapshot()).snapshot);
  document.body.dataset.ready = '1';
}

main();
