// The main path in WebKit, Safari's engine: WebKitGTK's MiniBrowser through WebDriver. The menu in
// #screen-text, the arrows and Enter, a tap, an image given by the file button, Patcher, and the
// translated image downloaded; and the page's layout at a phone's size.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, test} from 'node:test';

import {
  assertPhoneLayout, downloaded, kColumns, kFirstScreen, kRows, measureLayout, pageUrl, sampleImage,
  temporaryFolder, translatedImage,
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
  await waitForRow(6, 'Korvath - Traduction Anglais');
  await browser.type('#rom-file', sampleImage);
  await browser.press(Key.ArrowUp, Key.ArrowUp, Key.Enter);
  await waitForRow(8, 'Patch appliqué avec succès !', 10000);
  await browser.click('#download', 5, 5);
  assert.ok((await downloaded(home, 'zozez.smc')).equals(fs.readFileSync(translatedImage)));
  // Nothing but the page itself was loaded.
  assert.deepEqual(await browser.execute('return performance.getEntriesByType("resource").map((e) => e.name)'), []);
});

// MiniBrowser's window is never narrower than its toolbar: the page stands in a frame of a phone's
// size, 390 x 844 CSS pixels, in a page of the test's own.
test('at a phone\'s size, the screen as text: readable, no sideways scrolling, one tap per entry', async () => {
  const host = path.join(temporaryFolder(), 'phone.html');
  fs.writeFileSync(host, '<!DOCTYPE html><body style="margin: 0"><iframe src="' + pageUrl +
                         '" style="width: 390px; height: 844px; border: 0"></iframe>');
  await browser.goto(pathToFileURL(host).href);
  await browser.frame(0);
  await waitForRow(16, 'Quitter');
  // The screen as text, once the browser painted the menu's entries.
  const layout = async () => {
    for (let waited = 0; waited < 5000; waited += 50) {
      const measured = await browser.execute(`return (${measureLayout.toString()})()`);
      if (measured.entries.length > 0) return measured;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.fail('no menu entries');
  };
  assert.equal(await browser.execute('return innerWidth'), 390);
  assertPhoneLayout(await layout());
  await browser.click('#screen-lines [role="option"]:nth-child(2)', 20, 20);
  await waitForRow(6, 'Légalement, vous devez posseder la cartouche originale');
  assertPhoneLayout(await layout());
  await browser.frame(null);
});
