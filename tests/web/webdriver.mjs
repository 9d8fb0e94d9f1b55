// A WebDriver client for the few commands that the WebKit test needs, and WebKitGTK's driver with
// its MiniBrowser under a virtual X display: --automation, and no --headless, which hangs.
import {spawn} from 'node:child_process';
import net from 'node:net';

const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** WebDriver's key codes. */
export const Key = {ArrowUp: '\uE013', ArrowDown: '\uE015', Enter: '\uE007'};

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

/**
 * One MiniBrowser session driven through WebKitWebDriver. MiniBrowser saves downloads in the home
 * folder (it has no download folder of its own configured): `home` names one, when given.
 */
export class WebKitSession {
  static async start({home} = {}) {
    const port = await freePort();
    const driver = spawn('xvfb-run', ['-a', process.env.ZOZEZ_WEBKIT_DRIVER || 'WebKitWebDriver',
                                      `--port=${port}`],
                         {stdio: 'ignore', detached: true, env: home ? {...process.env, HOME: home} : process.env});
    const session = new WebKitSession(driver, `http://127.0.0.1:${port}`);
    for (let attempt = 0;; ++attempt) {
      try {
        await session.call('GET', '/status');
        break;
      } catch (error) {
        if (attempt === 100) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
    const created = await session.call('POST', '/session', {
      capabilities: {alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': {binary: process.env.ZOZEZ_MINIBROWSER || kMiniBrowser,
                                     args: ['--automation']},
      }},
    });
    session.path = `/session/${created.sessionId}`;
    return session;
  }

  constructor(driver, base) {
    this.driver = driver;
    this.base = base;
    this.path = '';
  }

  async call(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(reply.value)}`);
    return reply.value;
  }

  /** Runs a function's body in the page and returns its value. */
  execute(script, ...args) {
    return this.call('POST', `${this.path}/execute/sync`, {script, args});
  }

  goto(url) {
    return this.call('POST', `${this.path}/url`, {url});
  }

  /** Runs the next commands in the page's frame `index` (0 for the first); null: the page itself. */
  frame(index) {
    return this.call('POST', `${this.path}/frame`, {id: index});
  }

  /** The reference of an element, as WebDriver gives it ({"element-6066-...": id}). */
  reference(selector) {
    return this.call('POST', `${this.path}/element`, {using: 'css selector', value: selector});
  }

  async element(selector) {
    return Object.values(await this.reference(selector))[0];
  }

  /** Types text into an element; into a file input, the path of the file to give. */
  async type(selector, text) {
    await this.call('POST', `${this.path}/element/${await this.element(selector)}/value`, {text});
  }

  /** Presses keys one after the other. */
  press(...keys) {
    const actions = keys.flatMap((value) => [{type: 'keyDown', value}, {type: 'keyUp', value}]);
    return this.call('POST', `${this.path}/actions`, {actions: [{type: 'key', id: 'keys', actions}]});
  }

  /** Clicks a point of an element, given from its top left corner; returns the element's box. */
  async click(selector, x, y) {
    const origin = await this.reference(selector);  // offsets from its centre
    const box = await this.call('GET', `${this.path}/element/${Object.values(origin)[0]}/rect`);
    const actions = [
      {type: 'pointerMove', origin, x: Math.round(x - box.width / 2), y: Math.round(y - box.height / 2)},
      {type: 'pointerDown', button: 0},
      {type: 'pointerUp', button: 0},
    ];
    await this.call('POST', `${this.path}/actions`, {
      actions: [{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions}],
    });
    return box;
  }

  async close() {
    try {
      if (this.path) await this.call('DELETE', this.path);
    } finally {
      try {
        process.kill(-this.driver.pid);
      } catch (error) {
        // Already gone.
      }
    }
  }
}
