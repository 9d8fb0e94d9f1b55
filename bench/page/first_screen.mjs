// The time from the start of loading zozez.html to its first screen (the menu's last entry in
// #screen-text), in headless Chromium, median of many loads; and the same for a floor: a page of
// the same size that writes the same 25 rows at once from a script, without the program.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {kFirstScreen, launchChromium, pagePath} from '../../tests/web/harness.mjs';

const kLoads = 15;

// Records, in the page, when row 16 first shows "Quitter", in milliseconds from navigation start.
function watchFirstScreen() {
  new MutationObserver((changes, observer) => {
    if (document.querySelectorAll('#screen-text > div')[15]?.textContent.includes('Quitter')) {
      window.firstScreen = performance.now();
      observer.disconnect();
    }
  }).observe(document, {childList: true, subtree: true, characterData: true});
}

const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

async function medianFirstScreen(browser, url, viewport = null) {
  const times = [];
  for (let load = 0; load < kLoads; ++load) {
    const page = await browser.newPage();
    if (viewport) await page.setViewport(viewport);
    await page.evaluateOnNewDocument(watchFirstScreen);
    await page.goto(url);
    await page.waitForFunction(() => window.firstScreen !== undefined, {polling: 10});
    times.push(await page.evaluate(() => window.firstScreen));
    await page.close();
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

function floorPage() {
  const rows = kFirstScreen.map((row) => `<div>${row}</div>`).join('');
  const padding = '<!--' + 'x'.repeat(fs.statSync(pagePath).size) + '-->';
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zozez-bench-')), 'floor.html');
  fs.writeFileSync(file, `<!DOCTYPE html><meta charset="utf-8">${padding}<div id="screen-text"></div>` +
                         `<script>document.getElementById('screen-text').innerHTML = ${JSON.stringify(rows)};</script>`);
  return file;
}

const browser = await launchChromium();
try {
  const floor = floorPage();
  const floorBefore = await medianFirstScreen(browser, pathToFileURL(floor).href);
  const desktop = await medianFirstScreen(browser, pathToFileURL(pagePath).href);
  const phone = await medianFirstScreen(browser, pathToFileURL(pagePath).href, kPhone);
  const floorAfter = await medianFirstScreen(browser, pathToFileURL(floor).href);
  fs.rmSync(path.dirname(floor), {recursive: true});
  const lowest = Math.min(floorBefore, floorAfter);
  for (const [where, time] of [['desktop', desktop], ['phone', phone]]) {
    const verdict = time <= 300 ? 'meets' : 'MISSES';
    console.log(`${`page: first screen, ${where} (floor: same size, rows at once)`.padEnd(70)}` +
                ` ${time.toFixed(1).padStart(7)} ms  floor ${lowest.toFixed(1).padStart(6)} ms` +
                `  ratio ${(time / lowest).toFixed(2)}x  (${verdict} goal 300 ms)`);
  }
  console.log(`  ${fs.statSync(pagePath).size} bytes; floor ${floorBefore.toFixed(1)} / ` +
              `${floorAfter.toFixed(1)} ms before / after; median of ${kLoads} loads each`);
} finally {
  await browser.close();
}
