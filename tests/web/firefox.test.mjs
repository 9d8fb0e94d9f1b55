// The main path in headless Firefox: the menu in #screen-text, the arrows, Enter and taps, an image
// given by the file button, Patcher, and the translated image downloaded; and the page's layout at
// a phone's size.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, before, test} from 'node:test';

import {
  assertPhoneLayout, downloaded, kFirstScreen, launchFirefox, measureLayout, openPage, press,
  sampleImage, screenRows, tap, temporaryFolder, translatedImage, waitForRow,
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

test('at a phone\'s size, the screen as text: readable, no sideways scrolling, one tap per entry', async () => {
  const {page, requests, errors} = await openPage(browser, undefined,
                                                  {viewport: {width: 390, height: 844, deviceScaleFactor: 3}});
  assertPhoneLayout(await page.evaluate(measureLayout));
  await page.click('#screen-lines [role="option"]:nth-child(2)');
  await waitForRow(page, 6, 'Légalement, vous devez posseder la cartouche originale');
  assertPhoneLayout(await page.evaluate(measureLayout));
  await page.close();
  assert.deepEqual(requests, []);
  assert.deepEqual(errors, []);
});
