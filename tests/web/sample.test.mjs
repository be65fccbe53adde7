// The sample game's page and exported pages as a player meets them: played
// to the end by keys, heard through the voice, the live regions and the
// speakers, its boxes in the accessibility tree, its settings kept, opened
// from a web server and from a file.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  source, dist, runtimePage, samplePage, sampleJspiPage, tempDir, gameCopy, exportPage, gameOf,
  serve, launch, openGame, playTranscript, playAlong, spokenAndShown, transcriptSpokenAndShown, log,
  press, waitForLog, boxInTree, sleep,
} from './support.mjs';

const sampleKeys = join(source, 'tests/sample/playthrough.keys');
const hall = join(source, 'tests/transcripts/_games/hall');
const blanks = (text) => text.replace(/\s+/g, ' ').trim();

let browser;
before(async (t) => {
  for (const file of [runtimePage, samplePage, sampleJspiPage]) assert.ok(existsSync(file), `no ${file}`);
  browser = await launch(t);
});

const spy = (page) => page.evaluate(() => ({
  spoken: window.vtSpy.spoken.filter((s) => s.text !== undefined),
  regions: window.vtSpy.regions.slice(),
}));

// Polls the sound reaching the speakers for up to `ms`; the loudest peak.
const loudest = (page, ms) => page.evaluate(async (ms) => {
  let peak = 0;
  for (const end = performance.now() + ms; performance.now() < end && peak < 0.01;) {
    peak = Math.max(peak, window.vtSpy.loudness ? window.vtSpy.loudness() : 0);
    await new Promise((ok) => setTimeout(ok, 20));
  }
  return peak;
}, ms);

// Both pages of the sample: the one every browser plays, and the smaller
// one that suspends through JSPI.
for (const [name, pagePath] of [['sample page', samplePage], ['sample JSPI page', sampleJspiPage]])
test(`the ${name} plays to its end by keys, every text spoken through the voice`, async (t) => {
  // play runs the very game the page holds.
  const compiled = join(tempDir(t), 'lamp');
  writeFileSync(compiled, Buffer.from(gameOf(pagePath).files.find((f) => f[0] === 'vantorel')[1], 'base64'));
  const lines = await playTranscript(['--seed', '2', '--screen-reader'], sampleKeys, compiled);
  assert.deepEqual(lines.at(-1), ['exit']);

  const url = `${await serve(t, join(dist, 'web'))}/${basename(pagePath)}?seed=2`;
  const { page } = await openGame(browser, url);
  // The keys go to the game's region, which screen readers leave the keys to.
  const regions = await page.evaluate(() => {
    const attribute = (id, name) => document.getElementById(id).getAttribute(name);
    return {
      role: attribute('vt-game', 'role'),
      label: attribute('vt-game', 'aria-label'),
      focused: document.activeElement.id,
      live: [attribute('vt-assertive', 'aria-live'), attribute('vt-polite', 'aria-live')],
    };
  });
  assert.deepEqual(regions, {
    role: 'application', label: gameOf(pagePath).name, focused: 'vt-game', live: ['assertive', 'polite'],
  });
  const keyToSpeech = await playAlong(page, lines, readFileSync(sampleKeys, 'utf8'));
  const entries = await log(page);
  assert.deepEqual(spokenAndShown(entries), transcriptSpokenAndShown(lines));
  assert.equal(entries.at(-1).kind, 'end');

  const heard = await spy(page);
  // Each text the program says, and each box as it opens, in their order.
  const told = entries.filter((e) => e.kind === 'say' || e.kind === 'box');
  assert.equal(heard.spoken.length, told.length, heard.spoken.map((s) => s.text).join('\n'));
  told.forEach((e, i) => {
    if (e.kind === 'say') assert.equal(heard.spoken[i].text, e.text);
    else assert.ok(heard.spoken[i].text.includes(e.text.split('\t')[1]), heard.spoken[i].text);
  });
  // The end is told in the echo and to the screen reader.
  const ending = await page.evaluate(() => ({
    ended: document.body.dataset.ended,
    echo: document.getElementById('vt-echo').textContent,
  }));
  assert.equal(ending.ended, '1');
  assert.ok(ending.echo.length > 0);
  assert.deepEqual(heard.regions.at(-1), { ...heard.regions.at(-1), region: 'assertive', text: ending.echo });

  keyToSpeech.sort((a, b) => a - b);
  t.diagnostic(`figures: ${name} ${statSync(pagePath).size} bytes; load to first speech ` +
    `${Math.round(heard.spoken[0].at)} ms; key to speech median ` +
    `${Math.round(keyToSpeech[keyToSpeech.length >> 1])} ms, slowest ${Math.round(keyToSpeech.at(-1))} ms ` +
    `over ${keyToSpeech.length} keys`);
});

