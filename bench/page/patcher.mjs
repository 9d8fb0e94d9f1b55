// The time that Patcher takes in zozez.html in headless Chromium, a file given to the page
// beforehand: from Enter to the success line, with the result checked and offered as the download.
//   node patcher.mjs [FILE RUNS]      (default: the 2 MiB sample image, 15 runs)
// The median of the runs in one page, in seconds, on standard output; on standard error, each
// run's milliseconds, whether the search line was painted meanwhile, and the longest wait between
// two of the browser's frames (how long the tab stood frozen).
import path from 'node:path';

import {launchChromium, openPage, sampleImage} from '../../tests/web/harness.mjs';

const file = process.argv[2] || sampleImage;
const runs = Number(process.argv[3] || 15);

// In the page: presses Enter on the menu and resolves with {ms, searchShown, longestFrameMs} once
// the success line stands on the screen and the menu is back.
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
        const now = performance.now();
        resolve({ms: now - started, searchShown,
                 longestFrameMs: Math.max(longestFrameMs, now - lastFrame)});
      }
    });
    observer.observe(text, {childList: true, subtree: true, characterData: true});
    document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
  });
}

const browser = await launchChromium();
try {
  const {page} = await openPage(browser);
  await (await page.$('#rom-file')).uploadFile(file);
  const name = path.basename(file);
  await page.waitForFunction((n) => document.getElementById('rom-name').textContent === n, {}, name);
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const result = await page.evaluate(timePatcher);
    times.push(result.ms);
    console.error(`page Patcher, ${name}: ${result.ms.toFixed(1)} ms, search line ` +
                  `${result.searchShown ? 'painted' : 'not painted'}, longest frame ` +
                  `${result.longestFrameMs.toFixed(0)} ms`);
    // The next run starts from a screen where nothing says success.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 20)));
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
  }
  times.sort((a, b) => a - b);
  console.log((times[Math.floor(times.length / 2)] / 1000).toFixed(6));
} finally {
  await browser.close();
}
