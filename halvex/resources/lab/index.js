// The lab page: what the browser holds of the library and of the recent
// history, kept current by the browser's pushes. Every value is inserted
// as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageCallbackRouter, PageHandlerFactory, PageHandlerRemote} from './lab.mojom-webui.js';

const text = applyLook(loadTimeData.data);
const VISITS = 20;

function row(label, value, extra) {
  const line = document.createElement('div');
  line.className = 'row';
  const name = document.createElement('span');
  name.className = 'label';
  name.textContent = label;
  const shown = document.createElement('span');
  shown.className = 'value';
  shown.textContent = value;
  line.append(name, shown);
  if (extra !== undefined) {
    const more = document.createElement('span');
    more.className = 'time';
    more.textContent = extra;
    line.appendChild(more);
  }
  return line;
}

function empty(message) {
  const line = document.createElement('div');
  line.className = 'empty';
  line.textContent = message;
  return line;
}

function showLibrary(summary) {
  const box = document.getElementById('library');
  box.textContent = '';
  if (!summary.loaded) {
    box.appendChild(empty(text('The library is loading', '资料库正在载入')));
    return;
  }
  if (summary.spaces.length === 0) {
    box.appendChild(empty(text('No spaces', '没有空间')));
  }
  for (const space of summary.spaces) {
    const count = text(`Favorites: ${space.entryCount}`,
                       `收藏：${space.entryCount}`);
    const who = space.profileName ? ' · ' + space.profileName : '';
    const line = row(space.name + (space.active ? ' ✓' : ''), count + who);
    line.dataset.space = space.id;
    box.appendChild(line);
  }
}

function showVisits(visits) {
  const box = document.getElementById('visits');
  box.textContent = '';
  if (visits.length === 0) {
    box.appendChild(empty(text('No visits', '没有访问记录')));
  }
  for (const visit of visits) {
    const when = Number.isFinite(visit.visitTime) ?
        new Date(visit.visitTime).toLocaleString(document.documentElement.lang) :
        '';
    const line = row(visit.title || visit.url.url, visit.url.url, when);
    line.dataset.url = visit.url.url;
    box.appendChild(line);
  }
  document.body.dataset.visits = String(visits.length);
}

async function main() {
  document.getElementById('title').textContent = text('Lab', '实验室');
  document.getElementById('library-title').textContent =
      text('Library', '资料库');
  document.getElementById('visits-title').textContent =
      text('Recent visits', '最近访问');
  const router = new PageCallbackRouter();
  router.onLibraryChanged.addListener(showLibrary);
  router.onVisitsChanged.addListener(showVisits);
  const handler = new PageHandlerRemote();
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());

  const {about} = await handler.getAbout();
  const box = document.getElementById('about');
  box.append(row('Chromium', about.chromiumVersion),
             row(text('Platform', '平台'), about.platform),
             row(text('Profile folder', '个人资料文件夹'), about.profileDir));
  showLibrary((await handler.getLibrary()).summary);
  showVisits((await handler.getRecentVisits(VISITS)).visits);

  const add = document.getElementById('add-visit');
  add.textContent = text('Add a test visit', '添加测试访问');
  add.addEventListener('click', () => handler.addTestVisit());
  document.body.dataset.ready = '1';
}

main();
