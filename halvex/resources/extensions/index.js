// The extensions page: the profile's extensions with their switches, site
// access, permissions and shortcuts. The browser pushes whole snapshots;
// every value from it is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {ExtensionState, PageCallbackRouter, PageHandlerFactory, PageHandlerRemote, SiteAccess} from './extensions.mojom-webui.js';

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

function checkbox(label, checked, onChange) {
  const box = element('label');
  const input = document.createElement('input');
  input.type = 'checkbox';
  input.checked = checked;
  input.addEventListener('change', () => onChange(input.checked));
  box.append(input, document.createTextNode(label));
  return box;
}

function stateText(state) {
  switch (state) {
    case ExtensionState.kEnabled: return text('On', '已开启');
    case ExtensionState.kDisabled: return text('Off', '已关闭');
    case ExtensionState.kNeedsApproval:
      return text('Needs your approval', '需要你的同意');
    default: return text('Blocked', '已停用');
  }
}

// Records one key combination for a command while the browser's own
// shortcuts are paused.
function recordShortcut(extension, index, target, error) {
  target.textContent = text('Type a shortcut', '请按下快捷键');
  handler.setShortcutHandlingSuspended(true);
  const onKey = async (event) => {
    event.preventDefault();
    if (['Meta', 'Control', 'Alt', 'Shift'].includes(event.key)) {
      return;
    }
    window.removeEventListener('keydown', onKey, true);
    handler.setShortcutHandlingSuspended(false);
    const key = event.key.length === 1 ? event.key.toUpperCase() : event.key;
    const reply = await handler.setCommandKey(extension.id, index, {
      key: key === ' ' ? ' ' : key,
      command: event.metaKey,
      control: event.ctrlKey,
      alt: event.altKey,
      shift: event.shiftKey,
    });
    error.textContent = reply.error;
  };
  window.addEventListener('keydown', onKey, true);
}

function renderCommands(extension, body) {
  extension.commands.forEach((command, index) => {
    const row = element('div', 'row');
    const keys = element('span', 'keys');
    for (const key of command.keys) {
      keys.appendChild(element('kbd', '', key));
    }
    if (command.keys.length === 0) {
      keys.textContent = text('Not set', '未设置');
    }
    const error = element('span', 'error');
    row.append(element('span', '', command.description), keys,
               button(text('Set', '设置'),
                      () => recordShortcut(extension, index, keys, error)),
               button(text('Clear', '清除'),
                      () => handler.clearCommandKey(extension.id, index)),
               checkbox(text('Global', '全局'), command.global,
                        (on) => handler.setCommandScope(extension.id, index,
                                                        on)),
               error);
    body.appendChild(row);
  });
}

function renderSites(extension, body) {
  if (!extension.canChangeSiteAccess) {
    return;
  }
  const row = element('div', 'row');
  const select = document.createElement('select');
  const choices = [
    [SiteAccess.kOnClick, text('On click', '点击时')],
    [SiteAccess.kOnSpecificSites, text('On specific sites', '在指定网站上')],
    [SiteAccess.kOnAllSites, text('On all sites', '在所有网站上')],
  ];
  for (const [value, label] of choices) {
    const option = element('option', '', label);
    option.value = String(value);
    option.selected = value === extension.siteAccess;
    select.appendChild(option);
  }
  select.addEventListener(
      'change', () => handler.setSiteAccess(extension.id,
                                            Number(select.value)));
  row.append(element('span', '', text('Site access', '网站访问')), select);
  body.appendChild(row);
  if (extension.siteAccess !== SiteAccess.kOnSpecificSites) {
    return;
  }
  const list = element('ul');
  for (const site of extension.sites) {
    const item = element('li', '', site + ' ');
    item.appendChild(button(text('Remove', '移除'),
                            () => handler.removeSite(extension.id, site)));
    list.appendChild(item);
  }
  const add = element('div', 'row');
  const input = document.createElement('input');
  input.placeholder = 'example.com';
  const error = element('span', 'error');
  add.append(input, button(text('Add', '添加'), async () => {
    error.textContent = (await handler.addSite(extension.id, input.value)).error;
  }), error);
  body.append(list, add);
}

function renderPermissions(title, permissions, body) {
  if (permissions.length === 0) {
    return;
  }
  body.appendChild(element('div', 'meta', title));
  const list = element('ul');
  for (const permission of permissions) {
    list.appendChild(element('li', '', permission.text));
  }
  body.appendChild(list);
}

function renderExtension(extension) {
  const enabled = extension.state === ExtensionState.kEnabled;
  const box = element('section', 'extension' + (enabled ? '' : ' off'));
  box.dataset.id = extension.id;
  const icon = document.createElement('img');
  icon.alt = '';
  icon.addEventListener('error', () => { icon.style.visibility = 'hidden'; });
  icon.src = extension.iconUrl.url;
  const body = element('div', 'body');
  body.append(
      element('div', 'name', extension.name),
      element('div', 'meta',
              [extension.version, extension.source, extension.size,
               stateText(extension.state)].filter((part) => part).join(' · ')),
      element('div', 'description', extension.description));
  const row = element('div', 'row');
  if (extension.state === ExtensionState.kNeedsApproval) {
    row.appendChild(button(text('Accept and turn on', '同意并开启'),
                           () => handler.grantPermissionsAndEnable(
                               extension.id)));
  } else {
    row.appendChild(checkbox(text('On', '开启'), enabled,
                             (on) => handler.setEnabled(extension.id, on)));
  }
  row.append(
      checkbox(text('Pinned', '固定'), extension.pinned,
               (on) => handler.setPinned(extension.id, on)),
      checkbox(text('Allow file URLs', '允许访问文件网址'),
               extension.fileAccess,
               (on) => handler.setFileAccess(extension.id, on)));
  if (extension.hasOptions) {
    row.appendChild(button(text('Options', '选项'),
                           () => handler.openOptions(extension.id)));
  }
  if (extension.fromStore) {
    row.appendChild(button(text('View in store', '在应用商店查看'),
                           () => handler.openStorePage(extension.id)));
  }
  row.append(button(text('Site settings', '网站设置'),
                    () => handler.openSitePage(extension.id)),
             button(text('Remove', '移除'),
                    () => handler.uninstall(extension.id)));
  body.appendChild(row);
  renderSites(extension, body);
  renderPermissions(text('Permissions', '权限'), extension.permissions, body);
  renderPermissions(text('New permissions', '新权限'),
                    extension.newPermissions, body);
  renderCommands(extension, body);
  box.append(icon, body);
  return box;
}

function render(snapshot) {
  const summary = document.getElementById('summary');
  summary.textContent = snapshot.current.name;
  const list = document.getElementById('extensions');
  list.textContent = '';
  if (snapshot.extensions.length === 0) {
    list.appendChild(element('div', 'empty', text('No extensions', '没有扩展')));
  }
  for (const extension of snapshot.extensions) {
    list.appendChild(renderExtension(extension));
  }
  const store = element('div', 'row');
  store.appendChild(button(text('Open the store', '打开应用商店'),
                           () => handler.openStore()));
  list.appendChild(store);
}

async function main() {
  document.getElementById('title').textContent = text('Extensions', '扩展');
  router.onChanged.addListener(render);
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());
  render((await handler.getSnapshot()).snapshot);
  document.body.dataset.ready = '1';
}

main();
