// The settings page: every section is drawn whole from the record the
// browser sends for it, and drawn again from each push of that section.
// Every value from the browser is inserted as text.
import {loadTimeData} from '//resources/js/load_time_data.js';
import {applyLook} from '//resources/halvex/page.js';
import './strings.m.js';
import {PageCallbackRouter, PageHandlerFactory, PageHandlerRemote, TranslateBackend, UpdateState, WindowFrameStyle} from './settings.mojom-webui.js';

const text = applyLook(loadTimeData.data);

const SECTIONS = [
  ['general', 'General', '通用'],
  ['spaces', 'Spaces', '空间'],
  ['site-searches', 'Site searches', '站内搜索'],
  ['languages', 'Languages', '语言'],
  ['translate', 'Translation', '翻译'],
  ['accessibility', 'Accessibility', '辅助功能'],
  ['advanced', 'Advanced', '高级'],
  ['shortcuts', 'Keyboard shortcuts', '键盘快捷键'],
];

const UPDATE_TEXTS = new Map([
  [UpdateState.kIdle, ['Not checked yet', '尚未检查']],
  [UpdateState.kUpToDate, ['Up to date', '已是最新版本']],
  [UpdateState.kChecking, ['Checking…', '正在检查…']],
  [UpdateState.kCheckFailed, ['Check failed', '检查失败']],
  [UpdateState.kAvailable, ['Update available', '有可用的更新']],
  [UpdateState.kDownloading, ['Downloading…', '正在下载…']],
  [UpdateState.kReady, ['Ready to install', '可以安装']],
  [UpdateState.kFailed, ['Update failed', '更新失败']],
]);

const BACKEND_TEXTS = new Map([
  [TranslateBackend.kOnDevice, ['On this Mac', '在这台 Mac 上']],
  [TranslateBackend.kOpenAI, ['OpenAI-compatible service', 'OpenAI 兼容服务']],
  [TranslateBackend.kOff, ['Off', '关闭']],
]);

const FRAME_TEXTS = new Map([
  [WindowFrameStyle.kSolarPanel, ['Solar panel', '太阳能板']],
  [WindowFrameStyle.kHullRivets, ['Hull rivets', '船体铆钉']],
  [WindowFrameStyle.kTelemetry, ['Telemetry', '遥测']],
]);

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

// A label and a value (text or a node), with an optional note at the end.
function row(label, value, note) {
  const line = element('div', 'row');
  line.appendChild(element('span', 'label', label));
  const shown = element('span', 'value');
  if (value instanceof Node) {
    shown.appendChild(value);
  } else {
    shown.textContent = value;
  }
  line.appendChild(shown);
  if (note) {
    line.appendChild(element('span', 'note', note));
  }
  return line;
}

// A list of choices with the current one marked.
function choices(list, current) {
  const box = element('span', 'choices');
  for (const choice of list) {
    const chip = element('span', 'choice', choice.label);
    chip.dataset.value = choice.value;
    if (choice.value === current) {
      chip.classList.add('current');
    }
    box.appendChild(chip);
  }
  return box;
}

function onOff(on) {
  return on ? text('On', '开') : text('Off', '关');
}

function pick(map, value) {
  const pair = map.get(value);
  return pair ? text(pair[0], pair[1]) : '';
}

function when(milliseconds) {
  return Number.isFinite(milliseconds) && milliseconds > 0 ?
      new Date(milliseconds).toLocaleString(document.documentElement.lang) :
      '';
}

// Replaces a section's content by its heading and a card of rows.
function draw(id, rows, empty) {
  const section = document.getElementById(id);
  const [, english, zh] = SECTIONS.find((s) => s[0] === id);
  section.textContent = '';
  section.appendChild(element('h2', '', text(english, zh)));
  const card = element('div', 'card');
  if (rows.length === 0) {
    card.appendChild(element('div', 'empty', empty));
  }
  card.append(...rows);
  section.appendChild(card);
  section.dataset.drawn = String(Number(section.dataset.drawn || 0) + 1);
}

