// The page's peak memory for Patcher on a file given: the peak resident memory (VmHWM) of the
// renderer process that runs zozez.html in headless Chromium, a fresh browser for each file, from
// loading the page to the success line; and the browser's own process, which reads the file from
// disk for the page. Each file given is patched three times in a row: memory must not grow from a
// run to the next. FILE may name several files given at once, joined by commas.
//   node memory.mjs FILE...     one line per file on standard output: "RENDERER_KIB BROWSER_KIB"
import fs from 'node:fs';
import path from 'node:path';

import {launchChromium, openPage} from '../../tests/web/harness.mjs';

const kRuns = 3;

// The processes under `root`, with their command lines.
function processesUnder(root) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (error) {
      // Gone meanwhile.
    }
  }
  const found = [];
  for (const stack = [root]; stack.length > 0;) {
    const pid = stack.pop();
    found.push(pid);
    stack.push(...(children.get(pid) || []));
  }
  return found;
}

// The peak resident memory of a process, in KiB; 0 when it is gone.
function peakKib(pid) {
  try {
    return Number(fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmHWM:\s+(\d+)/)[1]);
  } catch (error) {
    return 0;
  }
}

function isRenderer(pid) {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer');
  } catch (error) {
    return false;
  }
}

// In the page: presses Enter on the menu and resolves once the success line stands on the screen
// and the menu is back.
function patcher() {
  return new Promise((resolve) => {
    const text = document.getElementById('screen-text');
    const observer = new MutationObserver(() => {
      if (text.textContent.includes('Patch appliqué avec succès !') &&
          text.querySelectorAll('div')[15].textContent.includes('Quitter')) {
        observer.disconnect();
        resolve();
      }
    });
    observer.observe(text, {childList: true, subtree: true, characterData: true});
    document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
  });
}

for (const file of process.argv.slice(2)) {
  const browser = await launchChromium();
  try {
    const {page} = await openPage(browser);
    const files = file.split(',');
    await (await page.$('#rom-file')).uploadFile(...files);
    const name = path.basename(files[0]);
    await page.waitForFunction((n) => document.getElementById('rom-name').textContent.includes(n),
                               {}, name);
    for (let run = 0; run < kRuns; ++run) {
      await page.evaluate(patcher);
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowUp');
    }
    const processes = processesUnder(browser.process().pid);
    // The page's renderer is the largest: the others serve the browser's own pages.
    const renderer = Math.max(...processes.filter(isRenderer).map(peakKib));
    console.log(`${renderer} ${peakKib(browser.process().pid)}`);
  } finally {
    await browser.close();
  }
}
