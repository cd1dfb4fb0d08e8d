// The footprints page: the visits of the last 90 days grouped by day, the
// downloads of the same time, the tabs closed today and the sites kept out
// of history. The browser pushes whole snapshots; every value is inserted
// as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {DownloadCommand, DownloadState, PageCallbackRouter, PageHandlerFactory, PageHandlerRemote, VisitKind} from './footprints.mojom-webui.js';

const text = applyLook(loadTimeData.data);
const router = new PageCallbackRouter();
const handler = new PageHandlerRemote();
const params = new URLSearchParams(location.search);
let filter = params.get('filter') === 'dl' ? 'dl' : 'visits';
let snapshot = null;

const KIND_NAMES = {
  [VisitKind.kLink]: ['link', '链接'],
  [VisitKind.kTyped]: ['typed', '输入'],
  [VisitKind.kBookmark]: ['favorite', '收藏'],
  [VisitKind.kBackForward]: ['back/forward', '前进/后退'],
  [VisitKind.kReload]: ['reload', '重新载入'],
  [VisitKind.kOther]: ['other', '其他'],
};

function el(tag, className, content) {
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
  const b = el('button', 'plain', label);
  b.addEventListener('click', action);
  return b;
}

function localeTime(ms, options) {
  if (!Number.isFinite(ms) || ms === 0) {
    return '';
  }
  return new Date(ms).toLocaleString(document.documentElement.lang, options);
}

function dayOf(ms) {
  return localeTime(ms, {year: 'numeric', month: 'long', day: 'numeric',
                         weekday: 'long'});
}

function matches(...fields) {
  const words = document.getElementById('search').value.toLowerCase()
                    .split(/\s+/).filter((w) => w);
  const haystack = fields.join(' ').toLowerCase();
  return words.every((w) => haystack.includes(w));
}

function renderVisits() {
  const box = document.getElementById('visits');
  box.textContent = '';
  let day = null;
  let card = null;
  let shown = 0;
  for (const visit of snapshot.visits) {
    if (!matches(visit.title, visit.url.url)) {
      continue;
    }
    const visitDay = dayOf(visit.time);
    if (visitDay !== day || !card) {
      day = visitDay;
      box.appendChild(el('div', 'day', day));
      card = box.appendChild(el('div', 'card'));
    }
    const line = el('div', 'row visit' + (visit.hidden ? ' hidden' : ''));
    line.dataset.id = visit.id;
    line.append(
        el('span', 'when', localeTime(visit.time,
                                      {hour: '2-digit', minute: '2-digit'})),
        el('span', 'name', visit.title || visit.url.url),
        el('span', 'address', visit.url.url));
    const kind = KIND_NAMES[visit.kind] || KIND_NAMES[VisitKind.kOther];
    line.appendChild(el('span', 'badge', text(kind[0], kind[1])));
    if (visit.favorite) {
      line.appendChild(el('span', 'badge', '★'));
    }
    if (visit.open) {
      line.appendChild(el('span', 'badge', text('open', '已打开')));
    }
    line.append(
        button(text('Open', '打开'), () => handler.open(visit.url)),
        button(visit.hidden ? text('Show', '显示') : text('Hide', '隐藏'),
               () => handler.setHidden([visit.id], !visit.hidden)),
        button(text('Delete', '删除'), () => handler.delete([visit.id])));
    card.appendChild(line);
    ++shown;
  }
  if (shown === 0) {
    box.appendChild(el('div', 'empty', text('No visits', '没有访问记录')));
  }
}

function downloadStatus(download) {
  switch (download.state) {
    case DownloadState.kInProgress:
      return text('Downloading', '正在下载');
    case DownloadState.kPaused:
      return text('Paused', '已暂停');
    case DownloadState.kComplete:
      return download.fileExists ? text('Done', '已完成') :
                                   text('Removed', '已删除');
    case DownloadState.kFailed:
      return download.error;
    case DownloadState.kCancelled:
      return text('Cancelled', '已取消');
  }
  return '';
}

function renderDownloads() {
  const box = document.getElementById('downloads');
  box.textContent = '';
  let shown = 0;
  for (const download of snapshot.downloads) {
    if (!matches(download.fileName, download.url.url)) {
      continue;
    }
    const line = el('div', 'row download');
    line.dataset.guid = download.guid;
    const status = el('span', 'badge', downloadStatus(download));
    if (download.state === DownloadState.kFailed) {
      status.classList.add('error');
    }
    line.append(el('span', 'when', localeTime(download.startTime,
                                              {month: 'short', day: 'numeric'})),
                el('span', 'name', download.fileName || download.url.url),
                el('span', 'address', download.url.url), status);
    if (download.extensionName) {
      line.appendChild(el('span', 'badge', download.extensionName));
    }
    const act = (label, command) => line.appendChild(button(
        label, () => handler.downloadAction(download.guid, command)));
    switch (download.state) {
      case DownloadState.kComplete:
        if (download.fileExists) {
          act(text('Open', '打开'), DownloadCommand.kOpen);
          act(text('Show in Finder', '在访达中显示'),
              DownloadCommand.kShowInFolder);
          line.appendChild(button(text('Move to Trash', '移到废纸篓'),
                                  () => handler.trashDownloadFile(download.guid)));
        }
        break;
      case DownloadState.kInProgress:
        act(text('Pause', '暂停'), DownloadCommand.kPause);
        act(text('Cancel', '取消'), DownloadCommand.kCancel);
        break;
      case DownloadState.kPaused:
        act(text('Resume', '继续'), DownloadCommand.kResume);
        act(text('Cancel', '取消'), DownloadCommand.kCancel);
        break;
      case DownloadState.kFailed:
      case DownloadState.kCancelled:
        act(text('Retry', '重试'), DownloadCommand.kRetry);
        break;
    }
    line.appendChild(button(text('Remove', '移除'),
                            () => handler.removeDownloads([download.guid], false)));
    box.appendChild(line);
    ++shown;
  }
  if (shown === 0) {
    box.appendChild(el('div', 'empty', text('No downloads', '没有下载')));
  }
}

