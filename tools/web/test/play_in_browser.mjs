// Plays the browser build in headless Chromium the way a phone player would: waits for
// the title, taps START, draws stage 1's line with the finger at the anchors' screen
// points, waits for the clear, then reloads the page and checks that the progress was
// kept. One saved-data copy to IndexedDB is made to fail on purpose on the way: the
// game has to retry it. Then, each in a fresh profile: the first visit over a throttled
// phone network (bytes, time to the title, the loading bar), a download that fails and
// its retry button, the release console, no IndexedDB, IndexedDB blocked and a full
// quota (each must end in the on-screen notice with the game playable), and a clear kept
// when the tab is hidden and the browser closed 300 ms later. Screenshots go to OUT_DIR;
// timings are printed at the end.
//
//   node play_in_browser.mjs URL OUT_DIR SOLUTIONS_JSON
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

// puppeteer-core lives in the build's own npm folder, outside the checkout.
const puppeteer = createRequire(path.join(process.env.NPM_DIR || '.', 'package.json'))('puppeteer-core');

const [url, outDir, solutionsFile] = process.argv.slice(2);
if (!url || !outDir || !solutionsFile) {
  console.error('usage: node play_in_browser.mjs URL OUT_DIR SOLUTIONS_JSON');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const consoleLines = [];
const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  return ok;
}
function fatal(what) {
  failures.push(what);
  throw new Error(what);
}

// "key=value key=value" from the page's status hook.
function parseStatus(text) {
  const out = {};
  for (const word of text.split(' ')) {
    const eq = word.indexOf('=');
    if (eq > 0) out[word.slice(0, eq)] = word.slice(eq + 1);
  }
  return out;
}

const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=user-gesture-required', '--disable-dev-shm-usage', '--mute-audio',
  '--no-first-run', '--no-default-browser-check'];
// Chromium refuses to run its sandbox as root.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args,
  protocolTimeout: 120000,
});
let exitCode = 1;
// The page's status hook, touches and pictures, for one tab.
async function openGame(context, scratch, viewport = { width: 360, height: 740, deviceScaleFactor: 2 }) {
  const page = await context.newPage();
  // Only the tab in front gets animation frames.
  await page.bringToFront();
  await page.setViewport({ ...viewport, isMobile: true, hasTouch: true });
  const lines = [];
  page.on('console', (msg) => {
    lines.push(`[${msg.type()}] ${msg.text()}`);
    consoleLines.push(`[${msg.type()}] ${msg.text()}`);
  });
  page.on('pageerror', (err) => consoleLines.push(`[pageerror] ${err.message}`));
  page.on('response', (r) => { if (r.status() >= 400) consoleLines.push(`[http ${r.status()}] ${r.url()}`); });
  const cdp = await page.createCDPSession();

  // Reads from the page without counting as a user gesture (page.evaluate would, and
  // would let the page start its sound before any touch).
  const read = async (expression) => {
    const reply = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
    if (reply.exceptionDetails) fatal(`page script failed: ${reply.exceptionDetails.text} in ${expression}`);
    return reply.result.value;
  };
  const status = async () =>
    parseStatus(await read("(typeof Module !== 'undefined' && Module.calledRun) ? " +
      "Module.ccall('railsketch_status', 'string', [], []) : ''"));
  const waitStatus = async (what, test, timeoutMs) => {
    const until = Date.now() + timeoutMs;
    let last = {};
    while (Date.now() < until) {
      last = await status();
      if (test(last)) return last;
      await new Promise((r) => setTimeout(r, 50));
    }
    fatal(`timed out waiting for ${what}; last status: ${JSON.stringify(last)}`);
  };
  const waitFrames = async (frames) => {
    const start = Number((await status()).frames);
    await waitStatus(`${frames} more frames`, (s) => Number(s.frames) >= start + frames, 60000);
  };
  const point = async (fn, ...params) => {
    const types = params.map((p) => (typeof p === 'number' ? 'number' : 'string'));
    const text = await read(`Module.ccall(${JSON.stringify(fn)}, 'string', ${JSON.stringify(types)}, ` +
      `${JSON.stringify(params)})`);
    if (!text) fatal(`${fn}(${params.join(', ')}) found nothing`);
    const [x, y] = text.split(' ').map(Number);
    return { x, y };
  };
  const touch = async (type, p) => {
    await cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
    await waitFrames(1);
  };
  const tap = async (name) => {
    const at = await point('railsketch_element_point', name);
    await touch('touchStart', at);
    await touch('touchEnd', at);
  };
  // How much of a screenshot is one flat colour, and how many colours it has, worked
  // out in a tab of its own so the game's page sees no script running.
  const pictureStats = async (png) =>
    scratch.evaluate(async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < d.length; i += 4) {
        const key = ((d[i] >> 3) << 10) | ((d[i + 1] >> 3) << 5) | (d[i + 2] >> 3);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const top = Math.max(...counts.values());
      return { width: c.width, height: c.height, colours: counts.size, flatShare: top / (d.length / 4) };
    }, Buffer.from(png).toString('base64'));
  const shoot = async (name) => {
    const png = await page.screenshot({ path: path.join(outDir, `${name}.png`) });
    const stats = await pictureStats(png);
    check(stats.colours >= 24 && stats.flatShare < 0.85,
      `${name} screenshot is a picture (${stats.width}x${stats.height}, ${stats.colours} colours, ` +
      `largest flat area ${(stats.flatShare * 100).toFixed(0)}%)`);
    return stats;
  };
  // Draws stage 1's solution with the finger and waits for the result.
  const clearStageOne = async (solutions, onHalfway) => {
    for (const entry of solutions.Stage01) {
      const [column, row] = entry.cell;
      for (const [from, to] of entry.lines) {
        const a = await point('railsketch_anchor_point', column, row, from);
        const b = await point('railsketch_anchor_point', column, row, to);
        await touch('touchStart', a);
        const steps = 16;
        for (let i = 1; i <= steps; ++i) {
          const t = i / steps;
          await touch('touchMove', { x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t });
          if (i === steps / 2 && onHalfway) await onHalfway();
        }
        await touch('touchEnd', b);
      }
    }
    return waitStatus('the stage result', (s) => s.outcome !== '-1', 180000);
  };
  return { page, cdp, lines, read, status, waitStatus, waitFrames, point, touch, tap, shoot, clearStageOne };
}

