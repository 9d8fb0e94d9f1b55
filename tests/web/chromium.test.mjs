// The page in headless Chromium: the menu in #screen-text, keys and taps, the entries that open
// addresses, the end and a new start, the files given, and no connection at all.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {pathToFileURL} from 'node:url';
import {after, before, test} from 'node:test';

import {
  assertPhoneLayout, cellColour, crc32Text, downloadInto, downloaded, headerlessImage, imageFile,
  kDesktop, kFirstScreen, kPhone, launchChromium, measureLayout, openPage, pagePath, pageUrl, press,
  sampleImage, screenRows, servePage, settle, sparseFile, tap, temporaryFolder, translatedImage,
  waitForRow, zippedImage,
} from './harness.mjs';

let browser;
before(async () => {
  browser = await launchChromium();
});
after(() => browser?.close());

// Opens the page for one test (in a window of `viewport`, when given); at its end, the page must
// have asked for nothing and said no error but those that `expected` matches.
async function withPage(body, {url = pageUrl, expected = null, viewport = null, beforeLoad = null} = {}) {
  const opened = await openPage(browser, url, {viewport, beforeLoad});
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

// Waits until the screen as text shows a line that is `text`, whatever the rows it takes.
async function waitForLine(page, text) {
  await page.waitForFunction((t) => Array.from(document.querySelectorAll('#screen-lines .line'))
                                  .some((line) => line.textContent === t), {timeout: 5000, polling: 20}, text)
      .catch(async () => assert.fail(`no line "${text}"; the screen:\n${(await screenRows(page)).join('\n')}`));
}

// Waits until the browser has painted what the program showed: the screen as text is drawn with
// the canvas, once a frame.
function painted(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The menu's entries that the screen as text marks selected, once painted.
async function selectedEntries(page) {
  await painted(page);
  return page.$$eval('#screen-lines [role="listbox"] [role="option"][aria-selected="true"]',
                     (entries) => entries.map((entry) => entry.textContent));
}

test('one file of at most 1.5 MB whose policy forbids every connection', () => {
  const page = fs.readFileSync(pagePath, 'utf8');
  assert.ok(page.length <= 1.5 * 1024 * 1024, `${page.length} bytes`);
  const policy = page.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
  for (const rule of ["default-src 'none'", "connect-src 'none'", "base-uri 'none'"]) {
    assert.ok(policy.includes(rule), rule);
  }
  assert.doesNotMatch(page, /<script[^>]*\ssrc=|<link[^>]*stylesheet|url\(/);
});

test('the first screen is the menu; its entries a listbox whose highlighted entry is marked',
     () => withPage(async (page) => {
  assert.deepEqual(await screenRows(page), kFirstScreen);
  assert.deepEqual(await cellColour(page, 11, 32), kBlue, 'the bar on Patcher');
  assert.deepEqual(await cellColour(page, 12, 32), kLightGrey);
  assert.deepEqual(await selectedEntries(page), ['Patcher']);
  // The canvas is hidden from screen readers: the screen as text stands for it.
  assert.equal(await page.$eval('#screen', (canvas) => canvas.getAttribute('aria-hidden')), 'true');
  assert.deepEqual(await page.$$eval('#screen-lines .line', (lines) => lines.map((line) => line.textContent)),
                   kFirstScreen.slice(0, 4));
}));

test('the arrows move the bar and Enter runs the entry', () => withPage(async (page) => {
  await press(page, 'ArrowDown', 'ArrowDown', 'Enter');
  await waitForRow(page, 6, 'Korvath - Traduction Anglais - Français. Distribué le 31 Mars');
  await press(page, 'ArrowUp', 'Enter');
  await waitForRow(page, 6, 'Légalement, vous devez posseder la cartouche originale');
  assert.deepEqual(await cellColour(page, 12, 32), kBlue);
  assert.deepEqual(await cellColour(page, 13, 32), kLightGrey);
}));

// A screen reader hears the entry that the bar moves to, and each new line once: the header is not
// said again when an entry runs.
test('the highlighted entry and new lines are announced once', () => withPage(async (page) => {
  const announced = () => page.$eval('#announcements', (region) => region.textContent);
  assert.equal(await page.$eval('#announcements', (region) => region.getAttribute('aria-live')), 'polite');
  await press(page, 'ArrowDown');
  await page.waitForFunction(() => document.getElementById('announcements').textContent === 'Légalité');
  assert.deepEqual(await selectedEntries(page), ['Légalité']);
  await press(page, 'Enter');
  await waitForRow(page, 6, 'Légalement');
  await page.waitForFunction(() => document.getElementById('announcements').textContent.startsWith('Légalement'));
  assert.ok(!(await announced()).includes('Veltrane - Traduction de Korvath'), 'the header again');
  assert.ok(!(await announced()).includes('Légalité'), 'the entry did not move');
  await press(page, 'ArrowDown');
  await page.waitForFunction(() => document.getElementById('announcements').textContent === 'Informations');
  await press(page, 'Enter');
  await waitForRow(page, 6, 'Korvath - Traduction Anglais');
  await page.waitForFunction(() => document.getElementById('announcements').textContent.startsWith('Korvath - Traduction'));
  assert.ok(!(await announced()).includes('Veltrane - Traduction de Korvath'));
}));

test('one tap or click on an entry runs it; beside the bars, nothing', () => withPage(async (page) => {
  await tap(page, 20, 40);  // below the menu
  await tap(page, 13, 20);  // beside it
  await settle(page);
  assert.equal((await screenRows(page))[5], '', 'nothing ran');
  assert.deepEqual(await cellColour(page, 11, 32), kBlue);
  await tap(page, 13, 47);
  await waitForRow(page, 6, 'Korvath - Traduction Anglais');
  assert.deepEqual(await cellColour(page, 13, 32), kBlue);
}));

test('the screen takes whole multiples of its pixels where it fits at full size, and is text elsewhere',
     () => withPage(async (page) => {
  const windows = [
    {width: 800, height: 600, deviceScaleFactor: 1, pixels: 640},
    {width: 1920, height: 1080, deviceScaleFactor: 1, pixels: 1280},
    {width: 1280, height: 720, deviceScaleFactor: 1.5, pixels: 1280},
    {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, pixels: null},
    {width: 640, height: 360, deviceScaleFactor: 1, pixels: null},
    {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, pixels: null},
  ];
  for (const {pixels, ...viewport} of windows) {
    await page.setViewport(viewport);
    // pixels: the canvas's width in device pixels; null: the screen shows as text.
    await page.waitForFunction((expected) => {
      if (expected === null) return document.body.classList.contains('text');
      const width = document.getElementById('screen').getBoundingClientRect().width;
      return Math.abs(width * devicePixelRatio - expected) < 0.5 && width >= 640;
    }, {timeout: 2000}, pixels).catch(() => assert.fail(`${JSON.stringify(viewport)}: not ${pixels}`));
    const layout = await page.evaluate(measureLayout);
    assert.ok(layout.overflow <= 0, `${JSON.stringify(viewport)}: sideways scrolling`);
    if (pixels === null) assertPhoneLayout(layout);
  }
}));

// The page as a phone shows it, upright: the words around the screen, the screen as text that
// wraps at word ends, the entries as tap targets; one tap runs an entry.
test('on a phone: readable text, no sideways scrolling, one tap per entry', () => withPage(async (page) => {
  assertPhoneLayout(await page.evaluate(measureLayout));
  const about = await page.$eval('#about', (words) => ({text: words.textContent, bottom: words.getBoundingClientRect().bottom}));
  assert.match(about.text, /fabrique l'image traduite/);
  assert.match(about.text, /Rien ne quitte votre appareil/);
  assert.match(about.text, /Choisissez la rom.*Patcher.*Téléchargez zozez\.smc/s);
  assert.ok(about.bottom < kPhone.height / 3, 'in sight at once');
  // The help line, longer than the phone's width, wraps at a word's end.
  const help = await page.$eval('#screen-lines .line:nth-child(2)', (line) => ({text: line.textContent, height: line.getBoundingClientRect().height}));
  assert.equal(help.text, 'Utiliser ↑↓ pour naviguer. ENTREE pour séléctionner');
  assert.ok(help.height > 30, 'on two lines');
  await page.tap('#screen-lines [role="option"]:nth-child(3)');
  await waitForRow(page, 6, 'Korvath - Traduction Anglais');
  await painted(page);
  // The text that wrapped on the screen's rows is one line, in the screen's colours.
  const info = await page.$eval('#screen-lines .line:nth-of-type(5)', (line) => ({
    text: line.textContent, colour: getComputedStyle(line.firstElementChild).color}));
  assert.match(info.text, /^Korvath - Traduction Anglais - Français\. Distribué le 31 Mars 2000\. Traduction, hacking, correction et distribution par Veltrane \(http:\/\/veltrane\.example\.org\)\./);
  assert.equal(info.colour, 'rgb(170, 170, 170)');
  assert.deepEqual(await selectedEntries(page), ['Informations']);
  assertPhoneLayout(await page.evaluate(measureLayout));
}, {viewport: kPhone}));

test('"Visiter" opens the site in a new tab and the menu comes back', () => withPage(async (page) => {
  const opened = browser.waitForTarget((target) => target.url().startsWith('http://veltrane.example.org'),
                                       {timeout: 5000});
  await press(page, 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
  await opened;
  await waitForRow(page, 6, 'Ouverture du site dans un nouvel onglet. Si le site de Veltrane ne');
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

// Gives the page files as a drop on the page does: bytes made in the page, under `names`.
async function drop(page, names, contents) {
  if (!Array.isArray(names)) [names, contents] = [[names], [contents]];
  await page.evaluate((fileNames, base64s) => {
    const transfer = new DataTransfer();
    fileNames.forEach((fileName, index) => {
      const binary = atob(base64s[index]);
      const data = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) data[i] = binary.charCodeAt(i);
      transfer.items.add(new File([data], fileName));
    });
    document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, names, contents.map((bytes) => Buffer.from(bytes).toString('base64')));
  await page.waitForFunction((shown) => document.getElementById('rom-name').textContent === shown,
                             {}, names.join(', '));
}

// A copy of `bytes` with other bytes but the same CRC-32: one byte changed, and four others set so
// that the CRC-32, linear in the bytes, comes back to what it was.
function sameCrc32(bytes) {
  const changed = Buffer.from(bytes);
  changed[0x1000] ^= 0x5a;
  const fixAt = 0x2000;
  const zero = zlib.crc32(Buffer.alloc(bytes.length));
  // What each bit of the four fixed bytes adds to the CRC-32 of a message of this length.
  const columns = [];
  for (let bit = 0; bit < 32; ++bit) {
    const one = Buffer.alloc(bytes.length);
    one[fixAt + (bit >> 3)] = 1 << (bit & 7);
    columns.push((zlib.crc32(one) ^ zero) >>> 0);
  }
  // Solve columns * x = the difference, over GF(2), by elimination.
  let target = (zlib.crc32(changed) ^ zlib.crc32(bytes)) >>> 0;
  const rows = columns.map((column, bit) => ({column, bits: (2 ** bit) >>> 0}));
  let x = 0;
  for (let bit = 31; bit >= 0; --bit) {
    const mask = (2 ** bit) >>> 0;
    const pivot = rows.find((row) => !row.used && (row.column & mask));
    pivot.used = true;
    for (const row of rows) {
      if (row !== pivot && (row.column & mask)) {
        row.column = (row.column ^ pivot.column) >>> 0;
        row.bits = (row.bits ^ pivot.bits) >>> 0;
      }
    }
    if (target & mask) {
      target = (target ^ pivot.column) >>> 0;
      x = (x ^ pivot.bits) >>> 0;
    }
  }
  for (let byte = 0; byte < 4; ++byte) changed[fixAt + byte] ^= (x >>> (8 * byte)) & 0xff;
  assert.equal(zlib.crc32(changed), zlib.crc32(bytes));
  assert.ok(!changed.equals(bytes));
  return changed;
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
  assert.equal(await page.$eval('#cancel', (button) => button.hidden), false, '« Annuler » shows');
  await (await page.$('#rom-file')).uploadFile(sampleImage);
  const rows = await rowsHolding(page, kSuccess);
  assert.equal(rows[5], 'Application de zozez.ips...', 'krv.smc needs no line of its own');
  assert.equal(await page.$eval('#cancel', (button) => button.hidden), true);
  assert.equal(await page.$eval('#download', (link) => link.textContent), 'Télécharger zozez.smc');
  assert.ok((await download(page)).equals(translated()));
  await waitForRow(page, 16, 'Quitter');
}));

// On a touch screen, the request speaks of the page's buttons, which are in sight and large
// enough for a finger; a tap on the screen is no answer; « Annuler » cancels, and the refusal
// says that no rom was given.
test('on a phone, the request for the image: its buttons in sight, a tap elsewhere does nothing',
     () => withPage(async (page) => {
  await page.tap('#screen-lines [role="option"]:nth-child(1)');
  await waitForRow(page, 6, 'Touchez « Choisir la rom » et choisissez votre rom, ou son archive .zip.');
  await waitForRow(page, 7, 'Touchez « Annuler » pour revenir au menu.');
  for (const button of ['#rom-button', '#cancel']) {
    const box = await page.$eval(button, (element) => element.getBoundingClientRect().toJSON());
    assert.ok(box.height >= 44, `${button}: ${box.height} px tall`);
    assert.ok(box.top >= 0 && box.bottom <= kPhone.height, `${button} in sight: ${JSON.stringify(box)}`);
  }
  assert.equal(await page.evaluate(() => scrollY), 0, 'without scrolling');
  await page.tap('#screen-lines .line:last-child');
  await page.touchscreen.tap(200, 700);
  await settle(page);
  assert.equal((await screenRows(page))[5], 'Touchez « Choisir la rom » et choisissez votre rom, ou son archive .zip.');
  assert.ok((await page.evaluate(measureLayout)).overflow <= 0, 'no sideways scrolling');
  await page.tap('#cancel');
  await waitForLine(page, 'Aucune rom n\'a été donnée à la page : touchez « Choisir la rom », puis « Patcher ».');
  const rows = await screenRows(page);
  assert.ok(!rows.join('').includes('krv.smc'), 'no file that the player never had');
  assert.equal(await page.$eval('#cancel', (button) => button.hidden), true);
  await waitForRow(page, 16, 'Quitter');
}, {viewport: kPhone}));

// The page's controls hand the keys back once used: after the file chooser and after the
// download, Enter runs the highlighted entry; Tab still reaches them, with a visible focus.
test('the keys go back to the program after the chooser and after the download', () => withPage(async (page) => {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#rom-button')]);
  await chooser.accept([sampleImage]);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent === 'krv.smc');
  await page.waitForFunction(() => document.activeElement === document.body);
  const chooserAgain = page.waitForFileChooser({timeout: 1000}).then(() => true, () => false);
  await press(page, 'Enter');
  await rowsHolding(page, kSuccess);
  assert.equal(await chooserAgain, false, 'Enter opened the chooser again');
  const folder = temporaryFolder();
  await downloadInto(browser, folder);
  await page.click('#download');
  await downloaded(folder, 'zozez.smc');
  await page.waitForFunction(() => document.activeElement === document.body);
  await press(page, 'ArrowDown', 'Enter');
  await waitForRow(page, 6, 'Légalement');
  assert.deepEqual(fs.readdirSync(folder), ['zozez.smc'], 'Enter downloaded again');
}, {viewport: kDesktop}));

test('Tab reaches the page\'s controls, with a visible focus', () => withPage(async (page) => {
  await drop(page, 'krv.smc', fs.readFileSync(sampleImage));
  await press(page, 'Enter');
  await rowsHolding(page, kSuccess);
  await press(page, 'Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'rom-file');
  assert.notEqual(await page.$eval('#rom-button', (label) => getComputedStyle(label).outlineStyle), 'none');
  await press(page, 'Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'download');
  assert.notEqual(await page.$eval('#download', (link) => getComputedStyle(link).outlineStyle), 'none');
}, {viewport: kDesktop}));

// One result at a time: a new Patcher withdraws the download that an earlier one offered, and a
// refusal leaves nothing to download.
test('a refusal after a result leaves nothing to download', () => withPage(async (page) => {
  await drop(page, 'krv.smc', fs.readFileSync(sampleImage));
  await press(page, 'Enter');
  await rowsHolding(page, kSuccess);
  assert.equal(await page.$eval('#download', (link) => link.hidden), false);
  const wrong = headerlessImage();
  wrong[10] ^= 1;
  await drop(page, 'mauvaise.sfc', wrong);
  await press(page, 'Enter');
  await rowsHolding(page, 'CRC32 de la rom');
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
  assert.equal(await page.$eval('#download', (link) => link.hasAttribute('href')), false);
}));

// Several files at once are looked through as the installer looks through a folder: krv.smc by
// name, then each by its contents, zips included; the one used is named. Those given are named
// beside the button at once.
test('several files given at once: the image among them is found and named', () => withPage(async (page) => {
  // The first by name is no image: the search goes on through the others.
  const archive = zippedImage('rom (Japan).zip', 'Korvath (Japan).sfc', headerlessImage());
  const other = imageFile('autre jeu.sfc', Buffer.alloc(2097152, 7));
  const notes = imageFile('lisez-moi.txt', Buffer.from('notes'));
  await (await page.$('#rom-file')).uploadFile(notes, other, archive);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent ===
                             'lisez-moi.txt, autre jeu.sfc, rom (Japan).zip');
  await press(page, 'Enter');
  const rows = await rowsHolding(page, kSuccess);
  assert.equal(rows[5], 'Rom utilisée : rom (Japan).zip:Korvath (Japan).sfc');
  assert.ok((await download(page)).equals(translated()));
  // krv.smc first, by its name: the others are not read.
  await drop(page, ['zzz.smc', 'krv.smc'], [fs.readFileSync(sampleImage), fs.readFileSync(sampleImage)]);
  await press(page, 'Enter');
  assert.equal((await rowsHolding(page, kSuccess))[5], 'Application de zozez.ips...');
  // None of them: the refusal names a file that was given (the first by name, refused from its
  // length), never krv.smc.
  await drop(page, ['b.sfc', 'a.sfc'], [Buffer.alloc(2097152, 1), Buffer.alloc(10, 2)]);
  await press(page, 'Enter');
  const refused = await rowsHolding(page, 'La rom (a.sfc) est introuvable ou ne correspond pas');
  assert.ok(!refused.join('').includes('krv.smc'));
}));

// As the terminal does, the page drops the keys typed while Patcher works: ArrowUp and Enter typed
// just after its Enter must not run "Quitter" once the work ends. The work is long enough here: a
// search through several wrong images before the right one.
test('keys typed while Patcher works are dropped', () => withPage(async (page) => {
  const wrong = (fill) => Buffer.alloc(2097152, fill);
  await drop(page, ['a.sfc', 'b.sfc', 'c.sfc', 'd.sfc', 'e.sfc', 'z.sfc'],
             [wrong(1), wrong(2), wrong(3), wrong(4), wrong(5), headerlessImage()]);
  // The keys go out without waiting for the page, which takes them when the program lets it.
  const typed = [page.keyboard.press('Enter')];
  await new Promise((resolve) => setTimeout(resolve, 20));
  typed.push(page.keyboard.press('ArrowUp'), page.keyboard.press('Enter'));
  await Promise.all(typed);
  await rowsHolding(page, kSuccess);
  await settle(page);
  const rows = await screenRows(page);
  assert.ok(rows.join('\n').includes(kSuccess), rows.join('\n'));
  assert.deepEqual(await selectedEntries(page), ['Patcher']);
  assert.equal(await page.$eval('#restart', (button) => button.hidden), true, 'the program still runs');
}));

// A file of 1.5 GB given (a console set) is refused from its length, unread, in the words of a
// wrong image; given with the image, it is passed over and the image is used.
test('a file of 1.5 GB is refused from its size, unread', () => withPage(async (page) => {
  const set = sparseFile('Console (1.5 Go).bin', 1.5e9);
  await (await page.$('#rom-file')).uploadFile(set);
  await page.waitForFunction(() => document.getElementById('rom-name').textContent === 'Console (1.5 Go).bin');
  await press(page, 'Enter');
  await waitForLine(page, 'La rom (Console (1.5 Go).bin) est introuvable ou ne correspond pas au patch ' +
                    'à appliquer. Vérifiez qu\'il s\'agit de la bonne version de la rom, ou donnez-en une ' +
                    'autre à la page (bouton « Choisir la rom », ou déposez-la sur la page).');
  assert.ok(!(await screenRows(page)).join('').includes('CRC32'), 'no CRC-32: nothing was read');
  await (await page.$('#rom-file')).uploadFile(set, imageFile('Korvath.sfc', headerlessImage()));
  await page.waitForFunction(() => document.getElementById('rom-name').textContent.endsWith('Korvath.sfc'));
  await press(page, 'Enter');
  assert.equal((await rowsHolding(page, kSuccess))[5], 'Rom utilisée : Korvath.sfc');
}));

// Where the browser can hand a file to another app, « Partager » stands beside the download and
// hands it the result; where it cannot (Chromium on Linux), it is absent.
test('« Partager » only where the browser shares files', async () => {
  await withPage(async (page) => {
    await drop(page, 'krv.smc', fs.readFileSync(sampleImage));
    await press(page, 'Enter');
    await rowsHolding(page, kSuccess);
    assert.equal(await page.$eval('#download', (link) => link.hidden), false);
    assert.equal(await page.$eval('#share', (button) => button.hidden), true);
  });
  await withPage(async (page) => {
    await drop(page, 'krv.smc', fs.readFileSync(sampleImage));
    await page.tap('#screen-lines [role="option"]:nth-child(1)');
    await rowsHolding(page, kSuccess);
    const box = await page.$eval('#share', (button) => button.getBoundingClientRect().toJSON());
    assert.ok(box.height >= 44);
    await page.tap('#share');
    await page.waitForFunction(() => window.shared !== undefined);
    assert.deepEqual(await page.evaluate(() => window.shared), {name: 'zozez.smc', size: 2621952});
  }, {viewport: kPhone, beforeLoad: () => {
    navigator.canShare = (data) => Array.isArray(data?.files);
    navigator.share = async (data) => {
      window.shared = {name: data.files[0].name, size: data.files[0].size};
    };
  }});
});

// Where the browser has no digest of its own (a page served over plain HTTP), the program's own
// SHA-1 checks the copy and the result.
test('without crypto.subtle, the program\'s own SHA-1 checks the image and the result', () => withPage(async (page) => {
  assert.equal(await page.evaluate(() => globalThis.crypto.subtle), undefined);
  await drop(page, 'krv.smc', fs.readFileSync(sampleImage));
  await press(page, 'Enter');
  await rowsHolding(page, kSuccess);
  assert.ok((await download(page)).equals(translated()));
  await drop(page, 'même crc.sfc', sameCrc32(headerlessImage()));
  await press(page, 'Enter');
  await waitForRow(page, 6, 'La rom même crc.sfc a disparu ou changé pendant l\'installation');
}, {beforeLoad: () => Object.defineProperty(Crypto.prototype, 'subtle', {get: () => undefined})}));

// An image whose cartridge data has the right CRC-32 but other bytes: the search takes it, the
// SHA-1 of the copy (the browser's) refuses it.
test('an image of the right CRC-32 but other bytes is refused by its SHA-1', () => withPage(async (page) => {
  await drop(page, 'même crc.sfc', sameCrc32(headerlessImage()));
  await press(page, 'Enter');
  await waitForRow(page, 6, 'La rom même crc.sfc a disparu ou changé pendant l\'installation');
  assert.equal(await page.$eval('#download', (link) => link.hidden), true);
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
  await waitForLine(page, 'Aucune rom n\'a été donnée à la page : choisissez-la (bouton « Choisir la rom », ou déposez-la sur la page), puis recommencez.');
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
