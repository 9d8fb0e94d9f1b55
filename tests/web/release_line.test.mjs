// A release line's page in headless Chromium: the add-ons' screen by taps and keys (a tap on an
// add-on chooses it or leaves it out, a tap on "Installer" goes on, Escape goes back with nothing
// offered), the result byte for byte; an earlier version's translation given, updated; a
// revision that the DAT names, refused by its name. The images are those of the release test
// (ZOZEZ_LINE_FIXTURES): krv.smc, combination-N.smc, earlier.smc, rev1.sfc.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, test} from 'node:test';

import {
  downloadInto, downloaded, launchChromium, openPage, press, screenRows, tap, temporaryFolder,
  waitForRow,
} from './harness.mjs';

const fixtures = process.env.ZOZEZ_LINE_FIXTURES;
const fixture = (name) => path.join(fixtures, name);

let browser;
before(async () => {
  browser = await launchChromium();
});
after(() => browser?.close());

async function withPage(body) {
  const opened = await openPage(browser);
  try {
    await body(opened.page);
  } finally {
    await opened.page.close();
  }
  assert.deepEqual(opened.requests, [], 'requests other than the page');
  assert.deepEqual(opened.errors, [], 'errors in the page');
}

// Gives the page an image through its file button.
async function give(page, file) {
  await (await page.$('#rom-file')).uploadFile(file);
  await page.waitForFunction((name) => document.getElementById('rom-name').textContent === name,
                             {}, path.basename(file));
}

async function download(page) {
  const folder = temporaryFolder();
  await downloadInto(browser, folder);
  await page.click('#download');
  return downloaded(folder, 'zozez.smc');
}

const kTitles = "[ ] Titres d'origine";
const kFont = '[ ] Police élégante';
const bar = (text) => ' '.repeat(31) + text.padEnd(20);

test('taps choose the add-ons and run Installer; the result is that combination', () => withPage(async (page) => {
  await give(page, fixture('krv.smc'));
  await press(page, 'Enter');
  await waitForRow(page, 13, 'Installer');
  assert.deepEqual((await screenRows(page)).slice(10, 13).map((row) => row.padEnd(51)),
                   [bar(kTitles), bar(kFont), bar('Installer')]);
  await tap(page, 11, 35);
  await waitForRow(page, 11, "[X] Titres d'origine");
  await tap(page, 12, 50);
  await waitForRow(page, 12, '[X] Police élégante');
  await tap(page, 11, 32);
  await waitForRow(page, 11, "[ ] Titres d'origine");
  await tap(page, 13, 40);
  await page.waitForFunction(() => !document.getElementById('download').hidden, {timeout: 10000});
  assert.ok((await screenRows(page)).join('\n').includes('Options appliquées : Police élégante.'));
  assert.ok((await download(page)).equals(fs.readFileSync(fixture('combination-2.smc'))));
}));

test('Escape goes back to the menu and nothing is offered', () => withPage(async (page) => {
  await give(page, fixture('krv.smc'));
  await press(page, 'Enter');
  await waitForRow(page, 13, 'Installer');
  await press(page, 'ArrowDown', ' ', 'Escape');
  await waitForRow(page, 11, 'Patcher');
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
}));

test('an earlier version\'s translation without header is updated', () => withPage(async (page) => {
  const earlier = path.join(temporaryFolder(), 'Korvath FR 1.0.sfc');
  fs.writeFileSync(earlier, fs.readFileSync(fixture('earlier.smc')).subarray(512));
  await give(page, earlier);
  await press(page, 'Enter');
  await waitForRow(page, 13, 'Installer');
  await press(page, 'ArrowUp', 'ArrowUp', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter');
  await page.waitForFunction(() => !document.getElementById('download').hidden, {timeout: 10000});
  const rows = await screenRows(page);
  assert.equal(rows[5] + rows[6].trimEnd(),
               'La rom Korvath FR 1.0.sfc est la traduction en version 1.0 : elle est mise à jour en version 1.1.');
  assert.ok((await download(page)).equals(fs.readFileSync(fixture('combination-1.smc'))));
}));

test('a revision that the DAT names is refused by its name', () => withPage(async (page) => {
  await give(page, fixture('rev1.sfc'));
  await press(page, 'Enter');
  await waitForRow(page, 6, 'Votre rom est « Korvath (Japan) (Rev 1) » ; le patch demande « Korvath (Japan) »');
  await waitForRow(page, 8, 'CRC32 de la rom : ');
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
}));
