// What the browser tests share: the build's files, a page server on the
// loopback address, Chromium with spies on speech, the live regions and the
// sound, and keys sent by their Windows virtual-key codes.
import { execFile } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, cpSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, extname, normalize, sep } from 'node:path';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';

const here = new URL('.', import.meta.url).pathname;
export const source = resolve(process.env.VT_SOURCE ?? join(here, '../..'));
export const dist = resolve(process.env.VT_DIST ?? join(source, 'build/dist'));
export const author = resolve(process.env.VT_AUTHOR ?? join(source, 'build/vantorel-author'));
export const runtimePage = resolve(process.env.VT_WEB_RUNTIME ?? join(dist, 'web/vantorel-web.html'));
export const samplePage = join(dist, 'web/index.html');
// The same game on the smaller page, which needs the browser's JSPI.
export const sampleJspiPage = join(dist, 'web/index-jspi.html');
const chromium = process.env.VT_CHROMIUM ?? '/usr/lib/chromium/chromium';

const run = promisify(execFile);

export function tempDir(t) {
  const dir = mkdtempSync(join(tmpdir(), 'vt-web-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  return dir;
}

// vantorel-author with these arguments; its exit status does not throw.
export async function tool(args) {
  try {
    const { stdout, stderr } = await run(author, args, { maxBuffer: 64 << 20 });
    return { status: 0, stdout, stderr };
  } catch (e) {
    if (typeof e.code !== 'number') throw e;
    return { status: e.code, stdout: e.stdout, stderr: e.stderr };
  }
}

// A copy of a game folder with the build's menu sounds, as a player's folder has them.
export function gameCopy(t, folder) {
  const dir = join(tempDir(t), 'game');
  cpSync(folder, dir, { recursive: true });
  cpSync(join(dist, 'sounds/menu'), join(dir, 'sounds/menu'), { recursive: true });
  return dir;
}

export async function exportPage(folder, output, extra = []) {
  const r = await tool(['export', '--runtime', runtimePage, '--output', output, ...extra, folder]);
  if (r.status !== 0) throw new Error(`export failed (${r.status}): ${r.stdout}${r.stderr}`);
  return output;
}

// The game element's JSON of a page file.
export function gameOf(pagePath) {
  const html = readFileSync(pagePath, 'latin1');
  const open = '<script type="application/json" id="vantorel-game">';
  const start = html.indexOf(open) + open.length;
  return JSON.parse(Buffer.from(html.slice(start, html.indexOf('</script>', start)), 'latin1').toString('utf8'));
}

// Serves `root` on 127.0.0.1 at a port of the system's choosing.
export async function serve(t, root) {
  const types = { '.html': 'text/html; charset=utf-8', '.wav': 'audio/wav', '.mp3': 'audio/mpeg' };
  const server = createServer((req, res) => {
    const path = normalize(join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
    if (!path.startsWith(root + sep) || !existsSync(path) || !statSync(path).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': types[extname(path)] ?? 'application/octet-stream' });
    res.end(readFileSync(path));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  t.after(() => new Promise((ok) => server.close(ok)));
  return `http://127.0.0.1:${server.address().port}`;
}

export async function launch(t) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio'],
  });
  t.after(() => browser.close());
  return browser;
}

// Runs in the page before its own scripts: a voice the test controls (or
// none), every utterance and every live-region line recorded, and a tap on
// everything that reaches the speakers.
function spies(withVoice) {
  const spoken = [];
  const regions = [];
  window.vtSpy = { spoken, regions, peaks: [] };
  if (withVoice !== null) {
    const voices = withVoice ? [{ name: 'Test voice', lang: 'en-US', voiceURI: 'test', localService: true, default: true }] : [];
    window.SpeechSynthesisUtterance = class {
      constructor(text) { this.text = text; this.rate = 1; this.voice = null; this.lang = ''; }
      addEventListener() {}
    };
    const synth = {
      speaking: false, pending: false, paused: false, onvoiceschanged: null,
      getVoices: () => voices,
      speak: (u) => spoken.push({ text: u.text, rate: u.rate, at: performance.now() }),
      cancel: () => spoken.push({ cancel: true, at: performance.now() }),
      pause() {}, resume() {}, addEventListener() {}, removeEventListener() {},
    };
    Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  }
  document.addEventListener('DOMContentLoaded', () => {
    for (const name of ['assertive', 'polite']) {
      const region = document.getElementById('vt-' + name);
      if (!region) continue;
      new MutationObserver((changes) => {
        for (const c of changes)
          for (const n of c.addedNodes)
            if (n.textContent) regions.push({ region: name, text: n.textContent, at: performance.now() });
      }).observe(region, { childList: true, subtree: true, characterData: true });
    }
  });
  // Every connection to a destination also feeds an analyser of ours.
  const connect = AudioNode.prototype.connect;
  const taps = new Map();
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      let tap = taps.get(target.context);
      if (!tap) {
        tap = target.context.createAnalyser();
        tap.fftSize = 2048;
        taps.set(target.context, tap);
        window.vtSpy.loudness = () => {
          const data = new Float32Array(tap.fftSize);
          tap.getFloatTimeDomainData(data);
          let peak = 0;
          for (const v of data) peak = Math.max(peak, Math.abs(v));
          return peak;
        };
      }
      connect.call(this, tap);
    }
    return connect.call(this, target, ...rest);
  };
}

// A new page of a fresh profile; `voice` true gives the browser one voice,
// false none, null leaves the browser's own speech as it is. `storage`
// entries go into localStorage before the page starts, and `prelude` runs
// in it before its scripts. Unless `ready` is false, the game has started.
export async function openGame(browser, url, { voice = true, storage = {}, context, prelude, ready = true } = {}) {
  const ctx = context ?? (await browser.createBrowserContext());
  const page = await ctx.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.evaluateOnNewDocument(spies, voice);
  if (Object.keys(storage).length)
    await page.evaluateOnNewDocument((entries) => {
      if (!sessionStorage.getItem('vt-seeded')) {
        for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
        sessionStorage.setItem('vt-seeded', '1');
      }
    }, storage);
  if (prelude) await page.evaluateOnNewDocument(prelude);
  await page.goto(url);
  if (ready) await page.evaluate(() => window.vantorel.ready);
  return { page, context: ctx };
}

export const log = (page) => page.evaluate(() => window.vantorel.log.slice());
export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Key names as key scripts write them, to Windows virtual-key codes.
const named = {
  "'": 222, ',': 188, '-': 189, '.': 190, '/': 191, ';': 186, '=': 187, '[': 219, '\\': 220,
  ']': 221, '`': 192, Backspace: 8, Delete: 46, Down: 40, End: 35, Enter: 13, Equals: 187,
  Esc: 27, Home: 36, Insert: 45, Left: 37, Minus: 189, NumDecimal: 110, NumDivide: 111,
  NumMinus: 109, NumMultiply: 106, NumPlus: 107, PgDn: 34, PgUp: 33, Right: 39, Space: 32,
  Tab: 9, Up: 38,
};

// "Ctrl+Shift+Space" as {code, shift, ctrl, alt}.
export function parseKey(token) {
  const parts = token.split('+');
  let name = parts.pop();
  if (name === '' && parts.length) name = '+';  // no such key: fails below
  const key = { code: 0, shift: parts.includes('Shift'), ctrl: parts.includes('Ctrl'), alt: parts.includes('Alt') };
  if (parts.some((p) => !['Shift', 'Ctrl', 'Alt'].includes(p))) throw new Error(`no key ${token}`);
  if (/^[A-Z0-9]$/.test(name)) key.code = name.charCodeAt(0);
  else if (/^F([1-9]|1[0-9]|2[0-4])$/.test(name)) key.code = 111 + Number(name.slice(1));
  else if (/^Num[0-9]$/.test(name)) key.code = 96 + Number(name.slice(3));
  else if (/^VK[0-9]+$/.test(name)) key.code = Number(name.slice(2));
  else if (name in named) key.code = named[name];
  else throw new Error(`no key ${token}`);
  return key;
}

export const sameKey = (a, b) =>
  a.code === b.code && a.shift === b.shift && a.ctrl === b.ctrl && a.alt === b.alt;

// Presses a key as the keyboard would: a trusted keydown with its code.
export async function press(page, token) {
  const key = typeof token === 'string' ? parseKey(token) : token;
  const modifiers = (key.alt ? 1 : 0) | (key.ctrl ? 2 : 0) | (key.shift ? 8 : 0);
  const cdp = await page.createCDPSession();
  const event = { modifiers, windowsVirtualKeyCode: key.code, nativeVirtualKeyCode: key.code, key: '' };
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...event });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  await cdp.detach();
}

