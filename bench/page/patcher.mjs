// The time that Patcher takes in zozez.html in headless Chromium, the 2 MiB sample image given
// beforehand: from Enter to the success line, with the result checked and offered as the
// download. The median of many runs in one page, in seconds, on standard output.
import {launchChromium, openPage, sampleImage} from '../../tests/web/harness.mjs';

const kRuns = 15;

// In the page: presses Enter on the menu and resolves with the milliseconds until the success
// line stands on the screen and the menu is back.
function timePatcher() {
  return new Promise((resolve) => {
    const text = document.getElementById('screen-text');
    const started = performance.now();
    const observer = new MutationObserver(() => {
      const rows = text.querySelectorAll('div');
      if (text.textContent.includes('Patch appliqué avec succès !') &&
          rows[15].textContent.includes('Quitter')) {
        observer.disconnect();
        resolve(performance.now() - started);
      }
    });
    observer.observe(text, {childList: true, subtree: true, characterData: true});
    document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
  });
}

const browser = await launchChromium();
try {
  const {page} = await openPage(browser);
  await (await page.$('#rom-file')).uploadFile(sampleImage);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent === 'krv.smc');
  const times = [];
  for (let run = 0; run < kRuns; ++run) {
    times.push(await page.evaluate(timePatcher));
    // The next run starts from a screen where nothing says success.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 20)));
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
  }
  times.sort((a, b) => a - b);
  console.error(`page Patcher: ${times.map((t) => t.toFixed(1)).join(' ')} ms`);
  console.log((times[Math.floor(times.length / 2)] / 1000).toFixed(6));
} finally {
  await browser.close();
}
