// The developer page: unpacked extensions with their errors, every site
// with browsing data (local development hosts first) with what it stores
// and its service workers, and the version block. The browser pushes whole
// snapshots; every value from it is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {NetworkDataKind, PageCallbackRouter, PageHandlerFactory, PageHandlerRemote, StorageType} from './developer.mojom-webui.js';

const text = applyLook(loadTimeData.data);
const router = new PageCallbackRouter();
const handler = new PageHandlerRemote();

function element(tag, className, content) {
  const node = document.createElement(tag);
  if (className) {
    node.className = className;
  }
  if (content !== undefined) {
    node.textContent = content;
  }
  return node;
}

function button(label, action) {
  const b = element('button', 'plain', label);
  b.addEventListener('click', action);
  return b;
}

function bytes(count) {
  const units = ['B', 'KB', 'MB', 'GB'];
  let value = count;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit++;
  }
  return (unit === 0 ? String(value) : value.toFixed(1)) + ' ' + units[unit];
}

function icon(url) {
  const image = document.createElement('img');
  image.alt = '';
  image.src = url.url;
  return image;
}

function renderDeveloperExtension(extension, developerMode) {
  const box = element('div', extension.enabled ? 'row extension' :
                                                 'row extension off');
  const body = element('div', 'body');
  body.append(element('div', 'name', extension.name),
              element('div', 'meta', extension.version + ' · ' +
                                         extension.path));
  const actions = element('div', 'actions');
  actions.append(
      button(text('Reload', '重新加载'),
             () => handler.reloadExtension(extension.id)));
  if (extension.enabled) {
    actions.append(button(text('Inspect', '检查'),
                          () => handler.inspectExtension(extension.id)));
  }
  body.appendChild(actions);
  if (developerMode && extension.errors.length > 0) {
    const list = element('ul', 'errors');
    for (const error of extension.errors) {
      const item = element('li', '', error.message);
      const where = error.occurrences > 1 ?
          error.location + ' ×' + error.occurrences : error.location;
      item.appendChild(element('span', 'where', where));
      list.appendChild(item);
    }
    body.appendChild(list);
  }
  box.append(icon(extension.iconUrl), body);
  return box;
}

function renderOtherExtension(extension, developerMode) {
  const box = element('div', 'card extension');
  const body = element('div', 'body');
  body.append(element('div', 'name', extension.name),
              element('div', 'meta',
                      text('Installed by ', '') + extension.installedBy));
  if (developerMode && extension.errorCount > 0) {
    body.appendChild(element('div', 'error',
                             text('Errors: ', '错误：') + extension.errorCount));
  }
  box.append(icon(extension.iconUrl), body);
  return box;
}

function renderExtensions(snapshot) {
  const mode = document.getElementById('mode');
  mode.textContent = '';
  const label = element('label');
  const toggle = document.createElement('input');
  toggle.type = 'checkbox';
  toggle.checked = snapshot.developerMode;
  toggle.addEventListener('change', () => handler.setDeveloperMode(toggle.checked));
  label.append(toggle, document.createTextNode(text('Developer mode', '开发者模式')));
  mode.appendChild(label);
  if (snapshot.developerMode) {
    mode.appendChild(button(text('Load unpacked…', '加载已解压的扩展…'),
                            () => handler.loadUnpacked()));
  }

  const mine = document.getElementById('developer-extensions');
  mine.textContent = '';
  if (snapshot.developerExtensions.length === 0) {
    mine.appendChild(element('div', 'empty',
                             text('No extensions loaded from folders',
                                  '没有从文件夹加载的扩展')));
  }
  for (const extension of snapshot.developerExtensions) {
    mine.appendChild(renderDeveloperExtension(extension, snapshot.developerMode));
  }
  const others = document.getElementById('other-extensions');
  others.textContent = '';
  others.className = 'others';
  for (const extension of snapshot.otherExtensions) {
    others.appendChild(renderOtherExtension(extension, snapshot.developerMode));
  }
}

