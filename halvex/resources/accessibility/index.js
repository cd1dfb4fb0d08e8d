// The accessibility page's front end over the platform's back end: asks
// for the tree of open pages and lists them.
function render(pages) {
  const list = document.getElementById('pages');
  list.textContent = '';
  for (const page of pages || []) {
    const row = document.createElement('div');
    row.textContent = page.name + ' ' + page.url;
    list.appendChild(row);
  }
}
window.addEventListener('DOMContentLoaded', () => {
  for (const el of document.querySelectorAll('[data-i18n]')) {
    el.textContent = loadTimeData.data[el.getAttribute('data-i18n')] || '';
  }
  if (window.chrome && chrome.send) {
    chrome.send('requestNativeUITree', []);
  }
});
window.accessibility = {render};
