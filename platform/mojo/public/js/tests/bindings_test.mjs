// Runs the generated pipe_test.mojom-webui.js against messages the C++
// bindings wrote (page_pipe_script_unittest.cc):
//   node bindings_test.mjs <folder of the generated script> <cases.json>
// Each good message must decode to the values below and encode back to the
// same bytes; each bad one must be refused by a receiver for the same
// reason as in C++. Exits 1 on the first difference.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [scriptDir, casesPath] = process.argv.slice(2);
const gen = await import(
    pathToFileURL(path.join(scriptDir, 'pipe_test.mojom-webui.js')).href);
const {mojo} = await import(
    pathToFileURL(path.join(scriptDir, 'pipe_test_bindings.js')).href);
const cases = JSON.parse(fs.readFileSync(casesPath, 'utf8'));

const everything = () => ({
  flag: true,
  i8: -8,
  u8: 200,
  i16: -1600,
  u16: 60000,
  i32: -320000,
  u32: 4000000000,
  i64: -6400000000000n,
  u64: 18000000000000000000n,
  f32: 1.5,
  f64: -2.25,
  otherFlag: false,
  text: 'héllo 世界',
  maybeText: null,
  address: {url: 'https://a.test/path?q=1'},
  bits: [true, false, true, true, false, false, false, false, true],
  numbers: [1, -2, 3],
  words: ['', 'one', 'два'],
  choices: [{value: 'v', label: 'Label'}],
  maybeChoice: null,
  shade: gen.Shade.kAuto,
  shades: [gen.Shade.kLight, gen.Shade.kDark],
});

const general = {
  isDefaultBrowser: false,
  canSetDefaultBrowser: true,
  zoom: '110%',
  zoomChoices: [{value: '110%', label: '110%'}],
  uiLanguage: 'zh-CN',
  uiLanguageChoices: [],
  uiLanguageRestart: true,
  languages: [],
  searchEngine: 'google',
  searchEngineChoices: [],
  siteSearchNames: ['Wiki', '维基'],
  siteSearchCount: 4,
  sync: {
    folder: 'iCloud Drive/Halvex',
    enabled: true,
    suggestedFolder: '',
    lastSync: 1700000000000.5,
    deviceName: '',
    shareTabs: false,
    devices: [{
      name: 'Mini',
      tabCount: 12,
      updatedAt: 1699999999999,
      quit: false,
      recording: true,
    }],
  },
  downloadFolder: '~/Downloads',
  spaceCount: 5,
  profileCount: 2,
  dockSpaces: true,
  translateBackend: gen.TranslateBackend.kOff,
  translateTarget: 'English',
  windowFrame: {
    available: true,
    enabled: false,
    style: gen.WindowFrameStyle.kTelemetry,
    width: 16,
  },
  appIcons: {
    available: false,
    icons: [{id: 'classic', nameZh: '经典', nameEn: 'Classic', preview: ''}],
    followSystem: true,
    icon: '',
    light: '',
    dark: '',
  },
  tipsShown: 3,
  helpAvailable: true,
  importSummary: 'Imported 3 bookmarks',
};

const advanced = (withUpdate) => ({
  privacy: {
    blockThirdPartyCookies: false,
    httpsOnly: true,
    secureDns: false,
    preload: false,
    doNotTrack: true,
  },
  memorySaver: true,
  version: 'Halvex 0.1.0',
  chromiumVersion: '156.0.8078.114',
  update: withUpdate ? {
    state: gen.UpdateState.kDownloading,
    version: '0.2.0',
    expected: 5000000000n,
    received: 1234n,
    autoDownload: false,
    lastCheck: 1.25,
  } :
                       null,
});

const fakeHandle = () => ({send() {}, setReader() {}, close() {}});

// name: [ordinal, flags, request id, record spec, expected value]
const expectations = {
  echo: [0, 1, 1n, gen.PageHandler_Echo_ParamsSpec, {value: everything()}],
  echo_optionals: [
    0, 1, 2n, gen.PageHandler_Echo_ParamsSpec, {
      value: {
        ...everything(),
        maybeText: 'maybe\0',
        maybeChoice: {value: '', label: ''},
        address: {url: ''},
      },
    },
  ],
  general: [1, 2, 7n, gen.PageHandler_GetGeneral_ResponseParamsSpec, {general}],
  advanced: [
    2, 2, 8n, gen.PageHandler_GetAdvanced_ResponseParamsSpec,
    {advanced: advanced(false)},
  ],
  advanced_update: [
    2, 2, 8n, gen.PageHandler_GetAdvanced_ResponseParamsSpec,
    {advanced: advanced(true)},
  ],
  attach: [7, 0, 0n, gen.PageHandler_Attach_ParamsSpec, null],
  attach_no_page: [7, 0, 0n, gen.PageHandler_Attach_ParamsSpec, null],
};