function renderOrigin(site, origin) {
  const box = element('div', 'origin');
  const head = element('div', 'actions');
  head.append(element('strong', '', ':' + origin.port),
              button(text('Clear storage', '清除存储'),
                     () => handler.clearStorage(site.host, origin.port)));
  box.appendChild(head);
  const kinds = [
    [origin.localStorageBytes, text('Local storage', '本地存储'),
     StorageType.kLocalStorage],
    [origin.indexedDbBytes, 'IndexedDB', StorageType.kIndexedDb],
    [origin.cacheStorageBytes, 'Cache Storage', StorageType.kCacheStorage],
    [origin.fileSystemBytes, text('File systems', '文件系统'),
     StorageType.kFileSystems],
  ];
  for (const [size, name, type] of kinds) {
    if (size > 0) {
      const row = element('div', 'worker');
      row.append(element('span', '', name + ' · ' + bytes(size)),
                 button(text('Clear', '清除'),
                        () => handler.clearStorageType(site.host, origin.port, type)));
      box.appendChild(row);
    }
  }
  if (origin.indexedDbNames.length > 0) {
    box.appendChild(element('div', 'meta', 'IndexedDB: ' +
                                               origin.indexedDbNames.join(', ')));
  }
  if (origin.clientHints.length > 0) {
    const row = element('div', 'worker');
    row.append(element('span', '', text('Client hints: ', '客户端提示：') +
                                       origin.clientHints.join(', ')),
               button(text('Clear', '清除'),
                      () => handler.clearStorageType(site.host, origin.port,
                                                     StorageType.kClientHints)));
    box.appendChild(row);
  }
  for (const worker of origin.serviceWorkers) {
    const row = element('div', 'worker');
    row.append(element('code', '', worker.scope + ' → ' + worker.script),
               element('span', 'meta', worker.running ?
                           text('Running', '运行中') : text('Stopped', '已停止')),
               button(worker.running ? text('Stop', '停止') : text('Start', '启动'),
                      () => handler.setServiceWorkerRunning(
                          site.host, origin.port, worker.scope, !worker.running)),
               button(text('Inspect', '检查'),
                      () => handler.inspectServiceWorker(site.host, origin.port,
                                                         worker.scope)),
               button(text('Unregister', '注销'),
                      () => handler.unregisterServiceWorker(
                          site.host, origin.port, worker.scope)));
    box.appendChild(row);
  }
  return box;
}

function renderSites(snapshot) {
  const list = document.getElementById('sites');
  list.textContent = '';
  if (snapshot.sites.length === 0) {
    list.appendChild(element('div', 'empty', text('No site data', '没有网站数据')));
  }
  for (const site of snapshot.sites) {
    const box = element('div', 'card site');
    const head = element('div', 'heading');
    const name = element('span', 'host', site.host);
    if (site.isLocal) {
      name.appendChild(element('span', 'badge', text('Local', '本地')));
    }
    const actions = element('div', 'actions');
    actions.append(button(text('Site settings', '网站设置'),
                          () => handler.openSitePage(site.host)),
                   button(text('Clear all', '全部清除'),
                          () => handler.clearSiteData(site.host)));
    head.append(name, actions);
    box.appendChild(head);
    const facts = [];
    if (site.cookieCount > 0) {
      facts.push(text('Cookies: ', 'Cookie：') + site.cookieCount +
                 (site.partitionedCookieCount > 0 ?
                      text(' (partitioned ', '（分区 ') +
                          site.partitionedCookieCount + text(')', '）') : ''));
    }
    if (site.hstsExpiry > 0) {
      facts.push('HSTS · ' + new Date(site.hstsExpiry).toLocaleDateString());
    }
    if (facts.length > 0) {
      const row = element('div', 'worker');
      row.appendChild(element('span', 'meta', facts.join(' · ')));
      if (site.cookieCount > 0) {
        row.appendChild(button(text('Clear cookies', '清除 Cookie'),
                               () => handler.clearNetworkData(
                                   site.host, NetworkDataKind.kCookies)));
      }
      if (site.hstsExpiry > 0) {
        row.appendChild(button(text('Clear HSTS', '清除 HSTS'),
                               () => handler.clearNetworkData(
                                   site.host, NetworkDataKind.kDynamicData)));
      }
      box.appendChild(row);
    }
    for (const origin of site.origins) {
      box.appendChild(renderOrigin(site, origin));
    }
    list.appendChild(box);
  }
}

function renderVersion(snapshot) {
  const version = document.getElementById('version');
  version.textContent = '';
  const rows = snapshot.versionRows.map((row) => [row.label, row.value]);
  rows.push([text('Flags changed', '已更改的实验功能'), String(snapshot.flagsCount)],
            [text('Components', '组件'), String(snapshot.componentsCount)],
            [text('Credits', '致谢'), String(snapshot.creditsCount)]);
  for (const [label, value] of rows) {
    const row = element('div', 'row');
    row.append(element('span', 'label', label), element('span', 'value', value));
    version.appendChild(row);
  }
}

function render(snapshot) {
  renderExtensions(snapshot);
  renderSites(snapshot);
  renderVersion(snapshot);
}

async function main() {
  document.getElementById('title').textContent = text('Developer', '开发者');
  document.getElementById('extensions-title').textContent =
      text('Extensions', '扩展');
  document.getElementById('sites-title').textContent = text('Sites', '网站');
  document.getElementById('version-title').textContent = text('Version', '版本');
  router.onChanged.addListener(render);
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());
  render((await handler.getSnapshot()).snapshot);
  document.body.dataset.ready = '1';
}

main();
