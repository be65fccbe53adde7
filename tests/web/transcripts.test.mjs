// The same key script gives the same spoken texts in the browser as in
// vantorel-author play: every transcript script, its game exported as a
// testing page and played by keys with play's seed.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import {
  source, runtimePage, tempDir, gameCopy, exportPage, gameOf, serve, launch, openGame,
  playTranscript, playAlong, spokenAndShown, transcriptSpokenAndShown, log, scriptItems,
} from './support.mjs';

const scripts = join(source, 'tests/transcripts');
const names = readdirSync(scripts)
  .filter((n) => !n.startsWith('_') && statSync(join(scripts, n)).isDirectory())
  .sort();

const linesOf = (file) => (existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : []);

// What play pretends and how the page is made to match it.
// - A page always has its screen reader to speak through, the live regions:
//   it is compared with play as if a screen reader were running. Where a
//   script shows the engine without one (tab_no_reader, saved_reader_mode),
//   the browser cannot do the same, and these scripts show the page's own
//   behaviour against play --screen-reader.
// - --no-voice is a browser without voices.
// - A progress.ini in the game folder is what the page keeps in its storage.
// - Shift+Space compiles into a download of the players' page where play
//   writes Output.exe: the spoken texts stay the same, and the download is
//   checked to be the page export writes.
const withoutReader = new Set(['tab_no_reader', 'saved_reader_mode']);

let browser;
before(async (t) => {
  assert.ok(existsSync(runtimePage), `no web runtime ${runtimePage}`);
  browser = await launch(t);
});

for (const name of names) {
  test(name, async (t) => {
    const dir = join(scripts, name);
    const args = linesOf(join(dir, 'args'));
    const uses = linesOf(join(dir, 'uses'));
    const keys = join(dir, 'keys');
    assert.ok(!scriptItems(readFileSync(keys, 'utf8')).some((i) => i.kind === 'wait'),
      'a wait in a key script has no place in play\'s transcript to play it at');
    if (withoutReader.has(name))
      t.diagnostic('the page always has its live regions: compared with play --screen-reader');

    const game = gameCopy(t, uses.length ? join(source, uses[0]) : join(dir, 'game'));
    const progress = join(game, 'progress.ini');
    const saved = existsSync(progress) ? readFileSync(progress).toString('latin1') : null;
    const pageDir = tempDir(t);
    await exportPage(game, join(pageDir, 'game.html'), ['--testing']);
    const playArgs = args.includes('--screen-reader') ? args : [...args, '--screen-reader'];
    // play writes the folder's progress.ini, so it runs after the export.
    const lines = await playTranscript(playArgs, keys, game);

    const seed = args[args.indexOf('--seed') + 1];
    const url = `${await serve(t, pageDir)}/game.html${args.includes('--seed') ? `?seed=${seed}` : ''}`;
    const storage = saved === null ? {} : { [`vantorel:${gameOf(join(pageDir, 'game.html')).name}:progress.ini`]: saved };
    const context = await browser.createBrowserContext();
    t.after(() => context.close());
    const downloads = tempDir(t);
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
      { behavior: 'allow', browserContextId: context.id, downloadPath: downloads });
    const { page } = await openGame(browser, url, { voice: !args.includes('--no-voice'), storage, context });

    await playAlong(page, lines, readFileSync(keys, 'utf8'));
    const entries = await log(page);
    const says = (list) => list.filter((l) => l.startsWith('say\t'));
    assert.deepEqual(says(spokenAndShown(entries)), says(transcriptSpokenAndShown(lines)));
    assert.deepEqual(spokenAndShown(entries), transcriptSpokenAndShown(lines), 'the boxes');
    t.diagnostic(`${says(spokenAndShown(entries)).length} spoken texts and ` +
      `${spokenAndShown(entries).length - says(spokenAndShown(entries)).length} boxes as play has them`);
    if (lines.at(-1)[0] === 'exit') {
      assert.equal(entries.at(-1).kind, 'end');
      assert.equal(await page.evaluate(() => document.body.dataset.ended), '1');
    }

    if (name === 'compile_key') {
      const file = join(downloads, 'Gate and hall.html');
      for (let i = 0; i < 50 && !existsSync(file); ++i) await new Promise((ok) => setTimeout(ok, 100));
      assert.ok(existsSync(file), `no download in ${downloads}: ${readdirSync(downloads)}`);
      const player = await exportPage(game, join(pageDir, 'player.html'));
      assert.deepEqual(gameOf(file), gameOf(player));
    }
  });
}
