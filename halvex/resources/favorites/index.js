// The favorites page: every space with its tree of favorites and folders.
// The browser pushes a bare "changed" and the page asks for a new
// snapshot. Every value is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {NodeKind, OpenMode, PageCallbackRouter, PageHandlerFactory, PageHandlerRemote} from './favorites.mojom-webui.js';

const text = applyLook(loadTimeData.data);
const router = new PageCallbackRouter();
const handler = new PageHandlerRemote();

function button(label, action) {
  const b = document.createElement('button');
  b.className = 'plain';
  b.textContent = label;
  b.addEventListener('click', action);
  return b;
}

function renderNode(node) {
  const box = document.createElement('div');
  box.className = node.kind === NodeKind.kFolder ? 'folder' : 'entry';
  box.dataset.id = node.id;
  const line = document.createElement('div');
  line.className = 'node';
  if (node.kind === NodeKind.kEntry) {
    // The site's icon from the browser's favicon source (chrome://favicon2
    // on the browser's own origin); a page without one gets a default.
    const icon = document.createElement('img');
    icon.className = 'site-icon';
    icon.alt = '';
    icon.width = icon.height = 16;
    icon.addEventListener('error', () => icon.remove());
    icon.src = '//favicon2/?size=32&pageUrl=' + encodeURIComponent(node.url);
    line.appendChild(icon);
  }
  const name = document.createElement('span');
  name.className = 'name';
  name.textContent = node.title || node.url;
  line.appendChild(name);
  if (node.kind === NodeKind.kEntry) {
    const address = document.createElement('span');
    address.className = 'address';
    address.textContent = node.url;
    line.append(address,
                button(text('Open', '打开'),
                       () => handler.open(node.id, OpenMode.kActivate)),
                button(text('Copy', '复制'), () => handler.copyUrls([node.id])));
  }
  line.appendChild(
      button(text('Remove', '移除'), () => handler.remove([node.id])));
  box.appendChild(line);
  if (node.children.length > 0) {
    const children = document.createElement('div');
    children.className = 'children';
    for (const child of node.children) {
      children.appendChild(renderNode(child));
    }
    box.appendChild(children);
  }
  return box;
}

function render(snapshot) {
  const spaces = document.getElementById('spaces');
  spaces.textContent = '';
  if (!snapshot.loaded) {
    const line = document.createElement('div');
    line.className = 'empty';
    line.textContent = text('The library is loading', '资料库正在载入');
    spaces.appendChild(line);
    return;
  }
  for (const space of snapshot.spaces) {
    const section = document.createElement('section');
    section.className = 'space' + (space.current ? ' current' : '');
    section.dataset.space = space.id;
    const heading = document.createElement('h2');
    if (/^[a-z0-9.]+$/.test(space.icon)) {
      const icon = document.createElement('img');
      icon.alt = '';
      // A symbol the system cannot draw leaves no gap.
      icon.addEventListener('error', () => icon.remove());
      icon.src = 'space-symbol/' + space.icon + '.png';
      heading.appendChild(icon);
    }
    const name = document.createElement('span');
    name.textContent = space.name;
    heading.appendChild(name);
    const card = document.createElement('div');
    card.className = 'card';
    if (space.nodes.length === 0) {
      const line = document.createElement('div');
      line.className = 'empty';
      line.textContent = text('No favorites', '没有收藏');
      card.appendChild(line);
    }
    for (const node of space.nodes) {
      card.appendChild(renderNode(node));
    }
    section.append(heading, card);
    spaces.appendChild(section);
  }
}

async function refresh() {
  render((await handler.getSnapshot()).snapshot);
}

async function main() {
  document.getElementById('title').textContent = text('Favorites', '收藏');
  router.onChanged.addListener(refresh);
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());
  await refresh();
  document.body.dataset.ready = '1';
}

main();
