// The main path in WebKit, Safari's engine: WebKitGTK's MiniBrowser through WebDriver. The menu in
// #screen-text, the arrows and Enter, a tap, an image given by the file button, Patcher, and the
// translated image downloaded.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, before, test} from 'node:test';

import {
  downloaded, kColumns, kFirstScreen, kRows, pageUrl, sampleImage, temporaryFolder, translatedImage,
} from './harness.mjs';
import {Key, WebKitSession} from './webdriver.mjs';

// MiniBrowser saves a download in its home folder.
const home = temporaryFolder();
let browser;
before(async () => {
  browser = await WebKitSession.start({home});
});
after(() => browser?.close());

const rows = () => browser.execute(
    'return Array.from(document.querySelectorAll("#screen-text > div"), (row) => row.textContent)');

async function waitForRow(row, text, timeout = 5000) {
  for (let waited = 0; waited < timeout; waited += 50) {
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

test('the menu, keys, a tap, an image by the file button and the translated image', async () => {
  await browser.goto(pageUrl);
  await waitForRow(16, 'Quitter');
  assert.deepEqual(await rows(), kFirstScreen);
  await browser.press(Key.ArrowDown, Key.Enter);
  await waitForRow(6, 'Légalement, vous devez posseder la cartouche originale');
  await tap(13, 40);
  await tap(13, 40);
  await waitForRow(6, 'Korvath - Traduction Anglais');
  await browser.type('#rom-file', sampleImage);
  await browser.press(Key.ArrowUp, Key.ArrowUp, Key.Enter);
  await waitForRow(8, 'Patch appliqué avec succès !', 10000);
  await browser.click('#download', 5, 5);
  assert.ok((await downloaded(home, 'zozez.smc')).equals(fs.readFileSync(translatedImage)));
  // Nothing but the page itself was loaded.
  assert.deepEqual(await browser.execute('return performance.getEntriesByType("resource").map((e) => e.name)'), []);
});
