// The notice for a platform page Halvex does not serve: the address that
// was asked for (from this page's "address" query), a way to open it once,
// and the list of every such page. Every text is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageHandlerFactory, PageHandlerRemote} from './unsupported.mojom-webui.js';

const text = applyLook(loadTimeData.data);

function renderPages(handler, pages) {
  const list = document.getElementById('pages');
  list.textContent = '';
  for (const page of pages) {
    const row = document.createElement('div');
    row.className = 'row blocked';
    const host = document.createElement('span');
    host.className = 'value host';
    host.textContent = 'halvex://' + page.host;
    row.appendChild(host);
    if (page.internalOnly) {
      const tag = document.createElement('span');
      tag.className = 'tag internal-only';
      tag.textContent = text('debugging page', '调试页面');
      row.appendChild(tag);
    }
    const open = document.createElement('button');
    open.className = 'plain open-page';
    open.textContent = text('Open', '打开');
    open.addEventListener(
        'click', () => handler.openBlockedPage('halvex://' + page.host + '/'));
    row.appendChild(open);
    list.appendChild(row);
  }
}

async function main() {
  const address = new URLSearchParams(location.search).get('address') || '';
  document.getElementById('title').textContent =
      text('This page is not part of Halvex', '此页面不属于 Halvex');
  document.getElementById('message').textContent = text(
      'Halvex does not offer this internal page of the platform. You can ' +
          'still open it once.',
      'Halvex 不提供平台的这个内部页面。你仍然可以打开它一次。');
  document.getElementById('address').textContent = address;
  const factory = PageHandlerFactory.getRemote();
  const handler = new PageHandlerRemote();
  factory.createPageHandler(handler.$.bindNewPipeAndPassReceiver());
  const open = document.getElementById('open');
  open.textContent = text('Open anyway', '仍然打开');
  open.hidden = !address;
  open.addEventListener('click', () => handler.openBlockedPage(address));
  const showAll = document.getElementById('show-all');
  showAll.textContent = text('Show all unavailable pages', '显示所有不可用的页面');
  const {pages} = await handler.getBlockedPages();
  renderPages(handler, pages);
  showAll.addEventListener('click', () => {
    const list = document.getElementById('pages');
    list.hidden = !list.hidden;
  });
  document.body.dataset.ready = '1';
}

main();