function drawGeneral(general) {
  const rows = [
    row(text('Default browser', '默认浏览器'),
        general.isDefaultBrowser ?
            text('Halvex is your default browser', 'Halvex 是默认浏览器') :
            text('Halvex is not your default browser', 'Halvex 不是默认浏览器')),
    row(text('Page zoom', '页面缩放'),
        choices(general.zoomChoices, general.zoom)),
    row(text('Interface language', '界面语言'),
        choices(general.uiLanguageChoices, general.uiLanguage),
        general.uiLanguageRestart ? text('Restart to apply', '重新启动后生效') :
                                    ''),
    row(text('Preferred languages', '首选语言'),
        general.languages.map((l) => l.label).join(', ')),
    row(text('Search engine', '搜索引擎'),
        choices(general.searchEngineChoices, general.searchEngine)),
    row(text('Site searches', '站内搜索'),
        general.siteSearchNames.join(', '),
        String(general.siteSearchCount)),
    row(text('Library sync folder', '资料库同步文件夹'), general.sync.folder,
        general.sync.enabled ? when(general.sync.lastSync) : ''),
  ];
  if (general.sync.suggestedFolder) {
    rows.push(row(text('Suggested folder', '建议的文件夹'),
                  general.sync.suggestedFolder));
  }
  rows.push(row(text('This device', '这台设备'), general.sync.deviceName,
                general.sync.shareTabs ? text('Shares its tabs', '共享标签页') :
                                         ''));
  for (const device of general.sync.devices) {
    const state = device.quit ? text('quit', '已退出') : '';
    const line = row(device.name,
                     text(`${device.tabCount} tabs`,
                          `${device.tabCount} 个标签页`),
                     [state, when(device.updatedAt)].filter(Boolean).join(' · '));
    line.classList.add('device');
    rows.push(line);
  }
  rows.push(
      row(text('Downloads', '下载位置'), general.downloadFolder),
      row(text('Library', '资料库'),
          text(`${general.spaceCount} spaces, ${general.profileCount} profiles`,
               `${general.spaceCount} 个空间，${general.profileCount} 个个人资料`)),
      row(text('Spaces in the Dock', '程序坞中的空间'),
          onOff(general.dockSpaces)),
      row(text('Translation', '翻译'),
          pick(BACKEND_TEXTS, general.translateBackend),
          general.translateTarget));
  if (general.windowFrame.available) {
    const frame = general.windowFrame;
    rows.push(row(text('Window frame', '窗口边框'),
                  frame.enabled ?
                      `${pick(FRAME_TEXTS, frame.style)} · ${frame.width} pt` :
                      onOff(false)));
  }
  if (general.appIcons.available) {
    const icons = element('span', 'choices');
    for (const icon of general.appIcons.icons) {
      const chip = element('span', 'choice');
      if (icon.preview.startsWith('data:image/png;base64,')) {
        const image = element('img', 'icon-preview');
        image.src = icon.preview;
        image.alt = '';
        chip.appendChild(image);
      }
      chip.appendChild(document.createTextNode(text(icon.nameEn, icon.nameZh)));
      if (icon.id === general.appIcons.icon) {
        chip.classList.add('current');
      }
      icons.appendChild(chip);
    }
    rows.push(row(text('App icon', '应用图标'), icons,
                  general.appIcons.followSystem ?
                      text('Follows the system', '跟随系统') :
                      ''));
  }
  rows.push(row(text('Tips shown', '已显示的提示'), String(general.tipsShown)));
  if (general.importSummary) {
    rows.push(row(text('Last import', '上次导入'), general.importSummary));
  }
  draw('general', rows);
}

function drawSpaces(spaces, profiles) {
  const names = new Map(profiles.map((p) => [p.id, p.name]));
  draw('spaces', spaces.map((space) => {
    const name = element('span');
    const letter = element('span', 'letter', space.letter);
    name.appendChild(letter);
    if (/^[a-z0-9.]+$/.test(space.icon)) {
      // The space's symbol stands in for its letter once drawn; a symbol
      // the system cannot draw leaves the letter.
      const icon = element('img', 'symbol');
      icon.alt = '';
      icon.addEventListener('load', () => letter.replaceWith(icon));
      icon.src = 'space-symbol/' + space.icon + '.png';
    }
    name.appendChild(document.createTextNode(space.name));
    const line = row(names.get(space.profile) || space.profile, name,
                     text(`${space.favorites} favorites · ${space.openTabs} open`,
                          `${space.favorites} 个收藏 · ${space.openTabs} 个打开`));
    line.classList.add('space');
    line.dataset.space = space.id;
    return line;
  }), text('No spaces', '没有空间'));
}

function drawSiteSearches(searches) {
  draw('site-searches', searches.map((search) => {
    const line = row(search.name, search.url, search.host);
    line.classList.add('site-search');
    if (!search.active) {
      line.classList.add('off');
    }
    return line;
  }), text('No site searches', '没有站内搜索'));
}

function drawLanguages(languages) {
  draw('languages', [row(text('Languages you can add', '可添加的语言'),
                         String(languages.length),
                         languages.slice(0, 3).map((l) => l.label).join(', '))]);
}

