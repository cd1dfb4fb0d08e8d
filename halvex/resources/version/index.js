// The version page: the build, the system and the folders, one row per
// field; every value is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageHandlerFactory, PageHandlerRemote} from './version.mojom-webui.js';

const text = applyLook(loadTimeData.data);

const FIELDS = [
  ['productName', 'Product', '产品'],
  ['productVersion', 'Version', '版本'],
  ['chromiumVersion', 'Chromium', 'Chromium'],
  ['revision', 'Revision', '修订版本'],
  ['officialBuild', 'Build', '版本类型'],
  ['os', 'Operating system', '操作系统'],
  ['architecture', 'Architecture', '架构'],
  ['userDataDir', 'User data folder', '用户数据文件夹'],
  ['profilePath', 'Profile folder', '个人资料文件夹'],
  ['executablePath', 'Program', '程序'],
  ['commandLine', 'Command line', '命令行'],
];

function shown(key, info) {
  if (key === 'officialBuild') {
    return info.officialBuild ? text('Official build', '正式版本') :
                                text('Developer build', '开发者版本');
  }
  return info[key];
}

async function main() {
  document.getElementById('title').textContent =
      text('About this version', '关于此版本');
  const factory = PageHandlerFactory.getRemote();
  const handler = new PageHandlerRemote();
  factory.createPageHandler(handler.$.bindNewPipeAndPassReceiver());
  const {info} = await handler.getVersionInfo();
  const fields = document.getElementById('fields');
  fields.textContent = '';
  const lines = [];
  for (const [key, english, zh] of FIELDS) {
    const row = document.createElement('div');
    row.className = 'row';
    row.dataset.field = key;
    const label = document.createElement('span');
    label.className = 'label';
    label.textContent = text(english, zh);
    const value = document.createElement('span');
    value.className = 'value';
    value.textContent = shown(key, info);
    row.append(label, value);
    fields.appendChild(row);
    lines.push(label.textContent + ': ' + value.textContent);
  }
  const copy = document.getElementById('copy');
  copy.textContent = text('Copy', '复制');
  copy.addEventListener('click', () => {
    if (navigator.clipboard) {
      navigator.clipboard.writeText(lines.join('\n')).catch(() => {});
    }
  });
  document.body.dataset.ready = '1';
}

main();
