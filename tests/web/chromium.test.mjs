// The page in headless Chromium: the menu in #screen-text, keys and taps, the entries that open
// addresses, the end and a new start, the files given, and no connection at all.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, test} from 'node:test';

import {
  cellColour, crc32Text, downloadInto, downloaded, headerlessImage, kFirstScreen, launchChromium,
  openPage, pagePath, pageUrl, press, sampleImage, screenRows, servePage, settle, tap,
  temporaryFolder, translatedImage, waitForRow, zippedImage,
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

test('the image given before "Quitter" is the new start\'s too', () => withPage(async (page) => {
  await (await page.$('#rom-file')).uploadFile(sampleImage);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent === 'krv.smc');
  await press(page, 'ArrowUp', 'Enter');
  await page.waitForSelector('#restart:not([hidden])');
  await page.click('#restart');
  await waitForRow(page, 16, 'Quitter');
  await press(page, 'Enter');
  await waitForRow(page, 8, 'Patch appliqué avec succès !', 10000);
}));

// The images given to the page, and what it makes of them: only the translated image is offered,
// as zozez.smc, whatever the image's header, name or archive.
const kSuccess = 'Patch appliqué avec succès !';
const translated = () => fs.readFileSync(translatedImage);

// Gives the page a file as a drop on the page does: bytes made in the page, under `name`.
async function drop(page, name, bytes) {
  await page.evaluate((fileName, base64) => {
    const binary = atob(base64);
    const data = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) data[i] = binary.charCodeAt(i);
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName));
    document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, name, Buffer.from(bytes).toString('base64'));
  await page.waitForFunction((fileName) => document.getElementById('rom-name').textContent === fileName,
                             {}, name);
}

// Clicks the download link and returns the bytes that the browser saved as zozez.smc.
async function download(page) {
  const folder = temporaryFolder();
  await downloadInto(browser, folder);
  assert.equal(await page.$eval('#download', (link) => link.download), 'zozez.smc');
  await page.click('#download');
  return downloaded(folder, 'zozez.smc');
}

async function rowsHolding(page, text) {
  await page.waitForFunction((t) => document.getElementById('screen-text').textContent.includes(t),
                             {timeout: 10000, polling: 20}, text)
      .catch(async () => assert.fail(`never "${text}"; the screen:\n${(await screenRows(page)).join('\n')}`));
  return screenRows(page);
}

test('Patcher asks for the image; the file button gives it and the translated image is offered',
     () => withPage(async (page) => {
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
  await press(page, 'Enter');
  await waitForRow(page, 6, 'Donnez la rom à la page (bouton « Choisir la rom »');
  await (await page.$('#rom-file')).uploadFile(sampleImage);
  const rows = await rowsHolding(page, kSuccess);
  assert.equal(rows[5], 'Application de zozez.ips...', 'krv.smc needs no line of its own');
  assert.ok((await download(page)).equals(translated()));
  await waitForRow(page, 16, 'Quitter');
}));

const kImages = [
  {name: 'Korvath (Japan).sfc', bytes: headerlessImage, how: 'without its header'},
  {name: 'コルヴァス.smc', bytes: () => fs.readFileSync(sampleImage), how: 'under a name CP437 cannot spell'},
  // The result is a download: it replaces no file of the player's, whatever its name.
  {name: 'zozez.smc', bytes: () => fs.readFileSync(sampleImage), how: 'named as the result'},
];
for (const image of kImages) {
  test(`an image ${image.how}, dropped on the page, gives the translated image`, () => withPage(async (page) => {
    await drop(page, image.name, image.bytes());
    await press(page, 'Enter');
    const rows = await rowsHolding(page, kSuccess);
    assert.equal(rows[5], 'Rom utilisée : ' + image.name.replace(/[^\x20-\x7e]/g, '?'));
    assert.ok((await download(page)).equals(translated()));
  }));
}

test('a zipped image is read through the browser\'s inflater', () => withPage(async (page) => {
  const archive = zippedImage('Korvath (Japan).zip', 'Korvath (Japan).sfc', headerlessImage());
  await (await page.$('#rom-file')).uploadFile(archive);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent.endsWith('.zip'));
  await press(page, 'Enter');
  const rows = await rowsHolding(page, kSuccess);
  assert.equal(rows[5], 'Rom utilisée : Korvath (Japan).zip:Korvath (Japan).sfc');
  assert.ok((await download(page)).equals(translated()));
}));

