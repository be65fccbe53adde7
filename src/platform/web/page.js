// The page's side of the web runtime: the game's files before the program
// starts, keys, echo, live regions, message boxes, the browser's voice and
// Web Audio. The program calls in through page_calls.cpp.
// (No destructuring in for-of here: the minifier of -O2 breaks it.)

var vtPage = (function () {
  // The page as it was loaded, before anything changed it: a compiled game
  // is offered as this page with another game in it.
  var pageAsLoaded = document.documentElement.cloneNode(true);
  var GAME = '/game';
  var BOX_KEYS = { Enter: 13, Space: 32, Escape: 27, Y: 89, N: 78 };
  // Keys the game never sees: modifiers alone, the locks and the keys
  // screen readers take for themselves (their combinations with these
  // never reach the page).
  var IGNORED = [16, 17, 18, 20, 45, 91, 92, 93, 144, 145];
  // Browser commands a player expects to keep (F5, F11, F12; Ctrl+L, R, T,
  // W, N, Tab; Alt+F4, Alt+Tab and the like go through the rule below).
  var BROWSER_KEYS = [116, 122, 123];

  var game = { name: '', files: [] };
  var keys = [];
  var wake = null;
  var wakeTimer = null;
  var box = null;
  var decoded = {};
  var voices = [];
  var ended = false;
  var announcedInTurn = { assertive: false, polite: false };
  var readyResolve;
  // What tests of the page watch: `ready` once the game has started, the
  // `log` of what it did, and the page's `audioContext`.
  var api = {
    ready: new Promise(function (resolve) { readyResolve = resolve; }),
    log: []
  };
  window.vantorel = api;

  function $(id) { return document.getElementById(id); }

  function bytesOf(base64) {
    var text = atob(base64);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  function base64Of(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    return btoa(parts.join(''));
  }

  // Bytes kept as a string of one character each, as storage keeps text.
  function binaryOf(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    return parts.join('');
  }

  function progressKey() { return 'vantorel:' + game.name + ':progress.ini'; }

  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }

  function writeGameFile(path, bytes) {
    var parts = path.split('/');
    var folder = GAME;
    for (var i = 0; i + 1 < parts.length; ++i) {
      folder += '/' + parts[i];
      if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
    }
    FS.writeFile(GAME + '/' + path, bytes);
  }

  function audioContext() {
    if (!api.audioContext) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      api.audioContext = new Context();
    }
    return api.audioContext;
  }

  function decodeMedia() {
    var ctx = audioContext();
    if (!ctx) return Promise.resolve();
    var waits = [];
    game.files.forEach(function (entry) {
      if (!/\.(wav|mp3)$/i.test(entry[0])) return;
      var bytes = bytesOf(entry[1]);
      waits.push(ctx.decodeAudioData(bytes.buffer).then(function (buffer) {
        decoded[GAME + '/' + entry[0]] = buffer;
      }, function () {}));
    });
    return Promise.all(waits);
  }

  // Browsers list their voices late; a page without any goes on after a
  // short wait.
  function loadVoices() {
    if (!window.speechSynthesis) return Promise.resolve();
    speechSynthesis.addEventListener('voiceschanged', function () { voices = speechSynthesis.getVoices(); });
    voices = speechSynthesis.getVoices();
    if (voices.length) return Promise.resolve();
    return new Promise(function (resolve) {
      var done = function () { voices = speechSynthesis.getVoices(); resolve(); };
      speechSynthesis.addEventListener('voiceschanged', done, { once: true });
      setTimeout(done, 300);
    });
  }

  function prepare() {
    game = JSON.parse($('vantorel-game').textContent);
    var start = performance.now();
    FS.mkdir(GAME);
    var hasProgram = false;
    game.files.forEach(function (entry) {
      writeGameFile(entry[0], bytesOf(entry[1]));
      if (entry[0] === 'vantorel') hasProgram = true;
    });
    // A game still being written: the program plays cards.txt, and its
    // compile puts the game after an empty runtime.
    if (!hasProgram) {
      FS.writeFile(GAME + '/vantorel', new Uint8Array(0));
      FS.writeFile(GAME + '/dd.dat', new Uint8Array(0));
    }
    var store = storage();
    var saved = store && store.getItem(progressKey());
    if (saved !== null && saved !== undefined) {
      var bytes = new Uint8Array(saved.length);
      for (var i = 0; i < saved.length; ++i) bytes[i] = saved.charCodeAt(i) & 0xff;
      FS.writeFile(GAME + '/progress.ini', bytes);
    }
    FS.chdir(GAME);
    if (game.name) $('vt-game').setAttribute('aria-label', game.name);
    return Promise.all([decodeMedia(), loadVoices()]).then(function () {
      api.prepareMs = performance.now() - start;
    });
  }

  function addLog(kind, text) { api.log.push({ kind: kind, text: text }); }

  // ---- keys

  function modifierBits(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0); }

  function queueKey(code, shift) {
    keys.push({ code: code, shift: shift });
    if (wake) wake();
  }

  function onKeyDown(e) {
    var code = e.keyCode;
    if (ended || e.metaKey) return;
    if (IGNORED.indexOf(code) >= 0 || BROWSER_KEYS.indexOf(code) >= 0 || !code) return;
    var ctx = api.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    var shift = modifierBits(e);
    // Combinations with Ctrl or Alt reach the game, but the browser keeps
    // its own meaning for them.
    if (!e.ctrlKey && !e.altKey) e.preventDefault();
    queueKey(code, shift);
  }

  // ---- speech and the live regions

  // A live region reads only a change: every text is a new node, and texts
  // of one turn of the program stay together.
  function announce(text, assertive) {
    var which = assertive ? 'assertive' : 'polite';
    var region = $('vt-' + which);
    if (!announcedInTurn[which]) {
      region.textContent = '';
      announcedInTurn[which] = true;
      setTimeout(function () { announcedInTurn[which] = false; }, 0);
    }
    var line = document.createElement('div');
    line.textContent = text;
    region.appendChild(line);
  }

  function pickVoice() {
    var lang = (document.documentElement.lang || navigator.language || 'en').toLowerCase();
    var base = lang.split('-')[0];
    var exact = null, near = null;
    for (var i = 0; i < voices.length; ++i) {
      var v = (voices[i].lang || '').toLowerCase().replace('_', '-');
      if (!exact && v === lang) exact = voices[i];
      if (!near && v.split('-')[0] === base) near = voices[i];
    }
    return exact || near || voices[0];
  }

  // ---- boxes

  function openBox(title, text, yesNo) {
    closeBox();
    var dialog = document.createElement('div');
    dialog.className = 'vt-dialog';
    dialog.setAttribute('role', 'alertdialog');
    dialog.setAttribute('aria-modal', 'true');
    dialog.setAttribute('aria-labelledby', 'vt-box-title');
    dialog.setAttribute('aria-describedby', 'vt-box-text');
    var heading = document.createElement('h2');
    heading.id = 'vt-box-title';
    heading.textContent = title;
    var body = document.createElement('p');
    body.id = 'vt-box-text';
    body.textContent = text;
    var row = document.createElement('div');
    var names = yesNo ? [['Yes', BOX_KEYS.Y], ['No', BOX_KEYS.N]] : [['OK', BOX_KEYS.Enter]];
    var buttons = names.map(function (pair) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = pair[0];
      // A press by pointer or screen reader answers as its key would;
      // one by the keyboard already came as that key.
      button.addEventListener('click', function () { if (!keys.length) queueKey(pair[1], 0); });
      row.appendChild(button);
      return button;
    });
    dialog.appendChild(heading);
    dialog.appendChild(body);
    dialog.appendChild(row);
    var backdrop = document.createElement('div');
    backdrop.id = 'vt-box';
    backdrop.appendChild(dialog);
    $('vt-game').appendChild(backdrop);
    box = { element: backdrop, buttons: buttons };
    buttons[0].focus();
  }

  function closeBox() {
    if (!box) return;
    box.element.remove();
    box = null;
    $('vt-game').focus();
  }

  // ---- sound: one player per decoded file, each on its own gains

  var players = [];

  function makePlayer(path) {
    var ctx = audioContext();
    var buffer = decoded[path];
    if (!ctx || !buffer) return -1;
    var gain = ctx.createGain();
    gain.channelCount = 2;
    gain.channelCountMode = 'explicit';
    gain.channelInterpretation = 'speakers';
    var splitter = ctx.createChannelSplitter(2);
    var left = ctx.createGain(), right = ctx.createGain();
    var merger = ctx.createChannelMerger(2);
    gain.connect(splitter);
    splitter.connect(left, 0);
    splitter.connect(right, 1);
    left.connect(merger, 0, 0);
    right.connect(merger, 0, 1);
    merger.connect(ctx.destination);
    var player = {
      buffer: buffer, gain: gain, left: left, right: right, source: null,
      running: false, loop: false, offset: 0, startedAt: 0, rate: 1
    };
    var id = players.indexOf(null);
    if (id < 0) { id = players.length; players.push(player); } else players[id] = player;
    return id;
  }

  function positionOf(p) {
    if (!p.running) return p.offset;
    var t = p.offset + (p.gain.context.currentTime - p.startedAt) * p.rate;
    if (p.loop) return t % p.buffer.duration;
    return Math.min(t, p.buffer.duration);
  }

  function silence(p) {
    if (!p.source) return;
    p.source.onended = null;
    try { p.source.stop(); } catch (e) {}
    p.source.disconnect();
    p.source = null;
  }

  function start(p) {
    silence(p);
    var ctx = p.gain.context;
    var source = ctx.createBufferSource();
    source.buffer = p.buffer;
    source.loop = p.loop;
    source.playbackRate.value = p.rate;
    source.connect(p.gain);
    source.start(0, Math.min(p.offset, p.buffer.duration));
    p.source = source;
    p.startedAt = ctx.currentTime;
  }

  var audio = {
    open: function () { return audioContext() !== null; },
    make: makePlayer,
    run: function (id, loop) {
      var p = players[id];
      p.loop = loop;
      p.running = true;
      start(p);
    },
    halt: function (id) {
      var p = players[id];
      p.offset = positionOf(p);
      p.running = false;
      silence(p);
    },
    seek: function (id, seconds) {
      var p = players[id];
      p.offset = Math.max(0, seconds);
      if (p.running) start(p);
    },
    position: function (id) { return positionOf(players[id]); },
    length: function (id) { return players[id].buffer.duration; },
    gains: function (id, volume, left, right) {
      var p = players[id];
      p.gain.gain.value = volume;
      p.left.gain.value = left;
      p.right.gain.value = right;
    },
    rate: function (id, rate) {
      var p = players[id];
      p.offset = positionOf(p);
      p.startedAt = p.gain.context.currentTime;
      p.rate = rate;
      if (p.source) p.source.playbackRate.value = rate;
    },
    free: function (id) {
      var p = players[id];
      silence(p);
      p.gain.disconnect();
      players[id] = null;
    }
  };

  // ---- files the page keeps

  function download(name, blob) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  function fileName(name) { return (name || 'game').replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_'); }

  // The player page of a compiled game: this page with the compiled game
  // in place of cards.txt, beside the same media.
  function playerPage(compiled) {
    var files = [['vantorel', base64Of(compiled)]];
    game.files.forEach(function (entry) {
      if (entry[0] !== 'vantorel' && entry[0].toLowerCase() !== 'cards.txt') files.push(entry);
    });
    var json = JSON.stringify({ name: game.name, files: files }).replace(/</g, '\\u003c');
    var page = pageAsLoaded.cloneNode(true);
    page.querySelector('#vantorel-game').textContent = json;
    return '<!DOCTYPE html>\n' + page.outerHTML + '\n';
  }

  function fileWritten(path) {
    var name = path.slice(path.lastIndexOf('/') + 1).toLowerCase();
    if (name === 'progress.ini') {
      var store = storage();
      if (store) {
        try { store.setItem(progressKey(), binaryOf(FS.readFile(path))); } catch (e) {}
      }
    } else if (name === 'output.exe') {
      var html = playerPage(FS.readFile(path));
      download(fileName(game.name) + '.html', new Blob([html], { type: 'text/html' }));
    }
  }

  function downloadDebugLog(e) {
    e.preventDefault();
    var path = GAME + '/debuglog.txt';
    var bytes = FS.analyzePath(path).exists ? FS.readFile(path) : new Uint8Array(0);
    download('debuglog.txt', new Blob([bytes], { type: 'text/plain' }));
  }

  function timeOfDay() {
    var d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
  }

  var seedParam = new URLSearchParams(location.search).get('seed');
  var fixedSeed = seedParam !== null && /^\d+$/.test(seedParam) ? Number(seedParam) : -1;

  $('vt-game').addEventListener('keydown', onKeyDown);
  $('vt-debuglog').addEventListener('click', downloadDebugLog);
  $('vt-game').focus();

  return {
    prepare: prepare,
    echo: function (text) { $('vt-echo').textContent = text; },
    title: function (text) { document.title = text; },
    announce: announce,
    nextKey: function () { return keys.shift(); },
    wait: function (ms) {
      readyResolve();
      if (keys.length) return Promise.resolve();
      return new Promise(function (resolve) {
        var done = function () {
          wake = null;
          clearTimeout(wakeTimer);
          resolve();
        };
        wake = done;
        if (ms >= 0) wakeTimer = setTimeout(done, ms);
      });
    },
    openBox: openBox,
    focusButton: function (index) { if (box) box.buttons[index].focus(); },
    closeBox: closeBox,
    timeOfDay: timeOfDay,
    fixedSeed: function () { return fixedSeed; },
    log: addLog,
    ended: function () {
      ended = true;
      var text = 'The game has ended. Close the page or reload it to play again.';
      $('vt-echo').textContent = text;
      announce(text, true);
      document.body.setAttribute('data-ended', '1');
      readyResolve();
    },
    voiceAvailable: function () { return voices.length > 0; },
    // A voice that fails leaves the text to the live regions.
    speak: function (text, purge, rate) {
      try {
        if (purge) speechSynthesis.cancel();
        if (!text) return;
        var u = new SpeechSynthesisUtterance(text);
        var voice = pickVoice();
        if (voice) { u.lang = voice.lang; u.voice = voice; }
        u.rate = Math.min(10, Math.max(0.1, rate));
        speechSynthesis.speak(u);
      } catch (e) {
        if (text) announce(text, purge);
      }
    },
    speaking: function () {
      return voices.length > 0 && (speechSynthesis.speaking || speechSynthesis.pending);
    },
    audio: audio,
    fileWritten: fileWritten
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('vt-game');
  vtPage.prepare().then(function () { removeRunDependency('vt-game'); }, function (e) {
    vtPage.announce('The game cannot start: ' + e, true);
  });
});