function drawTranslate(translate) {
  const rows = [
    row(text('Translate with', '翻译方式'),
        pick(BACKEND_TEXTS, translate.backend)),
    row(text('Translate into', '翻译为'),
        choices(translate.targetChoices, translate.target),
        translate.targetName),
  ];
  if (translate.backend === TranslateBackend.kOpenAI) {
    rows.push(row(text('Service', '服务'),
                  [translate.openai.endpoint, translate.openai.model]
                      .filter(Boolean).join(' · '),
                  translate.openai.hasKey ? `••••${translate.openai.keyHint}` :
                                            text('No key', '没有密钥')));
  }
  if (translate.setupHint) {
    rows.push(row(text('Setup', '设置'), translate.setupHint));
  }
  for (const language of translate.neverLanguages) {
    rows.push(row(text('Never translate', '从不翻译'), language.label));
  }
  for (const site of translate.neverSites) {
    rows.push(row(text('Never translate', '从不翻译'), site));
  }
  for (const always of translate.always) {
    rows.push(row(text('Always translate', '总是翻译'), always.name,
                  always.targetName));
  }
  for (const pack of translate.languagePacks) {
    rows.push(row(text('Language pack', '语言包'), pack));
  }
  draw('translate', rows);
}

function drawAccessibility(accessibility) {
  const rows = [
    row(text('Caret browsing', '光标浏览'), onOff(accessibility.caretBrowsing)),
  ];
  if (accessibility.focusHighlightAvailable) {
    rows.push(row(text('Focus highlight', '焦点高亮'),
                  onOff(accessibility.focusHighlight)));
  }
  if (accessibility.liveCaptionAvailable) {
    rows.push(row(text('Live caption', '实时字幕'),
                  onOff(accessibility.liveCaption)));
  }
  rows.push(row(text('Minimum font size', '最小字号'),
                choices(accessibility.minFontSizeChoices,
                        accessibility.minFontSize)));
  draw('accessibility', rows);
}

function drawAdvanced(advanced) {
  const privacy = advanced.privacy;
  const rows = [
    row(text('Block third-party cookies', '阻止第三方 Cookie'),
        onOff(privacy.blockThirdPartyCookies)),
    row(text('HTTPS only', '仅限 HTTPS'), onOff(privacy.httpsOnly)),
    row(text('Secure DNS', '安全 DNS'), onOff(privacy.secureDns)),
    row(text('Preload pages', '预加载网页'), onOff(privacy.preload)),
    row(text('Do Not Track', '请勿跟踪'), onOff(privacy.doNotTrack)),
    row(text('Memory saver', '节省内存'), onOff(advanced.memorySaver)),
    row(text('Version', '版本'), advanced.version, advanced.chromiumVersion),
  ];
  // No update framework: the update row is left out.
  if (advanced.update) {
    const update = advanced.update;
    const progress = update.state === UpdateState.kDownloading &&
            Number(update.expected) > 0 ?
        `${Math.floor(Number(update.received) * 100 /
                      Number(update.expected))}%` :
        when(update.lastCheck);
    rows.push(row(text('Updates', '更新'),
                  [pick(UPDATE_TEXTS, update.state), update.version]
                      .filter(Boolean).join(' '),
                  progress));
  }
  draw('advanced', rows);
}

function drawShortcuts(groups) {
  const rows = [];
  for (const group of groups) {
    for (const shortcut of group.rows) {
      const keys = element('span', 'keys');
      for (const key of shortcut.keys) {
        keys.appendChild(element('span', 'key', key));
      }
      rows.push(row(shortcut.label, keys, group.title));
    }
  }
  draw('shortcuts', rows);
}

async function main() {
  document.title = text('Settings', '设置');
  document.getElementById('title').textContent = text('Settings', '设置');
  const nav = document.getElementById('sections');
  for (const [id, english, zh] of SECTIONS) {
    const link = element('a', '', text(english, zh));
    link.href = '#' + id;
    nav.appendChild(link);
  }

  const router = new PageCallbackRouter();
  router.onGeneralChanged.addListener(drawGeneral);
  router.onSpacesChanged.addListener(drawSpaces);
  router.onSiteSearchesChanged.addListener(drawSiteSearches);
  router.onTranslateChanged.addListener(drawTranslate);
  router.onAccessibilityChanged.addListener(drawAccessibility);
  router.onAdvancedChanged.addListener(drawAdvanced);
  const handler = new PageHandlerRemote();
  PageHandlerFactory.getRemote().createPageHandler(
      router.$.bindNewPipeAndPassRemote(),
      handler.$.bindNewPipeAndPassReceiver());

  // Asked in the order the sections are drawn; General comes after the
  // browser's default-browser check, so it is awaited last.
  const general = handler.getGeneral();
  const [spaces, searches, languages, translate, accessibility, advanced,
         shortcuts] = await Promise.all([
    handler.getSpaces(), handler.getSiteSearches(), handler.getLanguages(),
    handler.getTranslate(), handler.getAccessibility(), handler.getAdvanced(),
    handler.getShortcuts(),
  ]);
  drawSpaces(spaces.spaces, spaces.profiles);
  drawSiteSearches(searches.siteSearches);
  drawLanguages(languages.languages);
  drawTranslate(translate.translate);
  drawAccessibility(accessibility.accessibility);
  drawAdvanced(advanced.advanced);
  drawShortcuts(shortcuts.groups);
  drawGeneral((await general).general);
  document.body.dataset.ready = '1';
}

main();