try {
  const scratch = await browser.newPage();
  const game = await openGame(browser.defaultBrowserContext(), scratch);
  const { page, read, status, waitStatus, waitFrames, point, touch, shoot } = game;
  const solutions = JSON.parse(fs.readFileSync(solutionsFile, 'utf8'));

  // --- first visit: a fresh store ---
  const loadStart = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const title = await waitStatus('the title', (s) => s.scene === 'TITLE' && Number(s.first_title_ms) > 0, 90000);
  console.log(`title after ${Date.now() - loadStart} ms (first title frame ${title.first_title_ms} ms after navigation)`);
  check(title.stage === '1', `a fresh store starts on stage 1 (stage=${title.stage})`);
  const canvas = await read(`(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: window.devicePixelRatio };
  })()`);
  check(canvas.cssW === 360 && canvas.cssH === 740 && canvas.w === 720 && canvas.h === 1480,
    `canvas fills the page at the pixel ratio (${canvas.w}x${canvas.h} for ${canvas.cssW}x${canvas.cssH} CSS px, dpr ${canvas.dpr})`);
  check(title.audio === '0', `sound waits for the first touch (audio=${title.audio})`);
  await waitFrames(70);
  await shoot('title');

  // Turned sideways and back: the canvas and the game's screen follow the page.
  for (const [w, h] of [[740, 360], [360, 740]]) {
    await page.setViewport({ width: w, height: h, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const turned = await waitStatus(`a ${w}x${h} page`, (s) => s.screen === `${2 * w}x${2 * h}`, 10000);
    check(turned.scene === 'TITLE', `the ${2 * w}x${2 * h} screen follows a ${w}x${h} page`);
    if (w > h) {
      await waitFrames(10);
      await shoot('title-landscape');
    }
  }
  await waitFrames(10);

  // A notch and a home bar (the page's env(safe-area-inset-*), made up here on the probe
  // the game reads): the game's safe area leaves them out, at the pixel ratio.
  {
    await read("document.getElementById('safe-area').style.padding = '40px 0px 30px 0px'");
    const inset = await waitStatus('the made-up insets', (s) => s.safe === '0,60,720,1340', 5000);
    check(inset.safe === '0,60,720,1340', `the safe area leaves out the insets (safe=${inset.safe})`);
    await read("document.getElementById('safe-area').style.padding = ''");
    await waitStatus('the whole screen safe again', (s) => s.safe === '0,0,720,1480', 5000);
  }

  const start = await point('railsketch_element_point', 'StartButton');
  await touch('touchStart', start);
  await touch('touchEnd', start);
  const drawing = await waitStatus('the drawing phase', (s) => s.scene === 'MAIN_GAME', 10000);
  check(drawing.audio === '1', `sound plays after the first touch (audio=${drawing.audio})`);
  // The camera glides to the top view before lines can be drawn.
  await waitFrames(90);

  // The next copy of the saved data to IndexedDB fails once; the game must retry it.
  await page.evaluate(() => {
    const real = FS.syncfs;
    window.failedCopies = 0;
    FS.syncfs = function (populate, callback) {
      if (!populate && window.failedCopies === 0) {
        window.failedCopies = 1;
        setTimeout(() => callback(new Error('quota exceeded (made up by the test)')), 0);
        return;
      }
      return real.call(FS, populate, callback);
    };
  });

  const cleared = await game.clearStageOne(solutions, () => shoot('drawing'));
  check(cleared.outcome === '0', `stage 1 is cleared (${cleared.outcome === '0' ? 'win' : 'outcome ' + cleared.outcome})`);
  check(cleared.stage === '2', `the clear moves on to stage 2 (stage=${cleared.stage})`);
  await waitFrames(120);
  await shoot('results');
  const timing = await status();

  const saved = await waitStatus('the saved data to reach IndexedDB',
    (s) => s.sync === 'idle' && s.failures === '0', 20000);
  check(await page.evaluate(() => window.failedCopies === 1), 'one copy to IndexedDB was made to fail');
  check(consoleLines.some((l) => l.includes('copying the saved data failed') && l.includes('trying again')),
    'the failed copy was logged with a retry');
  void saved;

  // --- second visit: the progress must come back from IndexedDB ---
  await page.reload({ waitUntil: 'load' });
  const again = await waitStatus('the title after the reload',
    (s) => s.scene === 'TITLE' && Number(s.first_title_ms) > 0, 90000);
  check(again.stage === '2', `after a reload STAGE_NUM is ${again.stage}, expected 2`);
  console.log(`FIGURES second_visit_first_title_ms=${again.first_title_ms}`);

  // --- installable, and playable offline once visited ---
  const install = await game.cdp.send('Page.getInstallabilityErrors');
  const installErrors = install.installabilityErrors.map((e) => e.errorId);
  check(installErrors.length === 0, `the page is installable (errors: ${JSON.stringify(installErrors)})`);
  await game.cdp.send('Runtime.evaluate',
    { expression: 'navigator.serviceWorker.ready.then(() => true)', awaitPromise: true, userGesture: false });
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  const offline = await waitStatus('the title offline', (s) => s.scene === 'TITLE' && Number(s.first_title_ms) > 0, 60000);
  check(offline.stage === '2', `an offline reload plays on with the kept progress (stage=${offline.stage})`);
  console.log(`FIGURES offline_first_title_ms=${offline.first_title_ms}`);
  await page.setOfflineMode(false);

  console.log(`FIGURES first_title_ms=${title.first_title_ms} frame_median_ms=${timing.frame_median_ms} ` +
    `step_median_ms=${timing.step_median_ms} frames=${timing.frames}`);

  // --- a first visit over a phone network: what it transfers, how soon the title shows ---
  {
    const context = await browser.createBrowserContext();
    const phone = await openGame(context, scratch, { width: 390, height: 844, deviceScaleFactor: 3 });
    let bytes = 0;
    await phone.cdp.send('Network.enable');
    phone.cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await phone.cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 85, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    await phone.page.goto(url, { waitUntil: 'domcontentloaded' });
    // The bar, read every 100 ms until the game runs: it only grows, and it stands for
    // every download, so it is short of full until the last byte of the last file.
    const bar = () => phone.read("(() => { const f = document.getElementById('fill'); " +
      "const l = document.getElementById('loading'); return { width: parseFloat(f.style.width) || 0, " +
      "shown: getComputedStyle(l).display !== 'none', note: document.getElementById('note').textContent, " +
      "wasm: typeof received === 'object' ? received['railsketch.wasm'] || 0 : 0, " +
      "wasmSize: typeof downloads === 'object' ? downloads['railsketch.wasm'][0] : 1 }; })()");
    const widths = [];
    let shotTaken = false;
    let fullBeforeWasm = false;
    for (;;) {
      const b = await bar();
      if (!b.shown) break;
      widths.push(b.width);
      if (b.width >= 100 && b.wasm < b.wasmSize) fullBeforeWasm = true;
      if (!shotTaken && b.width >= 30) {
        await phone.page.screenshot({ path: path.join(outDir, 'loading-390x844.png') });
        shotTaken = true;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    check(widths.length > 5 && widths.every((w, i) => i === 0 || w >= widths[i - 1]) && widths.some((w) => w > 0 && w < 100),
      `the loading bar grows with the downloads (${widths.length} readings, last ${widths[widths.length - 1]}%)`);
    check(!fullBeforeWasm, 'the bar is full only once the WebAssembly is in as well');
    const shown = await phone.waitStatus('the title over a phone network',
      (s) => s.scene === 'TITLE' && Number(s.first_title_ms) > 0, 180000);
    console.log(`FIGURES throttled_bytes=${bytes} throttled_first_title_ms=${shown.first_title_ms}`);
    // Where the time went: when each download ended, after navigation.
    const ends = await phone.read("performance.getEntriesByType('resource').filter((e) => /railsketch\\.(js|wasm|data)$/" +
      ".test(e.name)).map((e) => e.name.split('/').pop() + '=' + Math.round(e.responseEnd)).join(' ')");
    console.log(`FIGURES throttled_download_end_ms ${ends}`);
    await phone.waitFrames(70);
    await phone.shoot('title-390x844');
    await phone.page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await phone.waitStatus('a landscape page', (s) => s.screen === '2532x1170', 10000);
    await phone.waitFrames(10);
    await phone.shoot('title-844x390');
    await context.close();
  }

  // --- a download that fails: a plain message and a button that tries again ---
  {
    const context = await browser.createBrowserContext();
    const g = await openGame(context, scratch);
    let refuse = true;
    await g.page.setRequestInterception(true);
    g.page.on('request', (request) => {
      if (refuse && request.url().endsWith('railsketch.data')) request.abort('internetdisconnected');
      else request.continue();
    });
    await g.page.goto(url, { waitUntil: 'load' });
    const failed = await (async () => {
      const until = Date.now() + 30000;
      while (Date.now() < until) {
        const seen = await g.read("getComputedStyle(document.getElementById('retry')).display !== 'none' && " +
          "document.getElementById('note').textContent");
        if (seen) return seen;
        await new Promise((r) => setTimeout(r, 100));
      }
      return '';
    })();
    check(/could not be downloaded/.test(failed), `a failed download says so with a retry button ("${failed}")`);
    await g.page.screenshot({ path: path.join(outDir, 'download-failed.png') });
    refuse = false;
    const retry = await g.read("(() => { const r = document.getElementById('retry').getBoundingClientRect(); " +
      "return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()");
    await g.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: retry.x, y: retry.y, id: 1 }] });
    await g.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await g.page.waitForNavigation({ waitUntil: 'load', timeout: 30000 }).catch(() => {});
    const back = await g.waitStatus('the title after trying again', (st) => st.scene === 'TITLE', 90000);
    check(back.scene === 'TITLE', 'the retry button loads the game');
    await context.close();
  }

  // A release page's console: warnings and errors only (the test's own made-up copy
  // failure above is a warning).
  const chatter = game.lines.filter((l) => /^\[(log|info|debug)\]/.test(l));
  check(chatter.length === 0, `the console has no information lines (${chatter.length}: ${chatter.slice(0, 3).join(' | ')})`);

  // --- storage the browser will not give: the game says so once and plays on ---
  const storageCases = [
    ['no IndexedDB', 'no-indexeddb', () => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    }],
    ['IndexedDB blocked', 'blocked', () => {
      const refuse = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
      Object.defineProperty(window, 'indexedDB', { value: { open: refuse, deleteDatabase: refuse }, configurable: true });
    }],
    ['a full quota', 'quota', () => {
      // As with a full quota, a copy to IndexedDB never answers; loading still works.
      const hold = setInterval(() => {
        if (typeof FS === 'undefined' || !FS.syncfs) return;
        clearInterval(hold);
        const real = FS.syncfs;
        FS.syncfs = function (populate, callback) {
          if (populate) return real.call(FS, populate, callback);
        };
      }, 1);
    }],
  ];
  for (const [name, slug, inject] of storageCases) {
    const context = await browser.createBrowserContext();
    const g = await openGame(context, scratch);
    await g.page.evaluateOnNewDocument(inject);
    await g.page.goto(url, { waitUntil: 'load' });
    await g.waitStatus(`the title with ${name}`, (s) => s.scene === 'TITLE', 90000);
    await g.waitStatus(`the notice with ${name}`, (s) => s.notice === '1', 30000);
    await g.waitFrames(40);
    await g.shoot(`notice-${slug}`);
    await g.tap('OKButton');
    await g.waitFrames(60);
    await g.tap('StartButton');
    const playing = await g.waitStatus(`a stage with ${name}`, (s) => s.scene === 'MAIN_GAME', 10000);
    check(playing.scene === 'MAIN_GAME', `${name}: the notice shows once and the game plays on`);
    await context.close();
  }

  // --- a clear, then the tab hidden and the browser closed: the clear is kept ---
  {
    const profile = fs.mkdtempSync(path.join(outDir, 'profile-'));
    const launchKept = () => puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
      protocolTimeout: 120000, userDataDir: profile,
    });
    let kept = await launchKept();
    let g = await openGame(kept.defaultBrowserContext(), scratch);
    await g.page.goto(url, { waitUntil: 'load' });
    await g.waitStatus('the title in a kept profile', (s) => s.scene === 'TITLE', 90000);
    await g.waitFrames(70);
    await g.tap('StartButton');
    await g.waitStatus('the drawing phase in a kept profile', (s) => s.scene === 'MAIN_GAME', 10000);
    await g.waitFrames(90);
    const done = await g.clearStageOne(solutions);
    check(done.outcome === '0' && done.stage === '2', `stage 1 cleared in a kept profile (stage=${done.stage})`);
    // Another tab in front hides the game's; the browser goes 300 ms after the clear
    // showed (a copy still under way then used to be lost with it).
    const other = await kept.newPage();
    await other.bringToFront();
    const hidden = await g.read('document.visibilityState');
    check(hidden === 'hidden', `the game's tab is hidden behind another (${hidden})`);
    await new Promise((r) => setTimeout(r, 300));
    await kept.close();
    kept = await launchKept();
    g = await openGame(kept.defaultBrowserContext(), scratch);
    await g.page.goto(url, { waitUntil: 'load' });
    const back = await g.waitStatus('the title after the browser was closed', (s) => s.scene === 'TITLE', 90000);
    check(back.stage === '2', `a clear is kept when the tab is hidden and the browser closed 300 ms later (stage=${back.stage})`);
    await kept.close();
  }
  exitCode = failures.length === 0 ? 0 : 1;
} catch (err) {
  console.error(`FAIL ${err.message}`);
  exitCode = 1;
} finally {
  if (exitCode !== 0) {
    console.error('--- page console ---');
    for (const line of consoleLines.slice(-80)) console.error(line);
  }
  fs.writeFileSync(path.join(outDir, 'console.log'), consoleLines.join('\n') + '\n');
  await browser.close();
}
if (failures.length) console.error(`${failures.length} check(s) failed`);
process.exit(exitCode);
