// The page in headless Chromium: the menu in #screen-text, keys and taps, the entries that open
// addresses, the end and a new start, the files given, and no connection at all.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {after, before, test} from 'node:test';

import {
  cellColour, imageFile, kFirstScreen, launchChromium, openPage, pagePath, pageUrl, press,
  screenRows, servePage, settle, tap, waitForRow,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launchChromium();
});
after(() => browser?.close());

// Opens the page for one test; at its end, the page must have asked for nothing and said no error
// but those that `expected` matches.
async function withPage(body, {url = pageUrl, expected = null} = {}) {
  const opened = await openPage(browser, url);
  try {
    await body(opened.page);
  } finally {
    await opened.page.close();
  }
  assert.deepEqual(opened.requests, [], 'requests other than the page');
  assert.deepEqual(opened.errors.filter((error) => !expected?.test(error)), [], 'errors in the page');
}

const kBlue = [0x00, 0x00, 0xaa];
const kLightGrey = [0xaa, 0xaa, 0xaa];

test('one file of at most 1.5 MB whose policy forbids every connection', () => {
  const page = fs.readFileSync(pagePath, 'utf8');
  assert.ok(page.length <= 1.5 * 1024 * 1024, `${page.length} bytes`);
  const policy = page.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  for (const rule of ["default-src 'none'", "connect-src 'none'", "base-uri 'none'"]) {
    assert.ok(policy.includes(rule), rule);
  }
  assert.doesNotMatch(page, /<script[^>]*\ssrc=|<link[^>]*stylesheet|url\(/);
});

test('the first screen is the menu, in #screen-text for screen readers', () => withPage(async (page) => {
  assert.deepEqual(await screenRows(page), kFirstScreen);
  assert.equal(await page.$eval('#screen-text', (text) => text.getAttribute('aria-live')), 'polite');
  assert.deepEqual(await cellColour(page, 11, 32), kBlue, 'the bar on Patcher');
  assert.deepEqual(await cellColour(page, 12, 32), kLightGrey);
}));

test('the arrows move the bar and Enter runs the entry', () => withPage(async (page) => {
  await press(page, 'ArrowDown', 'ArrowDown', 'Enter');
  await waitForRow(page, 6, 'Korvath - Traduction Anglais - Français. Distribué le 31 Mars');
  await press(page, 'ArrowUp', 'Enter');
  await waitForRow(page, 6, 'Légalement, vous devez posseder la cartouche originale');
  assert.deepEqual(await cellColour(page, 12, 32), kBlue);
  assert.deepEqual(await cellColour(page, 13, 32), kLightGrey);
}));

test('a tap moves the bar; a tap on the highlighted entry runs it', () => withPage(async (page) => {
  await tap(page, 13, 40);
  await settle(page);
  assert.deepEqual(await cellColour(page, 13, 32), kBlue);
  assert.deepEqual(await cellColour(page, 11, 32), kLightGrey);
  assert.equal((await screenRows(page))[5], '', 'nothing ran');
  await tap(page, 20, 40);  // below the menu: nothing
  await tap(page, 13, 47);
  await waitForRow(page, 6, 'Korvath - Traduction Anglais');
}));

test('the screen takes whole multiples of its pixels and fits the window, a phone held sideways too',
     () => withPage(async (page) => {
  const windows = [
    {width: 800, height: 600, deviceScaleFactor: 1, scale: 1},
    {width: 1920, height: 1080, deviceScaleFactor: 1, scale: 2},
    {width: 1280, height: 720, deviceScaleFactor: 1.5, scale: 2},
    {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, scale: 2},
    {width: 640, height: 360, deviceScaleFactor: 1, isMobile: true, hasTouch: true, scale: null},
  ];
  for (const {scale, ...viewport} of windows) {
    await page.setViewport(viewport);
    // scale null: no whole multiple fits, the screen shrinks below one device pixel per pixel.
    await page.waitForFunction((expected) => {
      const width = document.getElementById('screen').getBoundingClientRect().width * devicePixelRatio;
      return expected ? Math.abs(width - expected) < 0.5 : width < 640;
    }, {timeout: 2000}, scale && 640 * scale).catch(() => assert.fail(`${JSON.stringify(viewport)}: not ${scale}x`));
    const fits = await page.evaluate(() => {
      const controls = document.getElementById('controls').getBoundingClientRect();
      return controls.bottom <= innerHeight && document.getElementById('screen').getBoundingClientRect().right <= innerWidth;
    });
    assert.ok(fits, `${JSON.stringify(viewport)}: the screen and its controls fit the window`);
  }
  // On the phone, taps alone choose and run an entry.
  const box = await (await page.$('#screen')).boundingBox();
  const at = (row, column) => [box.x + (column - 0.5) * box.width / 80, box.y + (row - 0.5) * box.height / 25];
  await page.touchscreen.tap(...at(12, 40));
  await page.touchscreen.tap(...at(12, 40));
  await waitForRow(page, 6, 'Légalement');
}));

test('"Visiter" opens the site in a new tab and the menu comes back', () => withPage(async (page) => {
  const opened = browser.waitForTarget((target) => target.url().startsWith('http://veltrane.example.org'),
                                       {timeout: 5000});
  await press(page, 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
  await opened;
  await waitForRow(page, 6, 'Ouverture du navigateur. Si le site de Veltrane ne');
  await waitForRow(page, 16, 'Quitter');
}));

test('"Mailer" follows a mailto: link', () => withPage(async (page) => {
  await press(page, 'ArrowUp', 'ArrowUp', 'Enter');
  await waitForRow(page, 6, "Si vous avez des problèmes ou des questions");
  assert.equal(await page.$eval('#mail-link', (link) => link.href), 'mailto:orvendal@veltrane.example.org');
}));

test('"Quitter" ends the program; the page starts it again', () => withPage(async (page) => {
  assert.equal(await page.$eval('#restart', (button) => button.hidden), true);
  await tap(page, 16, 32);
  await tap(page, 16, 32);
  await waitForRow(page, 6, "Merci d'utiliser les traductions Veltrane !");
  await page.waitForSelector('#restart:not([hidden])');
  await press(page, 'ArrowDown', 'Enter');  // the program has ended: keys do nothing
  await settle(page);
  assert.match((await screenRows(page))[5], /^Merci d'utiliser/);
  await page.click('#restart');
  await waitForRow(page, 6, '');
  await waitForRow(page, 16, 'Quitter');
  assert.deepEqual(await screenRows(page), kFirstScreen);
  await press(page, 'ArrowDown', 'Enter');
  await waitForRow(page, 6, 'Légalement');
}));

// Until the page carries the patch, the installer stops at its pieces: that it gets so far shows
// that it found the image in the files given.
const kImageTaken = 'La page zozez.html est incomplète.';
const kNoImage = 'La rom est introuvable ou ne correspond pas au patch à appliquer.';

test('an image given by the file button reaches the installer', () => withPage(async (page) => {
  await press(page, 'Enter');
  await waitForRow(page, 6, kNoImage);
  const input = await page.$('#rom-file');
  await input.uploadFile(imageFile('krv.smc', 2097664));
  await page.waitForFunction(() => document.getElementById('rom-name').textContent === 'krv.smc');
  await press(page, 'Enter');
  await waitForRow(page, 6, kImageTaken);
}));

test('an image dropped on the page reaches the installer', () => withPage(async (page) => {
  await page.evaluate(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(2097664)], 'krv.smc'));
    document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  });
  await page.waitForFunction(() => document.getElementById('rom-name').textContent === 'krv.smc');
  await press(page, 'Enter');
  await waitForRow(page, 6, kImageTaken);
}));

test('from a static web server the page works the same and asks for nothing else', async () => {
  const server = await servePage();
  try {
    await withPage(async (page) => {
      assert.deepEqual(await screenRows(page), kFirstScreen);
      // The policy refuses a connection even to the page's own server.
      const refused = await page.evaluate(() => fetch('/other').then(() => false, () => true));
      assert.equal(refused, true);
    }, {url: server.url, expected: /Content Security Policy/});
    assert.deepEqual(server.hits, ['/zozez.html']);
  } finally {
    await server.close();
  }
});
