// The sites page: the default permissions and every site with a rule,
// stored data or a zoom of its own, drawn whole from each snapshot the
// browser sends. halvex://sites/site/<site> shows that site alone. Every
// value from the browser is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageCallbackRouter, PageHandlerFactory, PageHandlerRemote, PermissionSetting, PermissionType} from './sites.mojom-webui.js';

const text = applyLook(loadTimeData.data);

const TYPES = [
  [PermissionType.kNotifications, 'Notifications', '通知'],
  [PermissionType.kCamera, 'Camera', '摄像头'],
  [PermissionType.kMicrophone, 'Microphone', '麦克风'],
  [PermissionType.kLocation, 'Location', '位置'],
  [PermissionType.kPopups, 'Pop-ups and redirects', '弹出式窗口和重定向'],
  [PermissionType.kAutomaticDownloads, 'Automatic downloads', '自动下载'],
  [PermissionType.kClipboard, 'Clipboard', '剪贴板'],
  [PermissionType.kSound, 'Sound', '声音'],
  [PermissionType.kAutomaticFullscreen, 'Automatic full screen', '自动全屏'],
  [PermissionType.kCookies, 'Cross-site cookies', '跨站 Cookie'],
  [PermissionType.kUsbDevices, 'USB devices', 'USB 设备'],
  [PermissionType.kMidi, 'MIDI devices', 'MIDI 设备'],
  [PermissionType.kAutoPictureInPicture, 'Automatic picture-in-picture',
   '自动画中画'],
];

const SETTINGS = [
  [PermissionSetting.kDefault, 'Default', '默认'],
  [PermissionSetting.kAsk, 'Ask', '询问'],
  [PermissionSetting.kAllow, 'Allow', '允许'],
  [PermissionSetting.kBlock, 'Block', '阻止'],
];

let handler = null;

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

function typeName(type) {
  const entry = TYPES.find((t) => t[0] === type);
  return entry ? text(entry[1], entry[2]) : String(type);
}

// A choice of settings; `choices` leaves out kDefault for the defaults.
function settingSelect(current, choices, onChange) {
  const select = element('select');
  for (const [value, english, zh] of choices) {
    const option = element('option', '', text(english, zh));
    option.value = String(value);
    option.selected = value === current;
    select.appendChild(option);
  }
  select.addEventListener('change', () => onChange(Number(select.value)));
  return select;
}

function bytes(count) {
  if (!(count > 0)) {
    return '';
  }
  const units = ['B', 'KB', 'MB', 'GB'];
  let value = count;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    ++unit;
  }
  return `${value < 10 && unit ? value.toFixed(1) : Math.round(value)} ${units[unit]}`;
}

function when(milliseconds) {
  return Number.isFinite(milliseconds) && milliseconds > 0 ?
      new Date(milliseconds).toLocaleDateString(document.documentElement.lang) :
      '';
}

function showToast(message, token) {
  const toast = document.getElementById('toast');
  toast.textContent = '';
  toast.appendChild(element('span', '', message));
  const undo = element('button', '', text('Undo', '撤销'));
  undo.addEventListener('click', () => {
    handler.undoRevoke(token);
    toast.hidden = true;
  });
  toast.appendChild(undo);
  toast.hidden = false;
}

// The site named by halvex://sites/site/<site>, or empty for all.
function onlySite() {
  const match = location.pathname.match(/^\/site\/(.+)$/);
  return match ? decodeURIComponent(match[1]) : '';
}

function drawDefaults(snapshot) {
  const section = document.getElementById('defaults');
  section.textContent = '';
  section.appendChild(element('h2', '', text('Defaults', '默认设置')));
  const card = element('div', 'card');
  for (const permission of snapshot.defaults) {
    const line = element('div', 'row');
    line.appendChild(element('span', 'label', typeName(permission.type)));
    const choices = SETTINGS.filter((s) => s[0] !== PermissionSetting.kDefault);
    line.appendChild(settingSelect(
        permission.setting, choices,
        (value) => handler.setDefaultPermission(permission.type, value)));
    card.appendChild(line);
  }
  const zoom = element('div', 'row');
  zoom.appendChild(element('span', 'label', text('Page zoom', '页面缩放')));
  zoom.appendChild(element('span', 'value', `${snapshot.defaultZoom}%`));
  card.appendChild(zoom);
  const revoke = element('div', 'row');
  revoke.appendChild(element('span', 'label',
                             text('Remove permissions of unused sites',
                                  '移除未使用网站的权限')));
  const box = element('input');
  box.type = 'checkbox';
  box.checked = snapshot.autoRevoke;
  box.addEventListener('change', () => handler.setAutoRevoke(box.checked));
  revoke.appendChild(box);
  card.appendChild(revoke);
  section.appendChild(card);
}

