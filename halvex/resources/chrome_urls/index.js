// The list of Halvex's internal pages, each a halvex:// link with its name
// in the UI language.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';

const PAGES = [
  ['settings', 'Settings', '设置'],
  ['extensions', 'Extensions', '扩展程序'],
  ['favorites', 'Favorites', '收藏'],
  ['footprints', 'Footprints', '足迹'],
  ['sites', 'Sites', '网站'],
  ['developer', 'Developer', '开发者'],
  ['version', 'Version', '版本'],
  ['flags', 'Flags', '实验功能'],
  ['components', 'Components', '组件'],
  ['credits', 'Credits', '致谢'],
];

function render(data) {
  const text = applyLook(data);
  document.getElementById('title').textContent =
      text('Halvex pages', 'Halvex 页面');
  const list = document.getElementById('pages');
  list.textContent = '';
  for (const [host, english, chineseName] of PAGES) {
    const row = document.createElement('li');
    const link = document.createElement('a');
    link.href = 'halvex://' + host + '/';
    link.textContent = text(english, chineseName);
    const address = document.createElement('span');
    address.className = 'note';
    address.textContent = 'halvex://' + host;
    row.append(link, address);
    list.appendChild(row);
  }
}

render(loadTimeData.data);
document.body.dataset.ready = '1';
