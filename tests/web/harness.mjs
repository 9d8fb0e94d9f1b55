// What the page's tests share: the browsers, the page opened with a guard on the network, the
// screen read from #screen-text, keys and taps.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';
import zlib from 'node:zlib';
import {pathToFileURL} from 'node:url';

// puppeteer-core, installed by run.sh from this folder's lock file into the build folder.
const require = createRequire(path.join(process.env.ZOZEZ_NODE_MODULES, 'package.json'));
export const puppeteer = require('puppeteer-core');

/** The page under test, and its address on disk. */
export const pagePath = process.env.ZOZEZ_PAGE;
export const pageUrl = pathToFileURL(pagePath).href;

/** The sample that the page's build carries: the image with its header, and it translated. */
export const sampleImage = path.join(process.env.ZOZEZ_SAMPLE_DIR || '', 'krv.smc');
export const translatedImage = path.join(process.env.ZOZEZ_SAMPLE_DIR || '', 'zozez_translated.smc');

/** Rows and columns of the screen. */
export const kRows = 25;
export const kColumns = 80;

/** The menu's first screen, as the other systems show it. */
export const kFirstScreen = [
  'Veltrane - Traduction de Korvath',
  'Utiliser ↑↓ pour naviguer. ENTREE pour séléctionner',
  "VTPatch version 1.0 - Programme d'installation réalisé par Orvendal",
  'Copyright (c) 2000 Veltrane - Tous droits réservés',
  '', '', '', '', '', '',
  ' '.repeat(31) + 'Patcher',
  ' '.repeat(31) + 'Légalité',
  ' '.repeat(31) + 'Informations',
  ' '.repeat(31) + 'Visiter',
  ' '.repeat(31) + 'Mailer',
  ' '.repeat(31) + 'Quitter',
  '', '', '', '', '', '', '', '', '',
];

/**
 * Headless Chromium; every host name but 127.0.0.1 fails to resolve: nothing leaves the machine.
 * Downloads go to the folder `downloads`, when given (the DevTools protocol's download behaviour).
 */
export async function launchChromium({downloads} = {}) {
  const browser = await puppeteer.launch({
    browser: 'chrome',
    executablePath: process.env.ZOZEZ_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--no-first-run'],
  });
  if (downloads) await downloadInto(browser, downloads);
  return browser;
}

/**
 * Sends Chromium's downloads into the folder `downloads` from now on. The behaviour lasts as long
 * as the session that set it: one session per browser, kept open.
 */
export async function downloadInto(browser, downloads) {
  browser.downloadSession ??= await browser.target().createCDPSession();
  await browser.downloadSession.send('Browser.setDownloadBehavior',
                                     {behavior: 'allow', downloadPath: downloads});
}

/**
 * Headless Firefox ESR, through WebDriver BiDi. It has no protocol call for downloads: its
 * preferences send them to the folder `downloads`, when given, without asking.
 */
export function launchFirefox({downloads} = {}) {
  const savedThere = downloads ? {
    'browser.download.folderList': 2,
    'browser.download.dir': downloads,
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
    'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
  } : {};
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.ZOZEZ_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: {'network.proxy.type': 0, ...savedThere},
  });
}

/** A phone held upright: 390 x 844 CSS pixels, three device pixels each, a touch screen. */
export const kPhone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

/** A desktop's window. */
export const kDesktop = {width: 1280, height: 800, deviceScaleFactor: 1};

/**
 * Opens the page and waits for the menu, in a window of `viewport` when given (the page learns
 * then whether its screen is touched). Every request that is not the page itself is refused and
 * recorded in `requests`, every console error and uncaught error in `errors`.
 */
export async function openPage(browser, url = pageUrl, {viewport = null, beforeLoad = null} = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const requests = [];
  const errors = [];
  const allowed = (address) =>
      address === url || address.startsWith('data:') || address.startsWith('blob:');
  page.on('request', (request) => {
    if (!allowed(request.url())) requests.push(request.url());
  });
  if (browser.protocol === 'cdp') {
    await page.setRequestInterception(true);
    page.on('request', (request) => (allowed(request.url()) ? request.continue() : request.abort()));
  }
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await waitForRow(page, 16, 'Quitter');
  await page.waitForSelector('#screen-lines [role="option"]');  // the screen as text, painted
  return {page, requests, errors};
}

/** The 25 rows of the screen as #screen-text holds them. */
export function screenRows(page) {
  return page.$$eval('#screen-text > div', (rows) => rows.map((row) => row.textContent));
}

/** Waits until row `row` (1-25) holds `text`. */
export async function waitForRow(page, row, text, timeout = 5000) {
  try {
    await page.waitForFunction(
        (r, t) => document.querySelectorAll('#screen-text > div')[r - 1]?.textContent.includes(t),
        {timeout, polling: 20}, row, text);
  } catch (error) {
    assert.fail(`row ${row} never held "${text}"; the screen:\n${(await screenRows(page)).join('\n')}`);
  }
}

/** Waits until the program has taken every key and tap given so far. */
export async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
}

/**
 * What a player sees of the page's layout, measured in the page (a function to run there, by
 * puppeteer or WebDriver): whether the screen shows as text; the smallest font size of any text
 * that shows; how far the page reaches past the window's width; the menu entries' boxes and the
 * width of the screen's text.
 */