test('a member named in 60,000 characters is shown shortened, under the header', () => withPage(async (page) => {
  const member = `Korvath ${'A'.repeat(59970)} (Japan).sfc`;
  const archive = zippedImage('Korvath.zip', member, headerlessImage());
  await (await page.$('#rom-file')).uploadFile(archive);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent.endsWith('.zip'));
  await press(page, 'Enter');
  const rows = await rowsHolding(page, kSuccess);
  assert.deepEqual(rows.slice(0, 4), kFirstScreen.slice(0, 4), 'the header stays');
  assert.equal(rows[5], `Rom utilisée : Korvath.zip:${member.slice(0, 16)}...${member.slice(-29)}`);
  assert.ok((await download(page)).equals(translated()));
}));

test('a damaged archive is refused in one line', () => withPage(async (page) => {
  const archive = fs.readFileSync(zippedImage('abîmée.zip', 'rom.sfc', headerlessImage()));
  archive[200] ^= 0xff;  // inside the deflated bytes
  await drop(page, 'abîmée.zip', archive);
  await press(page, 'Enter');
  await waitForRow(page, 6, 'Impossible de lire abîmée.zip:rom.sfc : l\'archive est endommagée.');
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
}));

test('a wrong dump is refused by name with its CRC32; nothing is offered', () => withPage(async (page) => {
  const wrong = headerlessImage();
  wrong[0x1234] ^= 1;
  await drop(page, 'mauvaise.sfc', wrong);
  await press(page, 'Enter');
  const rows = await rowsHolding(page, 'CRC32 de la rom');
  assert.match(rows[5], /^La rom \(mauvaise\.sfc\) est introuvable ou ne correspond pas au patch/);
  assert.ok(!rows.join('').includes('krv.smc'), 'the refusal names the file given');
  assert.ok(rows.join('').includes(`CRC32 de la rom : ${crc32Text(wrong)} ; ` +
                                   `CRC32 attendu : ${crc32Text(headerlessImage())}.`));
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
}));

test('a file too large to read in the page is refused by its size as a wrong image', () => withPage(async (page) => {
  // 3 GiB without a byte on disk: the page must not read it.
  const large = path.join(temporaryFolder(), 'Korvath (Japan).sfc');
  fs.closeSync(fs.openSync(large, 'w'));
  fs.truncateSync(large, 3 * 2 ** 30);
  await (await page.$('#rom-file')).uploadFile(large);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent.endsWith('.sfc'));
  await press(page, 'Enter');
  await waitForRow(page, 6, 'La rom (Korvath (Japan).sfc) est introuvable ou ne correspond pas au patch');
  await waitForRow(page, 16, 'Quitter');
  const rows = await screenRows(page);
  assert.ok(!rows.join('').includes('CRC32'), 'no checksum of bytes never read');
  assert.ok(!rows.join('').includes('donnez-le de nouveau'), 'not said missing');
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
}));

test('the translated image given is said so, and nothing is offered', () => withPage(async (page) => {
  await drop(page, 'zozez.smc', translated());
  await press(page, 'Enter');
  await waitForRow(page, 6, 'La rom zozez.smc est déjà traduite : rien n\'a été modifié.');
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
}));

test('a key instead of an image: the rom is said missing, and the menu comes back',
     () => withPage(async (page) => {
  await press(page, 'Enter');
  await waitForRow(page, 6, 'Donnez la rom à la page');
  await press(page, 'Escape');
  await waitForRow(page, 6, 'La rom (krv.smc) n\'a pas été donnée à la page : choisissez-la');
  await press(page, 'ArrowDown', 'Enter');
  await waitForRow(page, 6, 'Légalement');
}));

test('a page that lost its pieces says that it is incomplete', async () => {
  const html = fs.readFileSync(pagePath, 'utf8');
  const cut = html.replace(/<script type="application\/octet-stream" id="program-pieces">[^<]*<\/script>/, '');
  assert.notEqual(cut, html);
  const page = path.join(temporaryFolder(), 'zozez.html');
  fs.writeFileSync(page, cut);
  await withPage(async (opened) => {
    await drop(opened, 'krv.smc', fs.readFileSync(sampleImage));
    await press(opened, 'Enter');
    await waitForRow(opened, 6, 'La page zozez.html est incomplète. Vérifiez qu\'elle a été copiée');
    assert.equal(await opened.$eval('#download', (link) => link.hidden), true);
  }, {url: pathToFileURL(page).href});
});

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
