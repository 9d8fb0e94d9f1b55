// The time that Patcher takes in zozez.html in headless Chromium on a zip archive given to the
// page beforehand: from Enter to the success line with the menu back.
//   node zip_search.mjs ARCHIVE RUNS
// Prints the median seconds on standard output; on standard error, each run's milliseconds,
// whether the search line stood on the screen meanwhile, and the longest wait between two of the
// browser's frames (how long the tab was frozen).
import path from 'node:path';

import {launchChromium, openPage} from '../../tests/web/harness.mjs';

const [archive, runs] = [process.argv[2], Number(process.argv[3])];

// In the page: presses Enter on the menu and resolves with {ms, searchShown, longestFrameMs}.
function timePatcher() {
  return new Promise((resolve) => {
    const text = document.getElementById('screen-text');
    const started = performance.now();
    let searchShown = false;
    let longestFrameMs = 0;
    let lastFrame = started;
    let running = true;
    // A frame is when the browser paints: the search line counts as shown when one found it.
    const frame = (now) => {
      if (text.textContent.includes('Recherche de la rom')) searchShown = true;
      longestFrameMs = Math.max(longestFrameMs, now - lastFrame);
      lastFrame = now;
      if (running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    const observer = new MutationObserver(() => {
      const rows = text.querySelectorAll('div');
      if (text.textContent.includes('Patch appliqué avec succès !') &&
          rows[15].textContent.includes('Quitter')) {
        observer.disconnect();
        running = false;
        resolve({ms: performance.now() - started, searchShown, longestFrameMs});
      }
    });
    observer.observe(text, {childList: true, subtree: true, characterData: true});
    document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
  });
}

const browser = await launchChromium();
try {
  const {page} = await openPage(browser);
  await (await page.$('#rom-file')).uploadFile(archive);
  const name = path.basename(archive);
  await page.waitForFunction((n) => document.getElementById('rom-name').textContent === n, {}, name);
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const result = await page.evaluate(timePatcher);
    times.push(result.ms);
    console.error(`page, ${name}: ${result.ms.toFixed(1)} ms, search line ` +
                  `${result.searchShown ? 'shown' : 'never shown'}, longest frame ` +
                  `${result.longestFrameMs.toFixed(0)} ms`);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 20)));
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
  }
  times.sort((a, b) => a - b);
  console.log((times[Math.floor(times.length / 2)] / 1000).toFixed(6));
} finally {
  await browser.close();
}
