// The main path in WebKit, Safari's engine: WebKitGTK's MiniBrowser through WebDriver. The menu in
// #screen-text, the arrows and Enter, a tap, an image given by the file button.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {imageFile, kColumns, kFirstScreen, kRows, pageUrl} from './harness.mjs';
import {Key, WebKitSession} from './webdriver.mjs';

let browser;
before(async () => {
  browser = await WebKitSession.start();
});
after(() => browser?.close());

const rows = () => browser.execute(
    'return Array.from(document.querySelectorAll("#screen-text > div"), (row) => row.textContent)');

async function waitForRow(row, text) {
  for (let waited = 0; waited < 5000; waited += 50) {
    if ((await rows())[row - 1]?.includes(text)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`row ${row} never held "${text}"; the screen:\n${(await rows()).join('\n')}`);
}

async function tap(row, column) {
  const {width, height} = await browser.execute(
      'return document.getElementById("screen").getBoundingClientRect().toJSON()');
  await browser.click('#screen', (column - 0.5) * width / kColumns, (row - 0.5) * height / kRows);
}

test('the menu, keys, a tap and an image given by the file button', async () => {
  await browser.goto(pageUrl);
  await waitForRow(16, 'Quitter');
  assert.deepEqual(await rows(), kFirstScreen);
  await browser.press(Key.ArrowDown, Key.Enter);
  await waitForRow(6, 'Légalement, vous devez posseder la cartouche originale');
  await tap(13, 40);
  await tap(13, 40);
  await waitForRow(6, 'Korvath - Traduction Anglais');
  await browser.type('#rom-file', imageFile('krv.smc', 2097664));
  await browser.press(Key.ArrowUp, Key.ArrowUp, Key.Enter);
  await waitForRow(6, 'La page zozez.html est incomplète.');
  // Nothing but the page itself was loaded.
  assert.deepEqual(await browser.execute('return performance.getEntriesByType("resource").map((e) => e.name)'), []);
});