const fromHex = (hex) => Uint8Array.from(
    hex.match(/../g) || [], (pair) => parseInt(pair, 16));
const toHex = (bytes) =>
    Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');

let failures = 0;
function check(name, fn) {
  try {
    fn();
  } catch (e) {
    failures++;
    console.error(`${name}: ${e.stack || e}`);
  }
}

for (const c of cases.good) {
  check(c.name, () => {
    const [ordinal, flags, requestId, spec, expected] = expectations[c.name];
    const bytes = fromHex(c.hex);
    const handles = Array.from({length: c.handles}, fakeHandle);
    const header = mojo.readHeader(bytes);
    assert.deepEqual(header, {ordinal, flags, requestId});
    const value = mojo.decodeBody(bytes, handles, spec);
    if (expected) {
      assert.deepEqual(value, expected);
    } else {
      assert.ok(value.other instanceof gen.PageHandlerPendingReceiver);
      assert.equal(value.other.handle, handles[0]);
      assert.equal(value.page ? value.page.handle : null, handles[1] ?? null);
    }
    const encoded = mojo.encodeMessage(ordinal, flags, requestId, spec, value);
    assert.equal(toHex(encoded.bytes), c.hex);
    assert.equal(encoded.handles.length, c.handles);
  });
}

// Each bad message goes to a receiver, as a C++ peer would send it.
const refusals = [];
for (const c of cases.bad) {
  const receiver = new gen.PageHandlerReceiver(new Proxy({}, {
    get: (target, method) => () => {
      throw new Error(`${c.name}: ${String(method)} ran`);
    },
  }));
  const [mine, theirs] = mojo.createPipe();
  receiver.$.bindHandle(mine);
  let disconnected = false;
  receiver.$.onConnectionError.addListener(() => {
    disconnected = true;
  });
  theirs.send(fromHex(c.hex), Array.from({length: c.handles}, fakeHandle));
  refusals.push({c, receiver, isDisconnected: () => disconnected});
}

// Each bad reply goes to a remote waiting for GetGeneral.
const replyRefusals = [];
for (const c of cases.bad_replies) {
  const remote = new gen.PageHandlerRemote();
  const theirs = remote.$.bindNewPipeAndPassReceiver().handle;
  theirs.setReader(() => {}, () => {});
  const outcome =
      remote.getGeneral().then(() => 'answered', () => 'rejected');
  theirs.send(fromHex(c.hex), Array.from({length: c.handles}, fakeHandle));
  replyRefusals.push({c, remote, outcome});
}
for (const {c, remote, outcome} of replyRefusals) {
  const result = await outcome;
  check(c.name, () => {
    assert.equal(result, 'rejected');
    assert.equal(remote.$.endpoint.badMessages.length, 1);
    assert.ok(
        remote.$.endpoint.badMessages[0].includes(c.reason),
        remote.$.endpoint.badMessages[0]);
  });
}

// A JS remote and receiver talk to each other over a page pipe.
const echoed = await (async () => {
  const remote = new gen.PageHandlerRemote();
  const receiver = new gen.PageHandlerReceiver({
    echo: (value) => ({value}),
    depth: (node) => {
      let depth = 0;
      for (let n = node; n; n = n.next) {
        depth++;
      }
      return {depth};
    },
  });
  receiver.$.bindHandle(remote.$.bindNewPipeAndPassReceiver().handle);
  const [echo, depth] = await Promise.all([
    remote.echo(everything()),
    remote.depth({name: 'a', next: {name: 'b', next: null}}),
  ]);
  return {echo, depth};
})();
check('remote to receiver', () => {
  assert.deepEqual(echoed.echo, {value: everything()});
  assert.deepEqual(echoed.depth, {depth: 2});
});

// The embedder's broker binds the factory and makes the pipes.
check('interface broker', () => {
  const bound = [];
  const made = [];
  mojo.setInterfaceBroker({
    bindInterface: (name, handle) => bound.push([name, handle]),
    createPipe: () => {
      const pipe = mojo.createLocalPipe();
      made.push(pipe);
      return pipe;
    },
  });
  gen.PageHandlerFactory.getRemote();
  mojo.setInterfaceBroker(null);
  assert.equal(made.length, 1);
  assert.equal(bound.length, 1);
  assert.equal(bound[0][0], 'halvex_test.pipe_test.mojom.PageHandlerFactory');
  assert.equal(bound[0][1], made[0][1]);
});

await new Promise((resolve) => setTimeout(resolve, 50));
for (const {c, receiver, isDisconnected} of refusals) {
  check(c.name, () => {
    assert.equal(receiver.$.endpoint.badMessages.length, 1);
    assert.ok(
        receiver.$.endpoint.badMessages[0].includes(c.reason),
        receiver.$.endpoint.badMessages[0]);
    assert.ok(isDisconnected());
  });
}

if (failures) {
  console.error(`${failures} case(s) differ`);
  process.exit(1);
}
