// The page half of Halvex's page translation. It runs in the translate world
// of a page next to the platform's translate driver, stands in for the
// element library the driver expects (google.translate.TranslateService),
// splits the page into segments and hands them to the browser in batches
// through window.__halvex, writes the answers back, translates what the page
// adds later, and restores the page's own text on request.
// This file must stay ASCII: the two non-ASCII characters it needs are
// written as escapes.
(function() {
  'use strict';

  var BLOCK = new Set([
    'P', 'LI', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'TD', 'TH', 'DT', 'DD',
    'BLOCKQUOTE', 'FIGCAPTION', 'CAPTION', 'LABEL', 'BUTTON', 'SUMMARY',
    'LEGEND', 'OPTION', 'DIV', 'SECTION', 'ARTICLE', 'ASIDE', 'HEADER',
    'FOOTER', 'MAIN', 'NAV', 'UL', 'OL', 'DL', 'TABLE', 'TBODY', 'THEAD',
    'TFOOT', 'TR', 'FORM', 'FIELDSET', 'DETAILS', 'BODY'
  ]);
  var SKIP = new Set([
    'SCRIPT', 'STYLE', 'NOSCRIPT', 'TEXTAREA', 'INPUT', 'SELECT', 'IFRAME',
    'SVG', 'CANVAS', 'CODE', 'PRE', 'KBD', 'SAMP', 'MATH', 'VIDEO', 'AUDIO',
    'OBJECT', 'EMBED', 'TEMPLATE'
  ]);
  // Skipped, yet carried inside a segment as inline markup.
  var INLINE_SKIPPED = new Set(['CODE', 'KBD', 'SAMP']);
  var BLOCK_DISPLAY =
      new Set(['block', 'list-item', 'table-cell', 'flex', 'grid']);
  var LT = '\u2039';
  var GT = '\u203a';
  var LETTER = /\p{L}/u;
  var ESCAPED = /[\u2039\u203a]/g;
  var TAG = /<(\/?)x(\d+)>/g;

  var segments = [];
  var nodeToSegment = new Map();
  var observer = null;
  var changed = [];
  var changeTimer = null;
  var writing = 0;
  // Ids not handed out yet: pending[pendingHead..] (the head moves instead
  // of shifting the array, so a long page drains in linear time).
  var pending = [];
  var pendingHead = 0;
  var inFlight = new Map();
  var nextBatch = 1;
  var delivered = 0;
  var finished = false;
  var cancelled = false;
  var progressCb = null;
  var state = 'idle';

  function escapeAngles(text) {
    return text.replace(/</g, LT).replace(/>/g, GT);
  }

  function unescapeAngles(text) {
    return text.replace(ESCAPED, function(c) {
      return c === LT ? '<' : '>';
    });
  }

  function stripTags(text) {
    return text.replace(TAG, '');
  }

  function upperTag(el) {
    return String(el.tagName).toUpperCase();
  }

  function skipped(el) {
    return SKIP.has(upperTag(el)) || el.getAttribute('translate') === 'no' ||
        (el.classList !== undefined && el.classList.contains('notranslate')) ||
        el.isContentEditable === true;
  }

  function isBlock(el) {
    if (BLOCK.has(el.tagName)) {
      return true;
    }
    var style = window.getComputedStyle(el);
    return !!style && BLOCK_DISPLAY.has(style.display);
  }

  function hasBlockChild(el) {
    for (var child = el.firstElementChild; child;
         child = child.nextElementSibling) {
      if (isBlock(child) && !skipped(child)) {
        return true;
      }
    }
    return false;
  }

  function worthTranslating(text) {
    return LETTER.test(text) && text.trim().length > 1;
  }

  function pendingCount() {
    return pending.length - pendingHead;
  }

  function clearPending() {
    pending = [];
    pendingHead = 0;
  }

  function isStaleId(id) {
    var segment = segments[id];
    return !segment || segment.stale;
  }

  // Moves `nodes` into `parent` in place of its children.
  function setChildren(parent, nodes) {
    var fragment = document.createDocumentFragment();
    for (var i = 0; i < nodes.length; ++i) {
      fragment.appendChild(nodes[i]);
    }
    parent.replaceChildren(fragment);
  }

  function makeSegment(node) {
    if (nodeToSegment.has(node)) {
      return null;
    }
    var text = '';
    var inline = [];
    var left = [];
    var found = false;
    for (var child = node.firstChild; child; child = child.nextSibling) {
      if (child.nodeType === Node.TEXT_NODE) {
        text += escapeAngles(child.data);
        found = true;
      } else if (child.nodeType === Node.ELEMENT_NODE) {
        if (skipped(child) && !INLINE_SKIPPED.has(upperTag(child))) {
          left.push(child);
          continue;
        }
        inline.push(child);
        var k = inline.length;
        text += '<x' + k + '>' +
            (child.tagName === 'BR' ? '' : escapeAngles(child.textContent)) +
            '</x' + k + '>';
        found = true;
      }
    }
    if (!found || !worthTranslating(stripTags(text))) {
      return null;
    }
    var segment = {
      id: segments.length,
      node: node,
      originals: Array.from(node.childNodes),
      inlineOriginals: inline.map(function(el) {
        return Array.from(el.childNodes);
      }),
      text: text,
      inline: inline,
      left: left,
      done: false,
      stale: false
    };
    nodeToSegment.set(node, segment.id);
    return segment;
  }

  function makeTextRun(textNode) {
    var segment = {
      id: segments.length,
      node: null,
      textNode: textNode,
      originals: [textNode.data],
      inlineOriginals: [],
      text: escapeAngles(textNode.data),
      inline: [],
      left: [],
      done: false,
      stale: false
    };
    nodeToSegment.set(textNode, segment.id);
    return segment;
  }

  // Finds the segments under `root` in document order. The walk keeps its
  // own stack, so a page nested a hundred thousand deep does not exhaust the
  // script's.
  function collect(root) {
    var stack = [];
    function enter(el) {
      if (!el || el.nodeType !== Node.ELEMENT_NODE || skipped(el) ||
          el.tagName === 'BR') {
        return;
      }
      if (!hasBlockChild(el) && (isBlock(el) || el === document.body)) {
        var segment = makeSegment(el);
        if (segment) {
          segments.push(segment);
        }
        return;
      }
      stack.push(el.firstChild);
    }
    enter(root);
    while (stack.length) {
      var child = stack[stack.length - 1];
      if (!child) {
        stack.pop();
        continue;
      }
      stack[stack.length - 1] = child.nextSibling;
      if (child.nodeType === Node.TEXT_NODE) {
        if (worthTranslating(child.data) && !nodeToSegment.has(child)) {
          segments.push(makeTextRun(child));
        }
      } else if (child.nodeType === Node.ELEMENT_NODE) {
        if (isBlock(child) || hasBlockChild(child)) {
          enter(child);
        } else if (!skipped(child)) {
          var segment = makeSegment(child);
          if (segment) {
            segments.push(segment);
          }
        }
      }
    }
  }

  // Hands out what is near the viewport first, then by position.
  function order() {
    var h = window.innerHeight || 800;
    for (var i = 0; i < segments.length; ++i) {
      var segment = segments[i];
      var el = segment.node ||
          (segment.textNode ? segment.textNode.parentElement : null);
      var top = el ? el.getBoundingClientRect().top : 1e9;
      segment.top = top;
      segment.vis = top >= -h && top <= 1.5 * h ? 0 : 1;
    }
    clearPending();
    pending = segments.map(function(segment) {
      return segment.id;
    });
    pending.sort(function(a, b) {
      return segments[a].vis - segments[b].vis ||
          segments[a].top - segments[b].top;
    });
  }

  // Every change the script makes to the page goes through here, so that
  // it never comes back as one of the page's own.
  function write(fn) {
    ++writing;
    try {
      fn();
    } finally {
      if (observer) {
        observer.takeRecords();
      }
      --writing;
    }
  }

  // The new children of an element segment for `translation`: placeholder
  // tags put the segment's inline elements back (each at most once, where
  // its tag first opens); stray tags never reach the page.
  function rebuild(segment, translation) {
    var nodes = [];
    var placed = new Set();
    var open = 0;
    var openStart = 0;
    var last = 0;
    function addText(text) {
      if (text) {
        nodes.push(document.createTextNode(unescapeAngles(text)));
      }
    }
    function finish(n, end) {
      var content = unescapeAngles(stripTags(translation.slice(openStart, end)));
      var el = segment.inline[n - 1];
      if (el && !placed.has(n)) {
        nodes.push(el);
        if (el.tagName !== 'BR' && content.trim() !== '' &&
            content !== el.textContent) {
          el.textContent = content;
        }
        placed.add(n);
      } else if (content) {
        nodes.push(document.createTextNode(content));
      }
      open = 0;
    }
    var tag = new RegExp(TAG.source, 'g');
    var match;
    while ((match = tag.exec(translation))) {
      var closing = match[1] === '/';
      var n = Number(match[2]);
      if (open) {
        if (closing) {
          if (n === open) {
            finish(open, match.index);
            last = tag.lastIndex;
          }
          continue;
        }
        finish(open, match.index);
        last = match.index;
      }
      addText(translation.slice(last, match.index));
      last = tag.lastIndex;
      if (!closing) {
        open = n;
        openStart = tag.lastIndex;
      }
    }
    if (open) {
      finish(open, translation.length);
    } else {
      addText(translation.slice(last));
    }
    for (var i = 0; i < segment.inline.length; ++i) {
      if (!placed.has(i + 1)) {
        nodes.push(segment.inline[i]);
      }
    }
    return nodes.concat(segment.left);
  }

  function writeBack(segment, translation) {
    if (cancelled || segment.done || segment.stale) {
      return;
    }
    segment.done = true;
    if (typeof translation !== 'string') {
      return;
    }
    if (!segment.node) {
      write(function() {
        segment.textNode.data = unescapeAngles(translation);
      });
      return;
    }
    var nodes = rebuild(segment, translation);
    write(function() {
      setChildren(segment.node, nodes);
    });
  }

  function report(percent, done, error) {
    if (progressCb) {
      try {
        progressCb(percent, done, error);
      } catch (e) {
        // The driver's own failure must not stop the write-back.
      }
    }
  }

  function stopObserving() {
    if (observer) {
      observer.disconnect();
      observer = null;
    }
    if (changeTimer !== null) {
      clearTimeout(changeTimer);
      changeTimer = null;
    }
    changed = [];
  }

  function onMutations(records) {
    if (writing || (state !== 'translating' && state !== 'translated')) {
      return;
    }
    for (var i = 0; i < records.length; ++i) {
      var record = records[i];
      if (record.type === 'characterData') {
        changed.push(record.target);
      } else if (record.type === 'childList') {
        for (var j = 0; j < record.addedNodes.length; ++j) {
          changed.push(record.addedNodes[j]);
        }
      }
    }
    if (changed.length && changeTimer === null) {
      changeTimer = setTimeout(collectChanges, 250);
    }
  }

  // A change inside a translated segment supersedes it: its new content is
  // the new original.
  function collectChanges() {
    changeTimer = null;
    var nodes = changed;
    changed = [];
    var before = segments.length;
    var body = document.body;
    var handled = new Set();
    for (var i = 0; i < nodes.length; ++i) {
      var node = nodes[i];
      var owner = null;
      for (var n = node; n && n !== body; n = n.parentNode) {
        if (nodeToSegment.has(n)) {
          owner = n;
          break;
        }
      }
      var root;
      if (owner && nodeToSegment.get(owner) >= before) {
        // Made in this pass: it holds the content as it is now.
        continue;
      }
      if (owner) {
        var segment = segments[nodeToSegment.get(owner)];
        if (segment) {
          segment.stale = true;
        }
        nodeToSegment.delete(owner);
        root = owner.nodeType === Node.TEXT_NODE ? owner.parentElement : owner;
      } else {
        root = node.nodeType === Node.TEXT_NODE ? node.parentNode : node;
      }
      if (!root || root.nodeType !== Node.ELEMENT_NODE || !body ||
          !body.contains(root) || handled.has(root)) {
        continue;
      }
      handled.add(root);
      collect(root);
    }
    for (var id = before; id < segments.length; ++id) {
      pending.push(id);
    }
  }

  function next(maxChars) {
    if (state !== 'translating' && state !== 'translated') {
      return '';
    }
    while (pendingCount() && isStaleId(pending[pendingHead])) {
      ++pendingHead;
    }
    if (!pendingCount()) {
      clearPending();
      return inFlight.size ? '' : 'done';
    }
    var taken = [];
    var ids = [];
    var chars = 0;
    while (pendingCount() && (!taken.length || chars < maxChars)) {
      var id = pending[pendingHead];
      if (isStaleId(id)) {
        ++pendingHead;
        continue;
      }
      var text = segments[id].text;
      if (taken.length && chars + text.length > maxChars) {
        break;
      }
      ++pendingHead;
      taken.push([id, text]);
      ids.push(id);
      chars += text.length;
    }
    if (pendingHead > 1024 && pendingHead * 2 > pending.length) {
      pending = pending.slice(pendingHead);
      pendingHead = 0;
    }
    if (!taken.length) {
      return '';
    }
    var b = nextBatch++;
    inFlight.set(b, ids);
    return JSON.stringify({b: b, s: taken});
  }

  // Progress after an answer; the page is finished once nothing is waiting
  // or out.
  function answered() {
    if (finished) {
      return true;
    }
    var done = !pendingCount() && !inFlight.size;
    if (done) {
      finished = true;
      state = 'translated';
    }
    report(
        Math.min(
            100, Math.round(100 * delivered / Math.max(1, segments.length))),
        done, 0);
    return true;
  }

  function deliver(delivery) {
    var parsed = delivery;
    if (typeof parsed === 'string') {
      try {
        parsed = JSON.parse(parsed);
      } catch (e) {
        return false;
      }
    }
    if (!parsed || typeof parsed !== 'object' || !inFlight.has(parsed.b)) {
      return false;
    }
    inFlight.delete(parsed.b);
    var pairs = Array.isArray(parsed.t) ? parsed.t : [];
    for (var i = 0; i < pairs.length; ++i) {
      var pair = pairs[i];
      if (!Array.isArray(pair) || !Number.isInteger(pair[0])) {
        continue;
      }
      var segment = segments[pair[0]];
      if (segment && !segment.done) {
        writeBack(segment, pair[1]);
        ++delivered;
      }
    }
    return answered();
  }

  function fail(b) {
    var ids = inFlight.get(b);
    if (!ids) {
      return false;
    }
    inFlight.delete(b);
    for (var i = 0; i < ids.length; ++i) {
      var segment = segments[ids[i]];
      if (segment && !segment.done) {
        segment.done = true;
        ++delivered;
      }
    }
    return answered();
  }

  function abort(code) {
    if (state !== 'translating') {
      return false;
    }
    stopObserving();
    clearPending();
    inFlight.clear();
    state = 'error';
    report(0, true, typeof code === 'number' && code ? code : 1);
    return true;
  }

  function restoreAll() {
    stopObserving();
    cancelled = true;
    state = 'idle';
    clearPending();
    inFlight.clear();
    var restored = segments;
    write(function() {
      for (var i = 0; i < restored.length; ++i) {
        var segment = restored[i];
        if (!segment.done || segment.stale) {
          continue;
        }
        if (!segment.node) {
          segment.textNode.data = segment.originals[0];
          continue;
        }
        for (var j = 0; j < segment.inline.length; ++j) {
          setChildren(segment.inline[j], segment.inlineOriginals[j]);
        }
        setChildren(segment.node, segment.originals);
      }
    });
    segments = [];
    nodeToSegment = new Map();
  }

  function translatePage(src, dst, onProgress) {
    // Translating again always starts from the page's own text.
    if (segments.length) {
      restoreAll();
    }
    progressCb = typeof onProgress === 'function' ? onProgress : null;
    cancelled = false;
    finished = false;
    delivered = 0;
    inFlight.clear();
    segments = [];
    nodeToSegment = new Map();
    stopObserving();
    var body = document.body;
    if (body) {
      collect(body);
    }
    order();
    state = 'translating';
    observer = new MutationObserver(onMutations);
    if (body) {
      observer.observe(body, {childList: true, characterData: true,
                              subtree: true});
    }
    if (!segments.length) {
      finished = true;
      state = 'translated';
      report(100, true, 0);
    } else {
      report(0, false, 0);
    }
  }

  function status() {
    return JSON.stringify({
      state: state,
      total: segments.length,
      delivered: delivered,
      pending: pendingCount(),
      inFlight: inFlight.size
    });
  }

  window.__halvex = {
    status: status,
    next: next,
    deliver: deliver,
    abort: abort,
    fail: fail
  };

  if (!window.google) {
    window.google = {};
  }
  if (!window.google.translate) {
    window.google.translate = {};
  }
  window.google.translate.TranslateService = function() {
    return {
      isAvailable: function() {
        return true;
      },
      getDetectedLanguage: function() {
        return 'und';
      },
      translatePage: function(src, dst, onProgress) {
        translatePage(src, dst, onProgress);
      },
      restore: function() {
        restoreAll();
      }
    };
  };

  if (window.cr && window.cr.googleTranslate &&
      typeof window.cr.googleTranslate.onTranslateElementLoad === 'function') {
    window.cr.googleTranslate.onTranslateElementLoad();
  }
})();
