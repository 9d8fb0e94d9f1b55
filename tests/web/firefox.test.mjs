// The main path in headless Firefox: the menu in #screen-text, the arrows and Enter, an image
// given by the file button.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {
  imageFile, kFirstScreen, launchFirefox, openPage, press, screenRows, tap, waitForRow,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launchFirefox();
});
after(() => browser?.close());

test('the menu, keys, taps and an image given by the file button', async () => {
  const {page, requests, errors} = await openPage(browser);
  assert.deepEqual(await screenRows(page), kFirstScreen);
  await press(page, 'ArrowDown', 'Enter');
  await waitForRow(page, 6, 'Légalement, vous devez posseder la cartouche originale');
  await tap(page, 13, 40);
  await tap(page, 13, 40);
  await waitForRow(page, 6, 'Korvath - Traduction Anglais');
  await (await page.$('#rom-file')).uploadFile(imageFile('krv.smc', 2097664));
  await page.waitForFunction(() => document.getElementById('rom-name').textContent === 'krv.smc');
  await tap(page, 11, 40);
  await tap(page, 11, 40);
  await waitForRow(page, 6, 'La page zozez.html est incomplète.');
  await page.close();
  assert.deepEqual(requests, []);
  assert.deepEqual(errors, []);
});
