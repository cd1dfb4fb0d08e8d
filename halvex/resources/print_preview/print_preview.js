import {loadTimeData} from './strings.m.js';

let page = 1;
let pages = 1;
function update() {
  document.getElementById('page-of').textContent = loadTimeData
      .getString('halvexPageOf').replace('$1', page).replace('$2', pages);
}
document.getElementById('previous').onclick = () => {
  page = Math.max(1, page - 1);
  update();
};
document.getElementById('next').onclick = () => {
  page = Math.min(pages, page + 1);
  update();
};
for (const el of document.querySelectorAll('[data-i18n]')) {
  el.textContent = loadTimeData.getString(el.getAttribute('data-i18n'));
}
update();