// Waits until the page's log holds `count` entries of these kinds; the
// entries so far either way.
export async function waitForLog(page, kinds, count, timeoutMs = 5000) {
  try {
    await page.waitForFunction(
      (k, n) => window.vantorel.log.filter((e) => k.includes(e.kind)).length >= n,
      { timeout: timeoutMs, polling: 5 }, kinds, count);
  } catch {
    // told by the comparison that follows
  }
  return (await log(page)).filter((e) => kinds.includes(e.kind));
}

// The open box as the accessibility tree shows it, or nothing.
export async function boxInTree(page) {
  const find = (node) => {
    if (!node) return null;
    if (node.role === 'alertdialog') return node;
    for (const c of node.children ?? []) {
      const found = find(c);
      if (found) return found;
    }
    return null;
  };
  return find(await page.accessibility.snapshot({ interestingOnly: true }));
}

// A key script's items as the scripted player reads them.
export function scriptItems(text) {
  const items = [];
  for (const word of text.replace(/#[^\n]*/g, ' ').split(/\s+/).filter(Boolean)) {
    if (word === 'yes' || word === 'no') items.push({ kind: 'answer', yes: word === 'yes' });
    else if (word === 'wait') items.push({ kind: 'wait' });
    else if (items.length && items.at(-1).kind === 'wait' && items.at(-1).seconds === undefined)
      items.at(-1).seconds = Number(word);
    else {
      const held = word.startsWith('~');
      items.push({ kind: 'key', held, key: parseKey(held ? word.slice(1) : word) });
    }
  }
  return items;
}

// `play` run on the game: its transcript, one array of fields a line.
export async function playTranscript(args, keysFile, game) {
  const r = await tool(['play', ...args, '--keys', keysFile, game]);
  if (r.status !== 0) throw new Error(`play failed (${r.status}): ${r.stderr}`);
  return r.stdout.split('\n').filter(Boolean).map((l) => l.split('\t'));
}

// What the page spoke and showed: its "say" texts, and "box" as play
// prints it (title, tab, text).
export const spokenAndShown = (entries) =>
  entries.filter((e) => e.kind === 'say' || e.kind === 'box').map((e) => `${e.kind}\t${e.text}`);

// What play printed of the same: an "ask" is the Yes/No box it answered.
export const transcriptSpokenAndShown = (lines) =>
  lines.filter((l) => ['say', 'box', 'ask'].includes(l[0]))
    .map((l) => (l[0] === 'ask' ? `box\t${l[1]}\t${l[2]}` : l.join('\t')));

const SHOWN = ['say', 'box'];

// Plays a key script in the page in step with play's transcript of it:
// each key goes in where play pressed it, a key play held for a pause
// ("~KEY") while the page pauses, every other one only once the pauses
// before it are over; OK boxes, which play answers by itself, get Enter.
// Returns how long each key took to be spoken, in ms of the page's clock.
export async function playAlong(page, lines, script) {
  const items = scriptItems(script);
  const idle = items.filter((i) => i.kind === 'key' && !i.held);
  const held = items.filter((i) => i.kind === 'key' && i.held);
  let shown = 0;
  let lastEvent = Date.now();
  let pauseUntil = 0;
  let holdSinceKey = false;
  let pressedAt = null;
  const keyToSpeech = [];
  const synced = async () => {
    ++shown;
    await waitForLog(page, SHOWN, shown);
    lastEvent = Date.now();
  };
  for (const [kind, ...fields] of lines) {
    if (kind === 'say') {
      await synced();
      // Only a reply that no pause holds back tells how fast the page answers.
      if (pressedAt !== null && !holdSinceKey) {
        const spokenAt = await page.evaluate((since) => {
          const heard = [...window.vtSpy.spoken, ...window.vtSpy.regions].filter((s) => s.text && s.at >= since);
          return heard.length ? Math.min(...heard.map((s) => s.at)) : null;
        }, pressedAt);
        if (spokenAt !== null) keyToSpeech.push(spokenAt - pressedAt);
      }
      pressedAt = null;
    } else if (kind === 'box' || kind === 'ask') {
      await synced();
      await press(page, kind === 'box' ? 'Enter' : fields[2] === 'yes' ? 'Y' : 'N');
      lastEvent = Date.now();
    } else if (kind === 'hold') {
      pauseUntil = Math.max(pauseUntil, lastEvent) + Number(fields[0]) * 1000;
      holdSinceKey = true;
    } else if (kind === 'key') {
      const key = parseKey(fields[0]);
      const isIdle = idle.length && sameKey(idle[0].key, key);
      const isHeld = held.length && sameKey(held[0].key, key);
      if (isHeld && (holdSinceKey || !isIdle)) {
        held.shift();
      } else if (isIdle) {
        idle.shift();
        // Whatever play paused for is over before the player goes on.
        await sleep(Math.max(0, pauseUntil + 200 - Date.now()));
        holdSinceKey = false;
        pressedAt = await page.evaluate(() => performance.now());
      } else {
        throw new Error(`play pressed ${fields[0]}, which the script does not have next`);
      }
      await press(page, key);
      lastEvent = Date.now();
    }
  }
  // Anything the page says beyond play shows up in the comparison.
  await sleep(Math.max(300, pauseUntil + 300 - Date.now()));
  return keyToSpeech;
}
