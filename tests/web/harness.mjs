// What the page's tests share: the browsers, the page opened with a guard on the network, the
// screen read from #screen-text, keys and taps.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import {createRequire} from 'node:module';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

// puppeteer-core, installed by run.sh from this folder's lock file into the build folder.
const require = createRequire(path.join(process.env.ZOZEZ_NODE_MODULES, 'package.json'));
export const puppeteer = require('puppeteer-core');

/** The page under test, and its address on disk. */
export const pagePath = process.env.ZOZEZ_PAGE;
export const pageUrl = pathToFileURL(pagePath).href;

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
  if (downloads) {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  }
  return browser;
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

/**
 * Opens the page and waits for the menu. Every request that is not the page itself is refused
 * and recorded in `requests`, every console error and uncaught error in `errors`.
 */
export async function openPage(browser, url = pageUrl) {
  const page = await browser.newPage();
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

/** Clicks (taps) the middle of a cell of the screen. */
export async function tap(page, row, column) {
  const box = await (await page.$('#screen')).boundingBox();
  await page.mouse.click(box.x + (column - 0.5) * box.width / kColumns,
                         box.y + (row - 0.5) * box.height / kRows);
}

/** The colour [r, g, b] that the canvas shows at the top left pixel of a cell. */
export function cellColour(page, row, column) {
  return page.evaluate((r, c) => {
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

/** Writes a file of `size` bytes into a fresh temporary folder and returns its path. */
export function imageFile(name, size, fill = 0x5a) {
  const folder = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'zozez-page-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, Buffer.alloc(size, fill));
  return file;
}