export function measureLayout() {
  const shows = (element) => {
    const box = element.getBoundingClientRect();
    return box.width > 1 && box.height > 1 && getComputedStyle(element).visibility !== 'hidden' &&
        !element.closest('script, .visually-hidden, body.pixels #screen-lines, [hidden]');
  };
  let smallestText = Infinity;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.textContent.trim() === '' || !shows(node.parentElement)) continue;
    smallestText = Math.min(smallestText, parseFloat(getComputedStyle(node.parentElement).fontSize));
  }
  const lines = document.getElementById('screen-lines');
  const entries = Array.from(lines.querySelectorAll('[role="option"]'), (entry) => {
    const box = entry.getBoundingClientRect();
    return {text: entry.textContent, height: box.height, width: box.width};
  });
  return {
    asText: document.body.classList.contains('text'),
    smallestText,
    overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    entries,
    linesWidth: lines.getBoundingClientRect().width,
  };
}

/** Checks a layout at a phone's size: text of 14 px and more, no sideways scrolling, entries as
 * tap targets at least 44 px tall across the screen's text. */
export function assertPhoneLayout(layout) {
  assert.equal(layout.asText, true, 'the screen shows as text');
  assert.ok(layout.smallestText >= 14, `text of ${layout.smallestText} px`);
  assert.ok(layout.overflow <= 0, `${layout.overflow} px past the window's width`);
  assert.deepEqual(layout.entries.map((entry) => entry.text),
                   ['Patcher', 'Légalité', 'Informations', 'Visiter', 'Mailer', 'Quitter']);
  for (const entry of layout.entries) {
    assert.ok(entry.height >= 44, `${entry.text}: ${entry.height} px tall`);
    assert.ok(entry.width >= layout.linesWidth * 0.8, `${entry.text}: ${entry.width} px wide`);
  }
}

/** Clicks (taps) the middle of a cell of the screen. */
export async function tap(page, row, column) {
  const box = await (await page.$('#screen')).boundingBox();
  await page.mouse.click(box.x + (column - 0.5) * box.width / kColumns,
                         box.y + (row - 0.5) * box.height / kRows);
}

/** The colour [r, g, b] that the canvas shows at the top left pixel of a cell, once painted. */
export function cellColour(page, row, column) {
  return page.evaluate(async (r, c) => {
    await new Promise(requestAnimationFrame);
    const context = document.getElementById('screen').getContext('2d');
    return Array.from(context.getImageData((c - 1) * 8, (r - 1) * 16, 1, 1).data.slice(0, 3));
  }, row, column);
}

/** Presses keys one after the other. */
export async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
}

/** A static web server of the page alone, on a free port; `hits` lists the paths asked for. */
export async function servePage() {
  const hits = [];
  const server = http.createServer((request, response) => {
    hits.push(request.url);
    if (request.url === '/zozez.html') {
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
      response.end(fs.readFileSync(pagePath));
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/zozez.html`;
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();  // the browser keeps its connection open
  });
  return {url, hits, close};
}

/** A fresh temporary folder. */
export function temporaryFolder() {
  return fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'zozez-page-'));
}

/** Writes `bytes` as `name` into a fresh temporary folder and returns its path. */
export function imageFile(name, bytes) {
  const file = path.join(temporaryFolder(), name);
  fs.writeFileSync(file, bytes);
  return file;
}

/**
 * A file of `length` bytes of zeros as `name` in a fresh temporary folder, sparse: it takes no
 * room on disk and nothing of it is held here. Returns its path.
 */
export function sparseFile(name, length) {
  const file = path.join(temporaryFolder(), name);
  fs.closeSync(fs.openSync(file, 'w'));
  fs.truncateSync(file, length);
  return file;
}

/** The sample image without its 512-byte copier header, as a .sfc dump has it. */
export function headerlessImage() {
  return fs.readFileSync(sampleImage).subarray(512);
}

/** A zip archive (written by Python's zipfile, deflated) holding `bytes` as `member`. */
export function zippedImage(name, member, bytes) {
  const folder = temporaryFolder();
  const data = path.join(folder, 'member');
  fs.writeFileSync(data, bytes);
  const archive = path.join(folder, name);
  execFileSync('python3', ['-c', `import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as archive:
    archive.write(sys.argv[2], sys.argv[3])`, archive, data, member]);
  return archive;
}

/** The CRC-32 of bytes as the installer writes it: 8 upper-case hexadecimal digits. */
export function crc32Text(bytes) {
  return zlib.crc32(bytes).toString(16).toUpperCase().padStart(8, '0');
}

/**
 * Waits until the browser has saved `name` whole in `folder` (no partial download left, the same
 * length twice in a row) and returns its bytes.
 */
export async function downloaded(folder, name, timeout = 10000) {
  const file = path.join(folder, name);
  let length = -1;
  for (let waited = 0; waited < timeout; waited += 50) {
    const partial = fs.readdirSync(folder).some((entry) => /\.(crdownload|part|download|wkdownload)$/.test(entry));
    const now = fs.existsSync(file) ? fs.statSync(file).size : -1;
    if (!partial && now >= 0 && now === length) return fs.readFileSync(file);
    length = now;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.fail(`${name} never came into ${folder}: ${fs.readdirSync(folder).join(', ')}`);
}
