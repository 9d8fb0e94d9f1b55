// The main path in headless Firefox: the menu in #screen-text, the arrows, Enter and taps, an image
// given by the file button, Patcher, and the translated image downloaded.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, before, test} from 'node:test';

import {
  downloaded, kFirstScreen, launchFirefox, openPage, press, sampleImage, screenRows, tap,
  temporaryFolder, translatedImage, waitForRow,
} from './harness.mjs';

const downloads = temporaryFolder();
let browser;
before(async () => {
  browser = await launchFirefox({downloads});
});
after(() => browser?.close());

test('the menu, keys, taps, an image by the file button and the translated image', async () => {
  const {page, requests, errors} = await openPage(browser);
  assert.deepEqual(await screenRows(page), kFirstScreen);
  await press(page, 'ArrowDown', 'Enter');
  await waitForRow(page, 6, 'Légalement, vous devez posseder la cartouche originale');
  await tap(page, 13, 40);
  await waitForRow(page, 6, 'Korvath - Traduction Anglais');
  await (await page.$('#rom-file')).uploadFile(sampleImage);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent === 'krv.smc');
  await press(page, 'ArrowUp', 'ArrowUp', 'Enter');
  await waitForRow(page, 8, 'Patch appliqué avec succès !', 10000);
  await page.click('#download');
  assert.ok((await downloaded(downloads, 'zozez.smc')).equals(fs.readFileSync(translatedImage)));
  await page.close();
  assert.deepEqual(requests, []);
  assert.deepEqual(errors, []);
});
