// Shared by Halvex's pages: fills every element that names a load-time
// string with its text, in the UI language the browser chose.
export function fillStrings(data) {
  for (const el of document.querySelectorAll('[data-i18n]')) {
    const key = el.getAttribute('data-i18n');
    if (Object.prototype.hasOwnProperty.call(data, key)) {
      el.textContent = data[key];
    }
  }
  document.documentElement.lang = data.language || 'en';
}
