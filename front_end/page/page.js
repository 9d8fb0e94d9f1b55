// The page's script. It draws the cells that the program hands it, forwards the
// player's keys, taps and files to the program, and offers to start the program
// again once it has ended. Every rule of the installer is the program's own.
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

  // The 80 x 25 cells on the canvas, and their text in #screen-text.
  class Screen {
    constructor(canvas, text) {
      this.context = canvas.getContext('2d');
      this.image = this.context.createImageData(kWidth, kHeight);
      this.cells = new Uint8Array(kColumns * kRows * 2);
      this.glyphs = new Uint8Array(256 * kCellHeight);
      this.cursor = {row: 1, column: 1};
      this.cursorShown = true;
      this.dirtyRows = 0;     // rows to paint at the next frame, bit r for row r + 1
      this.dirtyCells = [];   // cells to paint then too: where the cursor was and is
      this.framePending = false;
      this.blinkShown = true;
      this.ticks = 0;
      this.rows = [];
      for (let row = 0; row < kRows; ++row) {
        this.rows.push(text.appendChild(document.createElement('div')));
      }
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
      if (!this.framePending) {
        this.framePending = true;
        requestAnimationFrame(() => this.paint());
      }
    }

    paint() {
      this.framePending = false;
      for (let row = 0; row < kRows; ++row) {
        if ((this.dirtyRows & (1 << row)) === 0) continue;
        for (let column = 0; column < kColumns; ++column) this.paintCell(row, column);
      }
      for (const cell of this.dirtyCells) this.paintCell(cell.row - 1, cell.column - 1);
      this.dirtyRows = 0;
      this.dirtyCells = [];
      this.context.putImageData(this.image, 0, 0);
    }

    showRowText(row, text) {
      const line = this.rows[row - 1];
      if (line.textContent !== text) line.textContent = text;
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
  const screen = new Screen(canvas, document.getElementById('screen-text'));
  const input = new Input();
  const fileInput = document.getElementById('rom-file');
  const romName = document.getElementById('rom-name');
  const download = document.getElementById('download');
  const restart = document.getElementById('restart');
  const mailLink = document.getElementById('mail-link');
  // The program's WebAssembly, which every instance is made from, and the pieces it carries.
  const wasm = dataBlock('program-wasm');
  const pieces = dataBlock('program-pieces');
  // What the player gives: a file, a folder dropped, or a file that the browser could not read.
  const kFile = 0;
  const kFolder = 1;
  const kUnreadable = 2;
  const kTooLarge = 3;
  // The program's memory ends at 2 GiB: a file that large is refused by its size, never read.
  const kLargestReadable = 2 ** 31;
  let program = null;    // the running instance, null once it has ended
  let waiting = false;   // the program waits for a key or a tap, and can take a file
  let toGive = false;    // a file came while the program was busy: given when it next waits
  let given = null;      // what was given last, {name, kind, bytes}: every new instance gets it
  let inflation = null;  // the program's inflater's stream

  // Hands what was given to an instance of the program, which keeps it in the player's folder. A
  // file too large for the program's memory is handed over as such: the program still knows which
  // file the player gave.
  function giveFile(instance, file) {
    const name = new TextEncoder().encode(file.name);
    const namePointer = instance._malloc(name.length + 1);
    if (!namePointer) return;
    instance.HEAPU8.set(name, namePointer);
    instance.HEAPU8[namePointer + name.length] = 0;
    const bytesPointer = instance._malloc(Math.max(file.bytes.length, 1));
    if (bytesPointer) {
      instance.HEAPU8.set(file.bytes, bytesPointer);
      instance._zozez_give_file(namePointer, file.kind, bytesPointer, file.bytes.length);
    } else {
      instance._zozez_give_file(namePointer, kTooLarge, 0, 0);
    }
    instance._free(bytesPointer);
    instance._free(namePointer);
  }

  // Gives the running program the file that came, and wakes it as a key would.
  function giveToProgram() {
    toGive = false;
    giveFile(program, given);
    input.push('F');
  }

  async function takeFile(file, kind = kFile) {
    let bytes = new Uint8Array(0);
    if (kind === kFile && file.size >= kLargestReadable) kind = kTooLarge;
    if (kind === kFile) {
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        kind = kUnreadable;
      }
    }
    given = {name: file.name, kind, bytes};
    romName.textContent = file.name;
    if (!program) return;
    // A program busy with the image keeps it until it next waits for the player.
    if (waiting) {
      giveToProgram();
    } else {
      toGive = true;
    }
  }

  // The hooks through which the program meets the page (front_end/web/browser_page.cc and
  // native_system.cc, common/zip/browser_inflater.cc).
  const hooks = {
    takeEvent: () => input.take(),
    waitForEvent: async (timeoutMs) => {
      if (toGive) giveToProgram();
      waiting = true;
      await input.wait(timeoutMs);
      waiting = false;
    },
    draw: (cells, changedRows, row, column) => screen.draw(cells, changedRows, row, column),
    showRowText: (row, text) => screen.showRowText(row, text),
    ring: () => screen.ring(),
    openInNewTab: (url) => window.open(url, '_blank', 'noopener'),
    followLink: (url) => {
      mailLink.href = url;
      mailLink.click();
    },
    setFont: (glyphs) => screen.setFont(glyphs),
    pieces,
    offerDownload: (name, bytes) => {
      if (download.href.startsWith('blob:')) URL.revokeObjectURL(download.href);
      download.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      download.download = name;
      download.textContent = 'Télécharger ' + name;
      download.hidden = false;
      return true;
    },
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
    ended: () => {
      program = null;
      waiting = false;
      restart.hidden = false;
    },
  };

  // Starts a fresh instance of the program, as a player starts the program again.
  async function start() {
    restart.hidden = true;
    input.clear();
    toGive = false;
    const instance = await createZozez({page: hooks, wasmBinary: wasm});
    if (given) giveFile(instance, given);
    program = instance;
    instance.callMain([]);
  }

  // Whole multiples of the screen's pixels on the device, as large as the window allows; a window
  // too small for even one device pixel per pixel takes what fits.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const controls = document.getElementById('controls');
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight - controls.offsetHeight;
    const fits = Math.min(width * ratio / kWidth, height * ratio / kHeight);
    const scale = fits >= 1 ? Math.floor(fits) : Math.max(fits, 0.25);
    canvas.style.width = kWidth * scale / ratio + 'px';
    canvas.style.height = kHeight * scale / ratio + 'px';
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
    if (!program) return;
    const box = canvas.getBoundingClientRect();
    const column = Math.floor((event.clientX - box.left) / box.width * kColumns) + 1;
    const row = Math.floor((event.clientY - box.top) / box.height * kRows) + 1;
    if (row >= 1 && row <= kRows && column >= 1 && column <= kColumns) {
      input.push('T' + row + ',' + column);
    }
  });
  fileInput.addEventListener('change', () => {
    if (fileInput.files.length > 0) takeFile(fileInput.files[0]);
    fileInput.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    if (event.dataTransfer.files.length === 0) return;
    const entry = event.dataTransfer.items?.[0]?.webkitGetAsEntry?.();
    takeFile(event.dataTransfer.files[0], entry?.isDirectory ? kFolder : kFile);
  });
  restart.addEventListener('click', start);
  window.addEventListener('resize', fit);
  fit();
  start();
})();