test('a box is a modal alertdialog answered by keys, its first button focused', async (t) => {
  const pages = tempDir(t);
  await exportPage(dist, join(pages, 'testing.html'), ['--testing']);
  const { page } = await openGame(browser, `${await serve(t, pages)}/testing.html`);

  const expectBox = async (count, title, text, buttons) => {
    await waitForLog(page, ['box'], count);
    const node = await boxInTree(page);
    assert.ok(node, 'no alertdialog in the accessibility tree');
    assert.equal(node.name, title);
    assert.equal(blanks(node.description), blanks(text));
    assert.equal(node.modal, true);
    const shown = await page.evaluate(() => {
      const box = document.querySelector('[role=alertdialog]');
      return {
        buttons: [...box.querySelectorAll('button')].map((b) => b.textContent),
        focused: document.activeElement.textContent,
      };
    });
    assert.deepEqual(shown, { buttons, focused: buttons[0] });
    return page.$('[role=alertdialog]');
  };
  // The testing phase's four boxes, closed by each key an OK box takes.
  const opening = [
    'Testing phase.  Loading in data from the file cards.txt',
    '15 total cards loaded from cards.txt',
    'Testing phase allows you to test your design before compiling your game.  When you are ready to compile, hold Shift and press Spacebar.',
    '1 cards in the starting deck',
  ];
  for (const [i, key] of ['Enter', 'Space', 'Esc', 'Enter'].entries()) {
    const box = await expectBox(i + 1, 'Vantorel', opening[i], ['OK']);
    await press(page, key);
    await page.waitForFunction((b) => !b.isConnected, { timeout: 3000 }, box)
      .catch(() => assert.fail(`${key} left the box "${opening[i]}" open`));
  }
  await waitForLog(page, ['say'], 1);

  // No keeps the game; yes ends it.
  await press(page, 'Esc');
  const exit = ['Exit', 'Exit the game?  All progress will be lost.', ['Yes', 'No']];
  let box = await expectBox(5, ...exit);
  await press(page, 'N');
  await page.waitForFunction((b) => !b.isConnected, {}, box);
  await press(page, 'Down');
  await waitForLog(page, ['say'], 2);
  await press(page, 'Esc');
  box = await expectBox(6, ...exit);
  await press(page, 'Y');
  await page.waitForFunction(() => document.body.dataset.ended === '1');
  assert.equal(await page.evaluate((b) => b.isConnected, box), false);
});

test('sound effects and the looping music reach the speakers', async (t) => {
  // A game without music: silence until a key plays its menu sound.
  const pages = tempDir(t);
  await exportPage(gameCopy(t, hall), join(pages, 'hall.html'));
  const url = await serve(t, pages);
  const { page } = await openGame(browser, `${url}/hall.html`);
  assert.equal(await loudest(page, 300), 0);
  await press(page, 'Down');
  assert.ok(await loudest(page, 1000) > 0.01, 'the arrows sound is silent');
  assert.ok((await log(page)).some((e) => e.kind === 'sound' && /arrows\.wav$/.test(e.text)));

  // The sample's music plays from the start, and still plays once its
  // file has run out.
  const sample = await openGame(browser, `${await serve(t, join(dist, 'web'))}/index.html`);
  const music = sample.page;
  const seconds = await music.evaluate(async () => {
    const game = JSON.parse(document.getElementById('vantorel-game').textContent);
    const bytes = Uint8Array.from(atob(game.files.find((f) => /\.mp3$/.test(f[0]))[1]), (c) => c.charCodeAt(0));
    return (await new OfflineAudioContext(1, 1, 44100).decodeAudioData(bytes.buffer)).duration;
  });
  assert.ok((await log(music)).some((e) => e.kind === 'music' && /^play .*theme\.mp3$/.test(e.text)));
  assert.ok(await loudest(music, 2000) > 0.01, 'the music is silent');
  // The page's clock counts from its start, before the music's.
  await sleep(seconds * 1000 + 500 - (await music.evaluate(() => performance.now())));
  assert.ok(await loudest(music, 2000) > 0.01, `the music stopped after its ${seconds} s`);
});

