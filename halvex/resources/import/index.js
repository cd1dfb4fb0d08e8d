// The import page: pick another browser's profile or an HTML bookmark file,
// see what it holds, choose the space that receives it, follow the import
// and undo its favorites. Every value from the browser is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageCallbackRouter, PageHandlerFactory, PageHandlerRemote, SourceKind} from './import_data.mojom-webui.js';

const text = applyLook(loadTimeData.data);
const router = new PageCallbackRouter();
const handler = new PageHandlerRemote();

// The page's choices: the source (kind and profile folder) and whether an
// HTML file has been chosen.
const chosen = {kind: null, profile: ''};
let htmlFileName = '';
let spaces = [];
// Answers of Inspect that arrive after another choice are dropped.
let inspectSerial = 0;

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

function $(id) {
  return document.getElementById(id);
}

function show(section) {
  for (const id of ['choose-section', 'progress-section', 'result-section']) {
    $(id).hidden = id !== section;
  }
}

function count(n, english, chinese) {
  return text(`${n} ${english}`, `${n} ${chinese}`);
}

function describeInspection(inspection) {
  if (inspection.message) {
    return inspection.message + (inspection.detail ? '\n' + inspection.detail : '');
  }
  const parts = [
    count(inspection.favorites, inspection.favorites === 1 ? 'favorite' : 'favorites', '个收藏'),
    count(inspection.folders, inspection.folders === 1 ? 'folder' : 'folders', '个文件夹'),
    count(inspection.history, 'history items (last 90 days)', '条历史记录（最近 90 天）'),
  ];
  let line = parts.join(text(', ', '，'));
  if (inspection.historyUnreadable) {
    line += text(' · the history could not be read', ' · 无法读取历史记录');
  }
  return line;
}

async function inspect() {
  const serial = ++inspectSerial;
  $('inspection').textContent = text('Reading…', '正在读取…');
  const {inspection} = await handler.inspect(chosen.kind, chosen.profile);
  if (serial === inspectSerial) {
    $('inspection').textContent = describeInspection(inspection);
  }
  updateStart();
}

function choose(kind, profile) {
  chosen.kind = kind;
  chosen.profile = profile;
  for (const row of document.querySelectorAll('.source')) {
    const on = Number(row.dataset.kind) === kind;
    row.querySelector('input[type=radio]').checked = on;
  }
  if (kind === SourceKind.kHtmlFile && !htmlFileName) {
    $('inspection').textContent = '';
    updateStart();
    return;
  }
  inspect();
}

function sourceRow(source) {
  const row = el('label', 'source');
  row.dataset.kind = String(source.kind);
  const radio = el('input');
  radio.type = 'radio';
  radio.name = 'source';
  row.append(radio, el('span', 'name', source.name));
  if (source.accessDenied) {
    row.classList.add('off');
    radio.disabled = true;
    row.append(el('span', 'denied', text('Needs Full Disk Access', '需要“完全磁盘访问权限”')));
    const open = el('button', 'plain', text('Open Settings', '打开设置'));
    open.addEventListener('click', (event) => {
      event.preventDefault();
      handler.openFullDiskAccessSettings();
    });
    row.append(open);
    return row;
  }
  let select = null;
  if (source.profiles.length > 1) {
    select = el('select');
    for (const profile of source.profiles) {
      const option = el('option', '', profile.name);
      option.value = profile.path;
      select.append(option);
    }
    select.addEventListener('change', () => choose(source.kind, select.value));
    row.append(select);
  }
  const first = source.profiles.length ? source.profiles[0].path : '';
  radio.addEventListener('change', () => choose(source.kind, select ? select.value : first));
  return row;
}

function fileRow() {
  const row = el('label', 'source');
  row.dataset.kind = String(SourceKind.kHtmlFile);
  const radio = el('input');
  radio.type = 'radio';
  radio.name = 'source';
  const file = el('span', 'file', htmlFileName);
  file.id = 'html-file-name';
  const pick = el('button', 'plain', text('Choose File…', '选择文件…'));
  pick.id = 'choose-file';
  pick.addEventListener('click', async (event) => {
    event.preventDefault();
    const {chosen: picked, inspection} = await handler.chooseHtmlFile();
    if (!picked) {
      return;
    }
    htmlFileName = inspection.fileName;
    file.textContent = htmlFileName;
    chosen.kind = SourceKind.kHtmlFile;
    chosen.profile = '';
    radio.checked = true;
    ++inspectSerial;
    $('inspection').textContent = describeInspection(inspection);
    updateStart();
  });
  radio.addEventListener('change', () => choose(SourceKind.kHtmlFile, ''));
  row.append(radio, el('span', 'name', text('Bookmarks file (HTML)', '书签文件（HTML）')), file, pick);
  return row;
}

function renderSources(sources) {
  const box = $('sources');
  box.textContent = '';
  for (const source of sources) {
    box.append(sourceRow(source));
  }
  box.append(fileRow());
  const first = sources.find((s) => !s.accessDenied);
  if (first) {
    choose(first.kind, first.profiles.length ? first.profiles[0].path : '');
  }
}

function renderSpaceLetter() {
  const space = spaces.find((s) => s.id === $('space').value);
  const letter = $('space-letter');
  letter.textContent = space ? space.letter : '';
  letter.style.background = space && /^#[0-9a-f]{6}$/.test(space.color) ? space.color : '#0a84ff';
}