function renderClosedTabs() {
  const box = document.getElementById('closed-tabs');
  box.textContent = '';
  for (const tab of snapshot.closedTabs) {
    const line = el('div', 'row tab');
    line.dataset.entry = String(tab.id);
    line.append(el('span', 'when', localeTime(tab.closedTime,
                                              {hour: '2-digit', minute: '2-digit'})),
                el('span', 'name', tab.title || tab.url.url),
                el('span', 'address', tab.url.url),
                button(text('Reopen', '重新打开'), () => handler.restoreTab(tab.id)));
    box.appendChild(line);
  }
  if (snapshot.closedTabs.length === 0) {
    box.appendChild(el('div', 'empty',
                       text('No tabs closed today', '今天没有关闭的标签页')));
  }
}

function renderExcluded() {
  const box = document.getElementById('excluded');
  box.textContent = '';
  for (const host of snapshot.excluded) {
    const line = el('div', 'row site');
    line.append(el('span', 'name', host),
                button(text('Allow', '允许'),
                       () => handler.setExcluded([host], false)));
    box.appendChild(line);
  }
  if (snapshot.excluded.length === 0) {
    box.appendChild(el('div', 'empty', text('No sites are kept out of history',
                                            '没有不记录的网站')));
  }
}

function render() {
  if (!snapshot) {
    return;
  }
  for (const [id, name] of [['visits-section', 'visits'],
                            ['downloads-section', 'dl'],
                            ['tabs-section', 'tabs'],
                            ['excluded-section', 'visits']]) {
    document.getElementById(id).hidden = filter !== name;
  }
  for (const b of document.querySelectorAll('#tabs button')) {
    b.classList.toggle('selected', b.dataset.filter === filter);
  }
  renderVisits();
  renderDownloads();
  renderClosedTabs();
  renderExcluded();
  const profile = snapshot.profile;
  document.getElementById('profile').textContent =
      profile.name ? text(`Profile: ${profile.name}`, `个人资料：${profile.name}`) :
                     '';
}

// One CSV cell: quoted, and a cell a spreadsheet would run as a formula
// starts with an apostrophe.
function csvCell(value) {
  let cell = String(value);
  if (/^[=+\-@\t\r]/.test(cell)) {
    cell = "'" + cell;
  }
  return '"' + cell.replace(/"/g, '""') + '"';
}

async function exportVisits() {
  const lines = [['time', 'title', 'url'].map(csvCell).join(',')];
  for (const visit of snapshot.visits) {
    const when = Number.isFinite(visit.time) ? new Date(visit.time).toISOString() : '';
    lines.push([when, visit.title, visit.url.url].map(csvCell).join(','));
  }
  const result = document.getElementById('export-result');
  const {success} = await handler.saveExport('footprints.csv',
                                             lines.join('\r\n') + '\r\n');
  result.textContent = success ? text('Saved', '已保存') : '';
}

function deleteToday() {
  const start = new Date(snapshot.now);
  start.setHours(0, 0, 0, 0);
  handler.deleteRange(start.getTime(), snapshot.now + 1, false);
}

async function refresh() {
  snapshot = (await handler.getSnapshot()).snapshot;
  render();
}

async function main() {
  document.title = text('Footprints', '足迹');
  document.getElementById('title').textContent = text('Footprints', '足迹');
  document.getElementById('show-visits').textContent = text('History', '历史记录');
  document.getElementById('show-downloads').textContent = text('Downloads', '下载');
  document.getElementById('show-tabs').textContent =
      text('Closed tabs', '已关闭的标签页');
  document.getElementById('search').placeholder = text('Search', '搜索');
  document.getElementById('delete-today').textContent =
      text('Delete today', '删除今天的记录');
  document.getElementById('export').textContent = text('Export', '导出');
  document.getElementById('excluded-title').textContent =
      text('Kept out of history', '不记录的网站');
  document.getElementById('exclude-site').placeholder = 'example.com';
  document.getElementById('exclude').textContent = text('Keep out', '不记录');
  for (const b of document.querySelectorAll('#tabs button')) {
    b.addEventListener('click', () => {
      filter = b.dataset.filter;
      render();
    });
  }
  document.getElementById('search').addEventListener('input', render);
  document.getElementById('delete-today').addEventListener('click', deleteToday);
  document.getElementById('export').addEventListener('click', exportVisits);
  document.getElementById('exclude').addEventListener('click', () => {
    const input = document.getElementById('exclude-site');
    if (input.value.trim()) {
      handler.setExcluded([input.value.trim()], true);
      input.value = '';
    }
  });
  if (params.get('settings') === 'range') {
    document.getElementById('delete-today').classList.add('selected');
  }
  router.onChanged.addListener((pushed) => {
    snapshot = pushed;
    render();
  });
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());
  await refresh();
  document.body.dataset.ready = '1';
}

main();