test('the rate and the speech mode are kept after a reload', async (t) => {
  const { page } = await openGame(browser, `${await serve(t, join(dist, 'web'))}/index.html`);
  await waitForLog(page, ['say'], 1);
  const rateOfLast = async () => (await spy(page)).spoken.at(-1).rate;
  const first = await rateOfLast();
  await press(page, 'PgUp');
  await press(page, 'PgUp');
  await press(page, 'Down');
  await waitForLog(page, ['say'], 4);
  const faster = await rateOfLast();
  assert.ok(faster > first, `rate ${faster} after Page Up twice, ${first} before`);
  const key = `vantorel:${gameOf(samplePage).name}:progress.ini`;
  const rateKept = await page.evaluate((k) => localStorage.getItem(k), key);
  assert.ok(rateKept, 'nothing kept in the browser\'s storage');
  // The next mode speaks through the screen reader, not the voice.
  await press(page, 'Tab');
  await page.waitForFunction((k, was) => localStorage.getItem(k) !== was, {}, key, rateKept);

  await page.reload();
  await page.evaluate(() => window.vantorel.ready);
  await waitForLog(page, ['say'], 1);
  await press(page, 'Down');
  await waitForLog(page, ['say'], 2);
  const said = (await log(page)).filter((e) => e.kind === 'say').at(-1).text;
  let heard = await spy(page);
  assert.ok(!heard.spoken.some((s) => s.text === said), 'spoken by the voice in the screen-reader mode');
  assert.ok(heard.regions.some((r) => r.text === said), 'not in a live region');
  // Three more modes bring the voice back, at the rate it had.
  for (const key of ['Tab', 'Tab', 'Tab', 'Down']) await press(page, key);
  await waitForLog(page, ['say'], 3);
  heard = await spy(page);
  assert.equal(heard.spoken.at(-1).rate, faster);
});

test('an exported page plays from file://, and its error log downloads', async (t) => {
  const pages = tempDir(t);
  const file = await exportPage(gameCopy(t, hall), join(pages, 'Gate and hall.html'));
  const { page, context } = await openGame(browser, pathToFileURL(file).href);
  await waitForLog(page, ['say'], 1);
  await press(page, 'Down');
  const says = (await waitForLog(page, ['say'], 2)).map((e) => e.text);
  assert.deepEqual(says, ["Gate and hall.  Using Orvath's Vantorel engine, version 0.3b.", 'A gate, b is 0.']);

  const downloads = tempDir(t);
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior',
    { behavior: 'allow', browserContextId: context.id, downloadPath: downloads });
  await page.click('#vt-debuglog');
  for (let i = 0; i < 50 && !existsSync(join(downloads, 'debuglog.txt')); ++i) await sleep(100);
  assert.ok(existsSync(join(downloads, 'debuglog.txt')));
});

test('a browser without voices says so once and speaks through the live regions', async (t) => {
  const { page } = await openGame(browser, `${await serve(t, join(dist, 'web'))}/index.html`, { voice: null });
  await waitForLog(page, ['say'], 1);
  await press(page, 'Down');
  const says = (await waitForLog(page, ['say'], 2)).map((e) => e.text);
  await sleep(100);
  const regions = (await spy(page)).regions.map((r) => r.text);
  for (const said of says) assert.ok(regions.includes(said), `${said} not in a live region`);
  assert.equal(regions.filter((r) => /no voice/.test(r)).length, 1, regions.join('\n'));
});

test('the JSPI page tells a browser without JSPI that it cannot play it', async (t) => {
  const { page } = await openGame(browser, `${await serve(t, join(dist, 'web'))}/index-jspi.html`, {
    ready: false,
    prelude: () => { delete WebAssembly.Suspending; },
  });
  await page.waitForFunction(() => window.vtSpy.regions.length > 0 && window.vtSpy.spoken.length > 0);
  await press(page, 'Down');
  await sleep(300);
  const told = await page.evaluate(() => ({
    echo: document.getElementById('vt-echo').textContent,
    label: document.getElementById('vt-game').getAttribute('aria-label'),
    regions: window.vtSpy.regions.map((r) => `${r.region}: ${r.text}`),
    spoken: window.vtSpy.spoken.filter((s) => s.text !== undefined).map((s) => s.text),
    log: window.vantorel.log,
  }));
  assert.match(told.echo, /^This browser cannot play this page\. Ask for the standard page/);
  assert.deepEqual(told, {
    echo: told.echo, label: told.echo, regions: [`assertive: ${told.echo}`], spoken: [told.echo], log: [],
  });
});
