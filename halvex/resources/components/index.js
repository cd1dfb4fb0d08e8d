// The components page: every component with its version and update state,
// and a button that asks for its update now; drawn again from every push.
// Every value from the browser is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook, element} from '//resources/halvex/page.js';
import './strings.m.js';
import {ComponentState, PageCallbackRouter, PageHandlerFactory, PageHandlerRemote} from './components.mojom-webui.js';

const text = applyLook(loadTimeData.data);

const STATE_TEXTS = new Map([
  [ComponentState.kNew, ['Not checked', '尚未检查']],
  [ComponentState.kChecking, ['Checking…', '正在检查…']],
  [ComponentState.kCanUpdate, ['Update available', '有可用的更新']],
  [ComponentState.kDownloading, ['Downloading…', '正在下载…']],
  [ComponentState.kDecompressing, ['Unpacking…', '正在解压…']],
  [ComponentState.kPatching, ['Patching…', '正在修补…']],
  [ComponentState.kUpdating, ['Updating…', '正在更新…']],
  [ComponentState.kUpdated, ['Updated', '已更新']],
  [ComponentState.kUpToDate, ['Up to date', '已是最新版本']],
  [ComponentState.kUpdateError, ['Update failed', '更新失败']],
  [ComponentState.kOther, ['Working…', '正在处理…']],
]);

let handler = null;

function draw(components) {
  const list = document.getElementById('list');
  list.textContent = '';
  if (!components.length) {
    list.appendChild(
        element('div', 'empty', text('No components', '没有组件')));
    return;
  }
  for (const component of components) {
    const row = element('div', 'component');
    row.dataset.id = component.id;
    const body = element('div', 'text');
    const version = component.version || text('no version', '无版本');
    body.appendChild(element('div', 'name', component.name));
    body.appendChild(element('div', 'id', component.id + ' · ' + version));
    row.appendChild(body);
    const [english, zh] = STATE_TEXTS.get(component.state) ||
        STATE_TEXTS.get(ComponentState.kOther);
    const state = element('span', 'state', text(english, zh));
    if (component.state === ComponentState.kUpdateError) {
      state.classList.add('error');
    }
    row.appendChild(state);
    const update = element('button', 'plain', text('Check for update', '检查更新'));
    update.addEventListener('click', () => handler.updateComponent(component.id));
    row.appendChild(update);
    list.appendChild(row);
  }
}

async function main() {
  document.title = text('Components', '组件');
  document.getElementById('title').textContent = text('Components', '组件');
  const router = new PageCallbackRouter();
  router.onChanged.addListener(draw);
  handler = new PageHandlerRemote();
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());
  draw((await handler.getComponents()).components);
  document.body.dataset.ready = '1';
}

main();