function drawSite(site) {
  const block = element('div', 'site');
  block.dataset.site = site.site;
  const head = element('div', 'site-head');
  head.appendChild(element('span', 'site-name', site.site));
  const facts = [];
  if (site.dataBytes > 0) {
    facts.push(bytes(site.dataBytes));
  }
  if (site.lastVisit > 0) {
    facts.push(text(`Last visit ${when(site.lastVisit)}`,
                    `上次访问 ${when(site.lastVisit)}`));
  }
  if (site.zoom) {
    facts.push(text(`Zoom ${site.zoom}%`, `缩放 ${site.zoom}%`));
  }
  if (site.hasSiteSearch) {
    facts.push(site.siteSearchActive ? text('Site search', '站内搜索') :
                                       text('Site search off', '站内搜索已关闭'));
  }
  head.appendChild(element('span', 'site-facts', facts.join(' · ')));
  const actions = element('span', 'site-actions');
  if (site.permissions.length) {
    const revoke = element('button', '', text('Remove permissions', '移除权限'));
    revoke.addEventListener('click', async () => {
      const items = site.permissions.map((p) => ({site: site.site, type: p.type}));
      const {undoToken} = await handler.revokePermissions(items);
      showToast(text(`Permissions of ${site.site} removed`,
                     `已移除 ${site.site} 的权限`),
                undoToken);
    });
    actions.appendChild(revoke);
  }
  if (site.dataBytes > 0) {
    const clear = element('button', '', text('Clear data', '清除数据'));
    clear.addEventListener('click', () => handler.clearData(site.site));
    actions.appendChild(clear);
  }
  if (site.zoom) {
    const reset = element('button', '', text('Reset zoom', '重置缩放'));
    reset.addEventListener('click', () => handler.setZoom(site.site, 0));
    actions.appendChild(reset);
  }
  head.appendChild(actions);
  block.appendChild(head);
  const list = element('div', 'permissions');
  for (const permission of site.permissions) {
    const item = element('label', 'permission');
    item.appendChild(element('span', '', typeName(permission.type) + ' '));
    item.appendChild(settingSelect(
        permission.setting, SETTINGS,
        (value) => handler.setPermission(site.site, permission.type, value)));
    list.appendChild(item);
  }
  block.appendChild(list);
  return block;
}

function drawSites(snapshot) {
  const section = document.getElementById('sites');
  section.textContent = '';
  const only = onlySite();
  section.appendChild(element('h2', '', only || text('Sites', '网站')));
  const card = element('div', 'card');
  const sites = snapshot.sites.filter((s) => !only || s.site === only);
  if (sites.length === 0) {
    card.appendChild(element('div', 'empty',
                             text('No site has settings or data of its own',
                                  '没有网站有自己的设置或数据')));
  }
  for (const site of sites) {
    card.appendChild(drawSite(site));
  }
  section.appendChild(card);
}

function draw(snapshot) {
  const profile = document.getElementById('profile');
  const name = snapshot.profile.name || snapshot.profile.key;
  profile.textContent = snapshot.otherProfiles.length ?
      text(`Profile: ${name}`, `Profile：${name}`) :
      '';
  drawDefaults(snapshot);
  drawSites(snapshot);
  document.body.dataset.drawn = String(Number(document.body.dataset.drawn || 0) + 1);
}

async function main() {
  document.title = text('Sites', '网站');
  document.getElementById('title').textContent = text('Sites', '网站');
  const router = new PageCallbackRouter();
  router.onChanged.addListener(draw);
  handler = new PageHandlerRemote();
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());
  const {snapshot} = await handler.getSnapshot();
  draw(snapshot);
  document.body.dataset.ready = '1';
}

main();
