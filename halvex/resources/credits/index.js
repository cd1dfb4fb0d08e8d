// The credits: every component with its home page and its licence, which
// opens on request. Every text from the browser is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageHandlerFactory, PageHandlerRemote} from './credits.mojom-webui.js';

const text = applyLook(loadTimeData.data);

// Only web addresses become links.
function isWebAddress(address) {
  try {
    const url = new URL(address);
    return url.protocol === 'https:' || url.protocol === 'http:';
  } catch (e) {
    return false;
  }
}

function renderCredit(credit) {
  const card = document.createElement('div');
  card.className = 'card credit';
  const head = document.createElement('div');
  head.className = 'row';
  const title = document.createElement('span');
  title.className = 'value credit-title';
  title.textContent = credit.title;
  head.appendChild(title);
  if (credit.homepage) {
    const home = document.createElement(
        isWebAddress(credit.homepage) ? 'a' : 'span');
    home.className = 'homepage';
    home.textContent = credit.homepage;
    if (home.tagName === 'A') {
      home.href = credit.homepage;
    }
    head.appendChild(home);
  }
  const toggle = document.createElement('button');
  toggle.className = 'plain show-license';
  toggle.textContent = text('Show licence', '显示许可');
  head.appendChild(toggle);
  const license = document.createElement('pre');
  license.className = 'license';
  license.textContent = credit.license;
  license.hidden = true;
  toggle.addEventListener('click', () => {
    license.hidden = !license.hidden;
    toggle.textContent = license.hidden ? text('Show licence', '显示许可') :
                                          text('Hide licence', '隐藏许可');
  });
  card.append(head, license);
  return card;
}

async function main() {
  document.getElementById('title').textContent = text('Credits', '致谢');
  const factory = PageHandlerFactory.getRemote();
  const handler = new PageHandlerRemote();
  factory.createPageHandler(handler.$.bindNewPipeAndPassReceiver());
  const {credits} = await handler.getCredits();
  document.getElementById('summary').textContent = text(
      `Halvex is built with ${credits.length} open-source components.`,
      `Halvex 使用了 ${credits.length} 个开源组件。`);
  const list = document.getElementById('credits');
  list.textContent = '';
  for (const credit of credits) {
    list.appendChild(renderCredit(credit));
  }
  document.body.dataset.ready = '1';
}

main();