function renderSpaces(list, current) {
  spaces = list;
  const select = $('space');
  select.textContent = '';
  for (const space of list) {
    const option = el('option', '', space.name);
    option.value = space.id;
    select.append(option);
  }
  if (list.some((s) => s.id === current)) {
    select.value = current;
  }
  renderSpaceLetter();
}

function updateStart() {
  const ready = chosen.kind !== null &&
      (chosen.kind !== SourceKind.kHtmlFile || htmlFileName !== '') &&
      $('space').value !== '' &&
      ($('want-favorites').checked ||
       ($('want-history').checked && chosen.kind !== SourceKind.kHtmlFile));
  $('start').disabled = !ready;
  $('want-history').disabled = chosen.kind === SourceKind.kHtmlFile;
}

function renderProgress(progress) {
  show('progress-section');
  $('progress-label').textContent = text(`Importing from ${progress.label}…`, `正在从 ${progress.label} 导入…`);
  const total = progress.favoritesTotal + progress.historyTotal;
  const done = progress.favoritesDone + progress.historyDone;
  $('progress-bar').value = total ? done / total : 0;
  $('progress-counts').textContent = text(
      `Favorites ${progress.favoritesDone} of ${progress.favoritesTotal} · History ${progress.historyDone} of ${progress.historyTotal}`,
      `收藏 ${progress.favoritesDone} / ${progress.favoritesTotal} · 历史记录 ${progress.historyDone} / ${progress.historyTotal}`);
}

function summary(result) {
  if (result.undone) {
    return text(`The favorites imported from ${result.label} were removed.`,
                `已移除从 ${result.label} 导入的收藏。`);
  }
  if (result.message) {
    return text(`Nothing could be imported from ${result.label}.`, `无法从 ${result.label} 导入。`);
  }
  const what = text(
      `${result.favorites} favorites in ${result.folders} folders and ${result.history} history items`,
      `${result.favorites} 个收藏（${result.folders} 个文件夹）和 ${result.history} 条历史记录`);
  const where = result.folderName ?
      text(` into “${result.folderName}” in ${result.spaceName}`, `到“${result.spaceName}”的“${result.folderName}”`) : '';
  if (result.cancelled) {
    return text(`Import stopped: ${what}${where} were imported from ${result.label}.`,
                `导入已停止：已从 ${result.label} 导入${where}${what}。`);
  }
  return text(`Imported ${what}${where} from ${result.label}.`, `已从 ${result.label} 导入${where}${what}。`);
}

function renderResult(result) {
  show('result-section');
  $('result-summary').textContent = summary(result);
  $('result-message').textContent = result.message;
  $('result-detail').textContent = result.message ? result.detail : '';
  const skipped = $('skipped');
  skipped.textContent = '';
  for (const title of result.skipped) {
    skipped.append(el('li', '', title));
  }
  $('skipped-box').hidden = result.skipped.length === 0;
  $('skipped-title').textContent = text(
      `${result.skipped.length} left out for their address`, `${result.skipped.length} 个因地址无法导入`);
  $('undo').hidden = result.undone || result.favorites === 0;
  $('show-space').hidden = result.undone || !result.folderName;
}

async function refresh() {
  const {state} = await handler.getState();
  renderSources(state.sources);
  renderSpaces(state.spaces, state.currentSpaceId);
  if (state.progress) {
    renderProgress(state.progress);
  } else if (state.result) {
    renderResult(state.result);
  } else {
    show('choose-section');
  }
  updateStart();
}

async function main() {
  document.title = text('Import', '导入');
  $('title').textContent = text('Import favorites and history', '导入收藏和历史记录');
  $('favorites-label').textContent = text('Favorites', '收藏');
  $('history-label').textContent = text('History', '历史记录');
  $('space-label').textContent = text('Into space', '导入到空间');
  $('close').textContent = text('Cancel', '取消');
  $('start').textContent = text('Import', '导入');
  $('cancel').textContent = text('Stop', '停止');
  $('undo').textContent = text('Undo', '撤销');
  $('again').textContent = text('Import More', '继续导入');
  $('done').textContent = text('Done', '完成');
  $('show-space').textContent = text('Show Space', '显示空间');
  $('space').addEventListener('change', () => {
    renderSpaceLetter();
    updateStart();
  });
  $('want-favorites').addEventListener('change', updateStart);
  $('want-history').addEventListener('change', updateStart);
  $('close').addEventListener('click', () => handler.close());
  $('done').addEventListener('click', () => handler.close());
  $('show-space').addEventListener('click', () => handler.showSpaceAndClose());
  $('cancel').addEventListener('click', () => handler.cancelImport());
  $('undo').addEventListener('click', () => handler.undoImport());
  $('again').addEventListener('click', () => show('choose-section'));
  $('start').addEventListener('click', () => {
    const history = $('want-history').checked && chosen.kind !== SourceKind.kHtmlFile;
    handler.startImport(chosen.kind, chosen.profile, $('want-favorites').checked, history, $('space').value);
  });
  router.onProgress.addListener(renderProgress);
  router.onDone.addListener(renderResult);
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());
  await refresh();
  document.body.dataset.ready = '1';
}

main();
