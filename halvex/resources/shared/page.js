// Shared by Halvex's pages (chrome://resources/halvex/page.js).

// Fills every element that names a load-time string with its text, in the
// UI language the browser chose.
export function fillStrings(data) {
  for (const el of document.querySelectorAll('[data-i18n]')) {
    const key = el.getAttribute('data-i18n');
    if (Object.prototype.hasOwnProperty.call(data, key)) {
      el.textContent = data[key];
    }
  }
  document.documentElement.lang = data.language || 'en';
}

// The page's language and accent colour from the shared load-time strings;
// returns a chooser of the English or Chinese form of a text.
export function applyLook(data) {
  const chinese = data.language === 'zh-CN';
  document.documentElement.lang = chinese ? 'zh-CN' : 'en';
  if (/^#[0-9a-f]{6}$/.test(data.accent || '')) {
    document.documentElement.style.setProperty('--accent', data.accent);
  }
  return (english, zh) => chinese ? zh : english;
}

// A new element of `tag` with an optional class and text content (always
// inserted as text).
export function element(tag, className, content) {
  const node = document.createElement(tag);
  if (className) {
    node.className = className;
  }
  if (content !== undefined) {
    node.textContent = content;
  }
  return node;
}
