// The three browser engines the page is tested in, behind one small interface:
// Debian's Chromium and Firefox ESR through puppeteer-core (Chromium's DevTools
// protocol, Firefox's WebDriver BiDi), and WebKitGTK's MiniBrowser through
// WebKitWebDriver, driven here over plain WebDriver HTTP (it needs an X display:
// tests/web/run.sh runs the tests under Xvfb).
//
//   const engine = await launchEngine('firefox');
//   const page = await engine.open(url);       // evaluate, waitFor, click, key, close
//                                              // (and tap, in puppeteer's engines)
//   await engine.close();
'use strict';

const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');
const { spawn } = require('child_process');

const root = path.resolve(__dirname, '../..');
const puppeteer = require(path.join(root, 'build-web/npm/node_modules/puppeteer-core'));

const CHROMIUM = '/usr/bin/chromium';
const FIREFOX = '/usr/bin/firefox-esr';
const WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver';
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const POLL_MS = 100;

// ---- puppeteer (Chromium, Firefox) ------------------------------------------------

function puppeteerPage(page, problems) {
  return {
    raw: page,
    problems,
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    waitFor: (fn, seconds, ...args) => page.waitForFunction(fn, { timeout: seconds * 1000, polling: POLL_MS }, ...args),
    click: (selector) => page.click(selector),
    tap: (selector) => page.tap(selector),
    key: (key) => page.keyboard.press(key),
    close: () => page.close(),
  };
}

async function launchPuppeteer(name) {
  const options = name === 'chromium'
    ? {
        executablePath: CHROMIUM,
        headless: true,
        // Sound without a gesture and without a sound card; root in CI needs no sandbox.
        args: ['--autoplay-policy=no-user-gesture-required', '--no-sandbox', '--mute-audio'],
      }
    : { browser: 'firefox', executablePath: FIREFOX, headless: true };
  const browser = await puppeteer.launch(options);
  return {
    name,
    browser,
    async open(url) {
      const page = await browser.newPage();
      const problems = [];
      page.on('pageerror', (error) => problems.push(error.message));
      await page.goto(url);
      return puppeteerPage(page, problems);
    },
    close: () => browser.close(),
  };
}

// ---- WebDriver over HTTP (WebKit) -------------------------------------------------

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

function request(port, method, route, body) {
  const payload = body === undefined ? undefined : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const call = http.request({
      host: '127.0.0.1', port, method, path: route,
      headers: payload ? { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(payload) } : {},
    }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        let answer;
        try {
          answer = JSON.parse(Buffer.concat(chunks).toString('utf8'));
        } catch {
          reject(new Error(`WebDriver ${method} ${route}: answer is not JSON (${response.statusCode})`));
          return;
        }
        if (response.statusCode >= 400) {
          const { error, message } = answer.value || {};
          reject(new Error(`WebDriver ${method} ${route}: ${error} ${message}`));
        } else {
          resolve(answer.value);
        }
      });
    });
    call.on('error', reject);
    call.end(payload);
  });
}

// A function's source run in the page with arguments; a promise it returns is awaited.
function scriptOf(fn) {
  return `const done = arguments[arguments.length - 1];
    Promise.resolve().then(() => (${fn}).apply(null, Array.from(arguments).slice(0, -1)))
      .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
}

async function launchWebKit() {
  const port = await freePort();
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
  let driverErrors = '';
  driver.stderr.on('data', (chunk) => { driverErrors += chunk; });
  const deadline = Date.now() + 20000;
  for (;;) {
    try {
      const status = await request(port, 'GET', '/status');
      if (status && status.ready) break;
    } catch {
      // not listening yet
    }
    if (Date.now() > deadline || driver.exitCode !== null) {
      driver.kill();
      throw new Error(`WebKitWebDriver did not start: ${driverErrors}`);
    }
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
  const capabilities = {
    alwaysMatch: {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
    },
  };
  let session;
  try {
    session = (await request(port, 'POST', '/session', { capabilities })).sessionId;
  } catch (error) {
    driver.kill();
    throw error;
  }
  const at = (route) => `/session/${session}${route}`;
  const send = (method, route, body) => request(port, method, at(route), body);
  await send('POST', '/timeouts', { script: 120000 });

  async function evaluate(fn, ...args) {
    const result = await send('POST', '/execute/async', { script: scriptOf(fn), args });
    if (result && result.error) throw new Error(`in the page: ${result.error}`);
    return result ? result.value : undefined;
  }

  return {
    name: 'webkit',
    // One window: each page replaces the last.
    async open(url) {
      await send('POST', '/url', { url });
      return {
        problems: [],
        evaluate,
        async waitFor(fn, seconds, ...args) {
          const until = Date.now() + seconds * 1000;
          while (!(await evaluate(fn, ...args))) {
            if (Date.now() > until) throw new Error(`waited ${seconds} s in vain for ${fn}`);
            await new Promise((resolve) => setTimeout(resolve, POLL_MS));
          }
        },
        async click(selector) {
          const element = await send('POST', '/element', { using: 'css selector', value: selector });
          await send('POST', `/element/${Object.values(element)[0]}/click`, {});
        },
        async key(key) {
          await send('POST', '/actions', {
            actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }],
          });
        },
        close: () => send('POST', '/url', { url: 'about:blank' }),
      };
    },
    async close() {
      try {
        await send('DELETE', '');
      } finally {
        driver.kill();
      }
    },
  };
}

async function launchEngine(name) {
  if (name === 'webkit') return launchWebKit();
  return launchPuppeteer(name);
}


module.exports = { launchEngine, puppeteer, CHROMIUM };
