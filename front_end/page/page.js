// The page's script. It draws the cells that the program hands it, on a canvas where the screen
// fits at full size and as text where it does not, forwards the player's keys, taps and files to
// the program, offers the result that the program makes, and offers to start the program again
// once it has ended. Every rule of the installer is the program's own: which rows are a menu and
// which entry is selected, the program says.
'use strict';

(() => {
  const kColumns = 80;
  const kRows = 25;
  const kCellWidth = 8;
  const kCellHeight = 16;
  const kWidth = kColumns * kCellWidth;
  const kHeight = kRows * kCellHeight;
  // The 16 colours of the VGA text mode, by DOS colour number.
  const kPalette = [
    [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
    [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
    [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
    [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
  ];
  // As on a VGA screen: the cursor switches every tick, blinking text every second tick.
  const kTickMs = 229;
  // The cursor is the cell's two lowest scan lines.
  const kCursorFirstLine = 14;

  // The 80 x 25 cells on the canvas.
  class Screen {
    constructor(canvas) {
      this.context = canvas.getContext('2d');
      this.image = this.context.createImageData(kWidth, kHeight);
      this.cells = new Uint8Array(kColumns * kRows * 2);
      this.glyphs = new Uint8Array(256 * kCellHeight);
      this.cursor = {row: 1, column: 1};
      this.cursorShown = true;
      this.dirtyRows = 0;     // rows to paint at the next frame, bit r for row r + 1
      this.dirtyCells = [];   // cells to paint then too: where the cursor was and is
      this.blinkShown = true;
      this.ticks = 0;
      this.audio = null;
      setInterval(() => this.tick(), kTickMs);
    }

    setFont(glyphs) {
      this.glyphs.set(glyphs);
    }

    // cells: a CP437 byte and an attribute for each cell; changedRows: bit r for row r + 1. The
    // canvas is painted once a frame, whatever the number of frames that the program hands over
    // meanwhile: what it draws while it works would not be seen anyway.
    draw(cells, changedRows, cursorRow, cursorColumn) {
      const rowBytes = kColumns * 2;
      for (let row = 0; row < kRows; ++row) {
        if ((changedRows & (1 << row)) === 0) continue;
        this.cells.set(cells.subarray(row * rowBytes, (row + 1) * rowBytes), row * rowBytes);
      }
      this.dirtyRows |= changedRows;
      const old = this.cursor;
      this.cursor = {row: cursorRow, column: cursorColumn};
      this.cursorShown = true;
      this.dirtyCells.push(old, this.cursor);
    }

    paint() {
      for (let row = 0; row < kRows; ++row) {
        if ((this.dirtyRows & (1 << row)) === 0) continue;
        for (let column = 0; column < kColumns; ++column) this.paintCell(row, column);
      }
      for (const cell of this.dirtyCells) this.paintCell(cell.row - 1, cell.column - 1);
      this.dirtyRows = 0;
      this.dirtyCells = [];
      this.context.putImageData(this.image, 0, 0);
    }

    ring() {
      try {
        this.audio = this.audio || new AudioContext();
        const tone = this.audio.createOscillator();
        const volume = this.audio.createGain();
        tone.type = 'square';
        tone.frequency.value = 800;
        volume.gain.value = 0.05;
        tone.connect(volume).connect(this.audio.destination);
        tone.start();
        tone.stop(this.audio.currentTime + 0.15);
      } catch (error) {
        // A browser without sound stays silent.
      }
    }

    paintCell(row, column) {
      const at = (row * kColumns + column) * 2;
      const glyph = this.cells[at] * kCellHeight;
      const attribute = this.cells[at + 1];
      const background = kPalette[(attribute >> 4) & 7];
      const hidden = (attribute & 0x80) !== 0 && !this.blinkShown;
      const foreground = hidden ? background : kPalette[attribute & 15];
      const cursorHere = this.cursorShown && row === this.cursor.row - 1 &&
          column === this.cursor.column - 1;
      const data = this.image.data;
      for (let line = 0; line < kCellHeight; ++line) {
        let bits = this.glyphs[glyph + line];
        if (cursorHere && line >= kCursorFirstLine) bits = 0xff;
        let p = ((row * kCellHeight + line) * kWidth + column * kCellWidth) * 4;
        for (let mask = 0x80; mask !== 0; mask >>= 1, p += 4) {
          const colour = bits & mask ? foreground : background;
          data[p] = colour[0];
          data[p + 1] = colour[1];
          data[p + 2] = colour[2];
          data[p + 3] = 255;
        }
      }
    }

    tick() {
      ++this.ticks;
      this.cursorShown = !this.cursorShown;
      if (this.ticks % 2 === 0) {
        this.blinkShown = !this.blinkShown;
        for (let row = 0; row < kRows; ++row) {
          for (let column = 0; column < kColumns; ++column) {
            if (this.cells[(row * kColumns + column) * 2 + 1] & 0x80) this.paintCell(row, column);
          }
        }
      }
      this.paintCell(this.cursor.row - 1, this.cursor.column - 1);
      this.context.putImageData(this.image, 0, 0);
    }
  }

  // The same cells as text: the rows that the program joined by wrapping make one line, wrapped
  // at word ends by the browser; the rows that it marked as a menu are its entries, as a listbox
  // whose entry selected is marked. A run of blank rows is one gap. New lines, and an entry that
  // becomes selected, are announced once, when the program waits for the player.
  class TextView {
    constructor(lines, announcements, tapped) {
      this.lines = lines;
      this.announcements = announcements;
      this.tapped = tapped;         // (row, column): a tap on a menu entry
      this.characters = [];         // the Unicode character of each CP437 byte
      this.blocks = [];             // what the view shows: {key, line} or {key, entry}
      this.announced = new Set();   // the lines said so far
      this.announcedEntry = null;   // the entry said selected last
    }

    setCharacters(text) {
      this.characters = Array.from(text);
    }

    // Builds the view's blocks from the cells, the rows that continue the row above (bit r for
    // row r + 1) and the menu ({firstRow, count, column, width, selected} or null).
    update(cells, continuedRows, menu) {
      const blocks = [];
      let spans = null;  // the line being gathered: runs of cells of the same colours
      let gap = false;   // blank rows since the last block
      const colours = (at) => 'f' + (cells[at + 1] & 15) + ' b' + ((cells[at + 1] >> 4) & 7);
      const push = (block) => {
        if (gap && blocks.length > 0) blocks.push({key: 'gap'});
        gap = false;
        blocks.push(block);
      };
      // Ends the line being gathered; a line of blanks beside a menu's bar is no line.
      const end = () => {
        if (spans === null) return;
        const text = spans.map((span) => span.text).join('').trimEnd();
        if (text.trim() !== '') push({key: 'line:' + spans.map((span) => span.colours + '|' + span.text).join('|'), line: spans, text});
        spans = null;
      };
      // Adds cells of a row to the line being gathered, or to a new one.
      const gather = (row, from, to) => {
        spans = spans || [];
        for (let column = from; column <= to; ++column) {
          const at = ((row - 1) * kColumns + column - 1) * 2;
          const run = colours(at);
          const character = this.characters[cells[at]] || ' ';
          const last = spans[spans.length - 1];
          if (last && last.colours === run) {
            last.text += character;
          } else {
            spans.push({colours: run, text: character});
          }
        }
      };
      for (let row = 1; row <= kRows; ++row) {
        if ((continuedRows & (1 << (row - 1))) === 0) end();
        const entry = menu ? row - menu.firstRow + 1 : 0;
        if (entry < 1 || entry > menu.count) {
          if (spans === null && this.rowIsBlank(cells, row)) {
            gap = true;
          } else {
            gather(row, 1, kColumns);
          }
          continue;
        }
        // A menu's row: what stands beside its bar is text, the bar is an entry.
        gather(row, 1, menu.column - 1);
        end();
        const at = ((row - 1) * kColumns + menu.column - 1) * 2;
        let label = '';
        for (let column = 0; column < menu.width; ++column) {
          label += this.characters[cells[at + 2 * column]] || ' ';
        }
        const selected = entry === menu.selected;
        push({key: `entry:${row}:${label}:${colours(at)}:${selected}`,
              entry: {row, column: menu.column, label: label.trim(), colours: colours(at), selected}});
        if (menu.column + menu.width <= kColumns) gather(row, menu.column + menu.width, kColumns);
      }
      end();
      this.blocks = blocks;
    }

    // True for a row of blanks on black.
    rowIsBlank(cells, row) {
      for (let column = 1; column <= kColumns; ++column) {
        const at = ((row - 1) * kColumns + column - 1) * 2;
        if ((cells[at] !== 0x20 && cells[at] !== 0) || (cells[at + 1] & 0x70) !== 0) return false;
      }
      return true;
    }

    // Shows the blocks, keeping the elements of those that did not change.
    paint() {
      const shown = Array.from(this.lines.children);
      const wanted = [];
      let list = null;
      for (const block of this.blocks) {
        if (!block.entry) {
          list = null;
          wanted.push(block);
          continue;
        }
        if (list === null) {
          list = {key: 'list', entries: []};
          wanted.push(list);
        }
        list.entries.push(block);
      }
      for (const [index, block] of wanted.entries()) {
        const key = block.entries ? 'list:' + block.entries.map((entry) => entry.key).join('|') : block.key;
        if (shown[index]?.blockKey === key) continue;
        const element = this.element(block);
        element.blockKey = key;
        if (shown[index]) {
          shown[index].replaceWith(element);
        } else {
          this.lines.appendChild(element);
        }
      }
      for (let index = wanted.length; index < shown.length; ++index) shown[index].remove();
    }

    element(block) {
      if (block.key === 'gap') {
        const gap = document.createElement('div');
        gap.className = 'gap';
        return gap;
      }
      if (block.line) {
        const line = document.createElement('p');
        line.className = 'line';
        const spans = block.line.slice();
        for (const [index, span] of spans.entries()) {
          const text = index === spans.length - 1 ? span.text.trimEnd() : span.text;
          if (text === '') continue;
          const element = line.appendChild(document.createElement('span'));
          element.className = span.colours;
          element.textContent = text;
        }
        return line;
      }
      const list = document.createElement('div');
      list.setAttribute('role', 'listbox');
      list.setAttribute('aria-label', 'Menu');
      for (const {entry} of block.entries) {
        const option = list.appendChild(document.createElement('div'));
        option.setAttribute('role', 'option');
        option.setAttribute('aria-selected', String(entry.selected));
        option.className = entry.colours;
        option.textContent = entry.label;
        option.addEventListener('click', () => this.tapped(entry.row, entry.column));
      }
      return list;
    }

    // Says the lines that are new since the last time, and the entry selected when it moved.
    announce() {
      const said = [];
      const lines = new Set();
      let selected = null;
      for (const block of this.blocks) {
        if (block.entry) {
          if (block.entry.selected) selected = block.entry.row + ':' + block.entry.label;
          continue;
        }
        if (!block.line) continue;
        lines.add(block.text);
        if (!this.announced.has(block.text)) said.push(block.text);
      }
      if (selected !== null && selected !== this.announcedEntry) said.push(selected.replace(/^\d+:/, ''));
      this.announced = lines;
      if (selected !== null) this.announcedEntry = selected;
      if (said.length === 0) return;
      this.announcements.replaceChildren(...said.map((text) => {
        const line = document.createElement('p');
        line.textContent = text;
        return line;
      }));
    }
  }

  // The player's keys and taps, in order, until the program takes them.
  class Input {
    constructor() {
      this.events = [];
      this.wake = null;
    }

    push(event) {
      this.events.push(event);
      if (this.wake) this.wake();
    }

    take() {
      return this.events.length > 0 ? this.events.shift() : null;
    }

    // Resolves when an event is waiting, or after timeoutMs (-1: never).
    wait(timeoutMs) {
      return new Promise((resolve) => {
        if (this.events.length > 0) return resolve();
        let timer = null;
        this.wake = () => {
          if (timer !== null) clearTimeout(timer);
          this.wake = null;
          resolve();
        };
        if (timeoutMs >= 0) timer = setTimeout(this.wake, timeoutMs);
      });
    }

    clear() {
      this.events = [];
    }
  }

  // One raw deflate stream through the browser's DecompressionStream, for the program's inflater
  // (common/zip/browser_inflater.cc): the compressed bytes go in as the program hands them over,
  // and what comes out is handed back as far as the program has room.
  class Inflation {
    constructor() {
      const stream = new DecompressionStream('deflate-raw');
      this.writer = stream.writable.getWriter();
      this.reader = stream.readable.getReader();
      this.writer.closed.catch(() => {});  // a damaged stream shows in the reads
      this.reading = null;  // the read under way, kept until it gives something
      this.output = null;   // bytes that came out and are not handed back yet
      this.closed = false;
      this.ended = false;
      this.failed = false;
    }

    // Hands back up to `room` bytes of what came out.
    handBack(room) {
      const part = this.output.subarray(0, room);
      this.output = this.output.length > room ? this.output.subarray(room) : null;
      return part;
    }

    // Takes `input` (a copy) and waits until some bytes come out, the input is taken without
    // giving any yet, the stream ends or it fails. {consumed, output, ended, failed}.
    async step(input, inputEnds, room) {
      if (this.failed) return {consumed: 0, failed: true};
      if (this.output) return {consumed: 0, output: this.handBack(room)};
      if (this.ended) return {consumed: 0, ended: true};
      let taken = null;
      if (input.length > 0 && !this.closed) taken = this.writer.write(input).then(() => null);
      if (inputEnds && !this.closed) {
        this.closed = true;
        this.writer.close().catch(() => {});
      }
      // Without new input and before its end, the stream may wait for more: nothing moves.
      if (!taken && !this.closed) return {consumed: 0};
      const consumed = taken ? input.length : 0;
      try {
        this.reading = this.reading || this.reader.read();
        const came = taken ? await Promise.race([this.reading, taken]) : await this.reading;
        if (came === null) return {consumed};
        this.reading = null;
        if (came.done) {
          this.ended = true;
          return {consumed, ended: true};
        }
        this.output = came.value;
        return {consumed, output: this.handBack(room)};
      } catch (error) {
        this.failed = true;
        return {consumed, failed: true};
      }
    }

    cancel() {
      this.reader.cancel().catch(() => {});
    }
  }

  // The bytes of one of the page's data blocks (base64); none when the page lacks it.
  function dataBlock(id) {
    const block = document.getElementById(id);
    const text = block ? atob(block.textContent) : '';
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  const canvas = document.getElementById('screen');
  const about = document.getElementById('about');
  const rowTexts = [];
  for (let row = 0; row < kRows; ++row) {
    rowTexts.push(document.getElementById('screen-text').appendChild(document.createElement('div')));
  }
  const input = new Input();
  const screen = new Screen(canvas);
  const textView = new TextView(document.getElementById('screen-lines'),
                                document.getElementById('announcements'),
                                (row, column) => tap(row, column));
  const controls = document.getElementById('controls');
  const romButton = document.getElementById('rom-button');
  const fileInput = document.getElementById('rom-file');
  const cancel = document.getElementById('cancel');
  const romName = document.getElementById('rom-name');
  const download = document.getElementById('download');
  const share = document.getElementById('share');
  const restart = document.getElementById('restart');
  const mailLink = document.getElementById('mail-link');
  // The program's WebAssembly, which every instance is made from, and the pieces it carries.
  const wasm = dataBlock('program-wasm');
  const pieces = dataBlock('program-pieces');
  // What the player gives: a file, or a folder dropped.
  const kFile = 0;
  const kFolder = 1;
  let program = null;    // the running instance, null once it has ended
  let waiting = false;   // the program waits for a key or a tap, and can take files
  let toGive = false;    // files came while the program was busy: given when it next waits
  let given = [];        // what was given last, [{name, kind, file}]: every new instance gets it
  let programFiles = []; // the set that the running instance knows, which it reads through
  let offered = null;    // the result offered, as a File
  let inflation = null;  // the program's inflater's stream
  let framePending = false;

  // Paints the canvas and the text once a frame.
  function paintSoon() {
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(() => {
      framePending = false;
      screen.paint();
      textView.paint();
    });
  }

  // A tap on a cell, as the program reads it.
  function tap(row, column) {
    if (program) input.push('T' + row + ',' + column);
  }

  // Hands the set given to an instance of the program: names, kinds and sizes. The program reads
  // the bytes it needs through readGiven, a slice at a time: nothing is held here.
  function giveFiles(instance, files) {
    programFiles = files;
    instance._zozez_start_given_set();
    files.forEach((item, index) => {
      const name = new TextEncoder().encode(item.name);
      const namePointer = instance._malloc(name.length + 1);
      if (!namePointer) return;
      instance.HEAPU8.set(name, namePointer);
      instance.HEAPU8[namePointer + name.length] = 0;
      instance._zozez_give_file(namePointer, item.kind, item.file.size, index);
      instance._free(namePointer);
    });
  }

  // Gives the running program the files that came, and wakes it as a key would.
  function giveToProgram() {
    toGive = false;
    giveFiles(program, given);
    input.push('F');
  }

  // Takes what the player gave at once: [{file, kind}]. They are named at once; none is read.
  function takeFiles(items) {
    given = items.map(({file, kind}) => ({name: file.name, kind, file}));
    romName.textContent = given.map((item) => item.name).join(', ');
    if (!program) return;
    // A program busy with the image keeps them until it next waits for the player.
    if (waiting) {
      giveToProgram();
    } else {
      toGive = true;
    }
  }

  // Takes the download and its share away.
  function withdraw() {
    if (download.href.startsWith('blob:')) URL.revokeObjectURL(download.href);
    download.removeAttribute('href');
    download.hidden = true;
    share.hidden = true;
    offered = null;
  }

  // The hooks through which the program meets the page (front_end/web/browser_page.cc and
  // native_system.cc, common/zip/browser_inflater.cc).
  const hooks = {
    takeEvent: () => input.take(),
    waitForEvent: async (timeoutMs) => {
      if (toGive) giveToProgram();
      textView.announce();
      waiting = true;
      await input.wait(timeoutMs);
      waiting = false;
    },
    // A moment for the browser: the keys and taps that it held while the program worked come in.
    // Where the browser tells that it holds none (Chromium), no moment is needed.
    letEventsIn: () => navigator.scheduling?.isInputPending?.() === false ? undefined : new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(null);
    }),
        draw: (cells, changedRows, row, column, continuedRows, menu) => {
      screen.draw(cells, changedRows, row, column);
      textView.update(screen.cells, continuedRows, menu);
      paintSoon();
    },
    showRowText: (row, text) => {
      const line = rowTexts[row - 1];
      if (line.textContent !== text) line.textContent = text;
    },
    ring: () => screen.ring(),
    openInNewTab: (url) => window.open(url, '_blank', 'noopener'),
    followLink: (url) => {
      mailLink.href = url;
      mailLink.click();
    },
    setFont: (glyphs, characters) => {
      screen.setFont(glyphs);
      textView.setCharacters(characters);
    },
    pieces,
    offerDownload: (name, bytes) => {
      withdraw();
      offered = new File([bytes], name, {type: 'application/octet-stream'});
      download.href = URL.createObjectURL(offered);
      download.download = name;
      download.textContent = 'Télécharger ' + name;
      download.hidden = false;
      // Where the browser hands files to other apps (a phone's emulator), it may share it too.
      try {
        share.hidden = !(navigator.canShare && navigator.canShare({files: [offered]}));
      } catch (error) {
        share.hidden = true;
      }
      return true;
    },
    withdrawDownload: withdraw,
    // A slice of a file of the program's set; nothing when the browser cannot read it (the file
    // changed or went on the player's disk).
    readGiven: async (index, offset, count) => {
      try {
        return new Uint8Array(await programFiles[index].file.slice(offset, offset + count).arrayBuffer());
      } catch (error) {
        return new Uint8Array(0);
      }
    },
    showFileRequest: (shown) => {
      cancel.hidden = !shown;
      romButton.classList.toggle('asking', shown);
      if (shown) controls.scrollIntoView({block: 'nearest'});
    },
    touchScreen: () => matchMedia('(pointer: coarse)').matches,
    startInflation: () => {
      if (inflation) inflation.cancel();
      inflation = null;
      try {
        inflation = new Inflation();
      } catch (error) {
        return false;  // a browser without DecompressionStream
      }
      return true;
    },
    inflate: (bytes, ends, room) => inflation.step(bytes, ends, room),
    // The program's SHA-1 of a whole message (common/checksums/browser_sha1.cc): the browser's,
    // which pages from file:// and HTTPS have.
    sha1Available: () => Boolean(globalThis.crypto?.subtle?.digest),
    sha1: async (bytes) => new Uint8Array(await crypto.subtle.digest('SHA-1', bytes)),
    ended: () => {
      program = null;
      waiting = false;
      cancel.hidden = true;
      restart.hidden = false;
    },
  };

  // Starts a fresh instance of the program, as a player starts the program again.
  async function start() {
    restart.hidden = true;
    input.clear();
    toGive = false;
    const instance = await createZozez({page: hooks, wasmBinary: wasm});
    if (given.length > 0) giveFiles(instance, given);
    program = instance;
    instance.callMain([]);
  }

  // Where the 640 x 400 screen fits at one CSS pixel per pixel or more, the canvas, in whole
  // multiples of the device's pixels where they fit; elsewhere the screen as text.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight - about.offsetHeight - controls.offsetHeight;
    const fits = Math.min(width / kWidth, height / kHeight);
    document.body.classList.toggle('pixels', fits >= 1);
    document.body.classList.toggle('text', fits < 1);
    if (fits < 1) return;
    const scale = Math.max(Math.floor(fits * ratio), ratio);
    canvas.style.width = kWidth * scale / ratio + 'px';
    canvas.style.height = kHeight * scale / ratio + 'px';
  }

  // The page's own controls hand the keys back to the program once used.
  function giveKeysBack(control) {
    setTimeout(() => control.blur(), 0);
  }

  const kControls = new Set(['INPUT', 'BUTTON', 'A', 'LABEL', 'SELECT', 'TEXTAREA']);
  document.addEventListener('keydown', (event) => {
    if (!program || event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    // Tab moves between the page's controls; Enter and Space work them when they have the focus.
    if (event.key === 'Tab') return;
    const onControl = document.activeElement && kControls.has(document.activeElement.tagName);
    if (onControl && (event.key === 'Enter' || event.key === ' ')) return;
    event.preventDefault();
    input.push('K' + event.key);
  });
  canvas.addEventListener('click', (event) => {
    const box = canvas.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) / box.width * kColumns) + 1;
    const row = Math.floor((event.clientY - box.top) / box.height * kRows) + 1;
    if (row >= 1 && row <= kRows && column >= 1 && column <= kColumns) tap(row, column);
  });
  fileInput.addEventListener('change', () => {
    const files = Array.from(fileInput.files);
    fileInput.value = '';
    giveKeysBack(fileInput);
    if (files.length > 0) takeFiles(files.map((file) => ({file, kind: kFile})));
  });
  fileInput.addEventListener('cancel', () => giveKeysBack(fileInput));
  cancel.addEventListener('click', () => {
    if (program) input.push('C');
    giveKeysBack(cancel);
  });
  download.addEventListener('click', () => giveKeysBack(download));
  share.addEventListener('click', () => {
    if (offered) navigator.share({files: [offered]}).catch(() => {});
    giveKeysBack(share);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const files = Array.from(event.dataTransfer.files);
    if (files.length === 0) return;
    const items = Array.from(event.dataTransfer.items || []);
    takeFiles(files.map((file, index) => {
      const entry = items[index]?.webkitGetAsEntry?.();
      return {file, kind: entry?.isDirectory ? kFolder : kFile};
    }));
  });
  restart.addEventListener('click', () => {
    giveKeysBack(restart);
    start();
  });
  window.addEventListener('resize', fit);
  // The words and the controls take more room when a download or the names given show.
  if (window.ResizeObserver) {
    const watch = new ResizeObserver(fit);
    watch.observe(about);
    watch.observe(controls);
  }
  fit();
  start();
})();
