// Drives the served web build in headless Chromium like a player: an installable page, the menu, a run answered by
// touch and keys with the screen kept awake, held still while the phone is sideways and paused in a hidden tab, the back key, a restart that stores the score, a reload that must find
// it with the record of its answers, an option switched on that a reload keeps, a run played offline, a second build
// deployed into the served folder that is offered between runs and taken, a question read aloud, and a second tab
// that takes the game over.
// Prints figures; exits 1 on a failure.
// usage: node smoke.mjs URL OUT-DIR SITE-DIR    (SITE-DIR: the served folder; PUPPETEER_DIR: where puppeteer-core is
// installed; CHROMIUM: the browser)
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {launchChromium} from './chromium.mjs';

const [url, outDir, siteDir] = process.argv.slice(2);
const MAKE_APP_FILES = path.join(path.dirname(new URL(import.meta.url).pathname), 'make_app_files.py');

const VIEW = {width: 412, height: 915};  // a common phone, in CSS pixels
const START_RUN = 'wait 1\npress GameModes/MultipleChoiceButton\nframes 1\npress MenuPanel/PlayButton\n';
const LOAD_TIMEOUT_MS = 60000;
const STEP_TIMEOUT_MS = 15000;
// A finger or key held this long: the game sees a press that starts and ends within one frame as no press.
const HOLD_MS = 100;

let failures = 0;
function check(ok, what) {
  console.log((ok ? 'ok    ' : 'FAIL  ') + what);
  if (!ok) failures++;
  return ok;
}

// Waits until `probe` (run in the page) gives something truthy; returns it, or null after the timeout.
async function waitFor(page, probe, arg, timeout = STEP_TIMEOUT_MS) {
  try {
    const handle = await page.waitForFunction(probe, {timeout, polling: 100}, arg);
    return await handle.jsonValue();
  } catch {
    return null;
  }
}

function dump(page) {
  return page.evaluate(() => Module.zibbitDump());
}

// Helpers inside the page, for the probes that wait on the game's state.
function pageHelpers() {
  // Every WebGL extension the page asks for: each one is a wait for the GPU process.
  window.smokeExtensionsAsked = [];
  const getExtension = WebGLRenderingContext.prototype.getExtension;
  WebGLRenderingContext.prototype.getExtension = function (name) {
    window.smokeExtensionsAsked.push(name);
    return getExtension.call(this, name);
  };
  window.smokeGame = () => {
    const game = Module.zibbitDump().objects.find(o => o.components.GameManager);
    return game ? game.components.GameManager : {};
  };
  // The open multiple-choice question with its choices shown, or null.
  window.smokeQuestion = () => {
    const box = Module.zibbitDump().objects.map(o => o.components.QuestionPlatform).find(q => q && q.gameMode === 1);
    return box && box.choiceButtonValues.includes(box.answer) ? box : null;
  };
}

// The centre of a UI object in CSS pixels of the page, from the game's own layout, once it has stopped moving (panels
// slide in); null when it is not laid out.
async function centreOf(page, objectPath) {
  let last = null;
  for (let tries = 0; tries < 50; tries++) {
    const centre = await page.evaluate(p => {
      const rect = Module.zibbitScreenRect(p);
      if (!rect) return null;
      const box = Module.canvas.getBoundingClientRect();
      const scale = Module.canvas.width / box.width;
      return {x: box.left + (rect[0] + rect[2] / 2) / scale, y: box.top + (rect[1] + rect[3] / 2) / scale};
    }, objectPath);
    if (centre && last && centre.x === last.x && centre.y === last.y) return centre;
    last = centre;
    await new Promise(resolve => setTimeout(resolve, 150));
  }
  return null;
}

// The states of the page's audio contexts, joined ("suspended", "running", "" when there is none).
function audioStates(page) {
  return page.evaluate(() => [...new Set(window.zibbitAudioContexts.map(c => c.state))].join(','));
}

// How many different colours a screenshot has (a blank or single-colour page has one or two).
async function colourCount(page, file) {
  const data = fs.readFileSync(file).toString('base64');
  return page.evaluate(async png => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return colours.size;
  }, data);
}

async function screenshot(page, name) {
  const file = path.join(outDir, name);
  await page.screenshot({path: file});
  const colours = await colourCount(page, file);
  check(colours > 50, `${name} is drawn (${colours} colours)`);
  return file;
}

// Loads the page and waits for the game's first frame; returns the milliseconds from navigation to it.
async function open(page, address) {
  await page.goto(address, {waitUntil: 'load', timeout: LOAD_TIMEOUT_MS});
  const ms = await waitFor(page, () => window.zibbitFirstFrameMs, undefined, LOAD_TIMEOUT_MS);
  const cover = ms === null ? await page.evaluate(() => document.getElementById('status').textContent) : '';
  check(ms !== null, `first frame of ${address.replace(url, '/')}${cover ? ` (the cover says "${cover}")` : ''}`);
  return ms;
}

// Chromium's own view of the web app: the manifest as parsed, and why the page could not be installed (nothing).
async function checkInstallable(page) {
  const client = await page.createCDPSession();
  const manifest = await client.send('Page.getAppManifest');
  const parsed = JSON.parse(manifest.data || '{}');
  check(manifest.errors.length === 0 && parsed.display === 'standalone',
        `the manifest is valid (${manifest.errors.map(e => e.message).join('; ') || 'no errors'})`);
  const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0,
        `the page is installable (${installabilityErrors.map(e => e.errorId).join(', ') || 'no errors'})`);
  await client.detach();
}

// The offer of a new version as the page shows it: its words, or '' when hidden.
function updateOffer(page) {
  return page.evaluate(() => {
    const button = document.getElementById('update');
    return button.classList.contains('shown') ? button.textContent : '';
  });
}

// Presses a UI object of the game by a click at its centre; false when it is not laid out.
async function click(page, objectPath) {
  const at = await centreOf(page, objectPath);
  if (at) await page.mouse.click(at.x, at.y, {delay: HOLD_MS});
  return at !== null;
}

// How many answers the record held when the game last opened it, from its log line in `lines`; null when none says.
function answersRecordedBefore(lines) {
  const said = lines.map(line => line.match(/recording answers in \S+ \((\d+) recorded before\)/)).filter(Boolean);
  return said.length > 0 ? Number(said[said.length - 1][1]) : null;
}

// The picture of an Options row's switch as the game draws it ("switch_on", "switch_off"), or null.
async function optionSwitch(page, row) {
  const state = await dump(page);
  const image = state.objects.find(o => o.path === `Canvas/OptionsPanel/Row-${row}/Switch`);
  return image && image.components.Image ? image.components.Image.sprite : null;
}

// From a paused run, Restart: the score goes to the store and the menu comes back. True once the store's copy in
// IndexedDB has been made after it.
async function restartFromPause(page) {
  await page.keyboard.press('Escape', {delay: HOLD_MS});
  await waitFor(page, () => smokeGame().paused);
  await new Promise(resolve => setTimeout(resolve, 500));  // the pause panel fades in
  const saves = await page.evaluate(() => Module.zibbitSaves || 0);
  await click(page, 'Canvas/PausePanel/RestartButton');
  await waitFor(page, () => smokeGame().gameStarted === false);
  return await waitFor(page, n => (Module.zibbitSaves || 0) > n, saves) !== null;
}

// Answers the open multiple-choice question right by its key; returns the score after it, or null.
async function answerByKey(page, scoreBefore) {
  const question = await waitFor(page, () => smokeQuestion());
  if (!question) return null;
  await page.keyboard.press(String(question.choiceButtonValues.indexOf(question.answer) + 1), {delay: HOLD_MS});
  return waitFor(page, before => (smokeGame().currentScore > before ? smokeGame().currentScore : null), scoreBefore);
}

// An option switched on by taps in the Options view is still on after a reload. Softer sounds: the one that changes
// nothing the later checks look at.
const SOFTER_SOUNDS_ROW = 8;
async function checkOptionKept(page) {
  const opened = await click(page, 'Canvas/MenuPanel/OptionsButton');
  await new Promise(resolve => setTimeout(resolve, 500));  // the panel fades in
  const before = await optionSwitch(page, SOFTER_SOUNDS_ROW);
  const saves = await page.evaluate(() => Module.zibbitSaves || 0);
  await click(page, `Canvas/OptionsPanel/Row-${SOFTER_SOUNDS_ROW}`);
  const after = await waitFor(page, row => {
    const image = Module.zibbitDump().objects.find(o => o.path === `Canvas/OptionsPanel/Row-${row}/Switch`);
    return image && image.components.Image.sprite === 'switch_on' ? image.components.Image.sprite : null;
  }, SOFTER_SOUNDS_ROW);
  check(opened && before === 'switch_off' && after === 'switch_on',
        `a tap in the Options view switches softer sounds on (${before} -> ${after})`);
  await waitFor(page, n => (Module.zibbitSaves || 0) > n, saves);
  await open(page, url);
  const kept = await optionSwitch(page, SOFTER_SOUNDS_ROW);
  check(kept === 'switch_on', `after a reload the option is still on (${kept})`);
}

// Without a network: the page, the game and its saved scores come from the service worker and IndexedDB.
async function playOffline(page) {
  await page.setOfflineMode(true);
  await open(page, `${url}?seed=11&script=${encodeURIComponent(START_RUN)}`);
  const score = await answerByKey(page, 0);
  check(score > 0, `offline, a run starts and a right answer scores (${score})`);
  check(await restartFromPause(page), 'offline, Restart copies the store to IndexedDB');
  await open(page, url);
  const store = (await dump(page)).store;
  check(store.LastScoreMultipleChoice === score, `offline, a reload keeps the run's score (${store.LastScoreMultipleChoice})`);
  await page.setOfflineMode(false);
}

// A second build deployed into the served folder (one file changed, its worker rewritten): the next online visit
// installs it beside the running one; the offer shows at the menu, hides during a run, and a tap on it takes it.
async function takeUpdate(page) {
  const marker = `<!-- build ${Date.now()} -->`;
  fs.appendFileSync(path.join(siteDir, 'favicon.svg'), marker + '\n');
  execFileSync('python3', [MAKE_APP_FILES, siteDir]);
  await open(page, url);
  const offered = await waitFor(page, () => document.getElementById('update').classList.contains('shown'));
  const words = await page.evaluate(() => document.getElementById('update').textContent);
  check(offered && words === 'New version — tap to update', `the new build is offered at the menu ("${words}")`);
  await screenshot(page, 'update-offer.png');
  const started = await click(page, 'Canvas/MenuPanel/PlayButton') && await waitFor(page, () => smokeGame().gameStarted);
  await new Promise(resolve => setTimeout(resolve, 800));
  const during = await updateOffer(page);
  check(started && during === '', `the offer hides during a run (${started ? 'shown: "' + during + '"' : 'no run'})`);
  await restartFromPause(page);
  check(await waitFor(page, () => document.getElementById('update').classList.contains('shown')),
        'and comes back at the menu');
  const reloaded = page.waitForNavigation({timeout: LOAD_TIMEOUT_MS});
  const button = await page.$('#update');
  await button.tap();
  await reloaded;
  await waitFor(page, () => window.zibbitFirstFrameMs, undefined, LOAD_TIMEOUT_MS);
  const served = await page.evaluate(() => fetch('favicon.svg').then(r => r.text()));
  const caches = await page.evaluate(() => caches.keys());
  check(served.includes(marker) && caches.length === 1,
        `a tap on the offer reloads into the new build, its old cache gone (${caches.length} cache)`);
}

// The app as a phone shows it once installed: an app window (standalone display, no browser bar) at 412 x 915.
async function installedScreenshot() {
  const appBrowser = await launchChromium([`--app=${url}`]);
  try {
    const [app] = await appBrowser.browser.pages();
    await app.setViewport({...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    await open(app, url);
    check(await app.evaluate(() => matchMedia('(display-mode: standalone)').matches), 'the installed app runs standalone');
    await new Promise(resolve => setTimeout(resolve, 1500));  // the menu's entrance animation
    await screenshot(app, 'installed-app.png');
  } finally {
    await appBrowser.close();
  }
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const {browser, close} = await launchChromium();
  const log = [];
  try {
    // A phone asks the player nothing for the wake lock; headless Chromium must be told so.
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setPermission', {permission: {name: 'screen-wake-lock'}, setting: 'granted',
                                             origin: new URL(url).origin});
    const page = await browser.newPage();
    page.on('console', message => log.push(`[${message.type()}] ${message.text()}`));
    page.on('pageerror', error => log.push(`[pageerror] ${error.message}`));
    await page.setViewport({...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    await page.evaluateOnNewDocument(pageHelpers);

    // The menu, on a first visit (nothing cached, nothing stored).
    const coldMs = await open(page, url);
    check(answersRecordedBefore(log) === 0, `the record of answers opens, empty (${answersRecordedBefore(log)})`);
    // The loading screen stays over the first frames until every picture of the menu is in, then goes.
    const coverGone = await waitFor(page, () => document.getElementById('cover').classList.contains('gone') ||
                                    null, undefined, 2000);
    check(coverGone !== null, 'the loading screen goes within 2 s of the first frame');
    await new Promise(resolve => setTimeout(resolve, 1500));  // the menu's entrance animation
    await screenshot(page, 'menu.png');
    let state = await dump(page);
    check(state.scene === 'Game', `the game scene is loaded (${state.scene})`);
    check(await audioStates(page) === '', 'no sound is opened before the first tap or key (it costs the start)');
    const asked = await page.evaluate(() => window.smokeExtensionsAsked);
    check(asked.length === 0, `the start enables no WebGL extension, which the 2D renderer never uses (${asked.join(' ')})`);
    await checkInstallable(page);
    check(await waitFor(page, () => navigator.serviceWorker.controller !== null),
          'the service worker has kept the build and serves the page');

    // A multiple-choice run started by an address script; the answers come by finger and by key.
    await open(page, `${url}?seed=7&script=${encodeURIComponent(START_RUN)}`);
    const box = await waitFor(page, () => smokeQuestion());
    if (!check(box !== null, 'the run shows a multiple-choice question')) throw new Error('no question');
    const tapAt = await centreOf(page, `Choice-${box.choiceButtonValues.indexOf(box.answer) + 1}`);
    await page.touchscreen.touchStart(tapAt.x, tapAt.y);
    await new Promise(resolve => setTimeout(resolve, HOLD_MS));
    await page.touchscreen.touchEnd();
    const firstScore = await waitFor(page, () => smokeGame().currentScore || null);
    check(firstScore > 0, `a tap on the right choice scores (${firstScore})`);
    check(await page.evaluate(() => zibbitWakeLockHeld()), 'the screen wake lock is held during the run');
    check(await waitFor(page, () => window.zibbitAudioContexts.length === 1 &&
                        window.zibbitAudioContexts[0].state === 'running'), 'and the tap opened the sound, once');

    // The next question, once its choices are up (its answer may repeat the last one, its choices then differ).
    const next = await waitFor(page, last => {
      const q = smokeQuestion();
      return q && JSON.stringify(q.choiceButtonValues) !== last ? q : null;
    }, JSON.stringify(box.choiceButtonValues));
    if (next) await page.keyboard.press(String(next.choiceButtonValues.indexOf(next.answer) + 1), {delay: HOLD_MS});
    const score = await waitFor(page, before => (smokeGame().currentScore > before ? smokeGame().currentScore : null),
                                firstScore);
    check(score > firstScore, `the key of the right choice scores too (${firstScore} -> ${score})`);

    // The phone turned sideways in the middle of the run: the page asks for it upright and the run holds still
    // until it is.
    await page.setViewport({width: VIEW.height, height: VIEW.width, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    const turnAsked = await waitFor(page, () => getComputedStyle(document.getElementById('turn')).display === 'flex' &&
                                    document.getElementById('turn-words').textContent);
    const frameSideways = (await dump(page)).frame;
    await page.touchscreen.tap(VIEW.height / 2, VIEW.width / 2);  // a tap on the request does not wake the sound
    await new Promise(resolve => setTimeout(resolve, 500));
    const frameLater = (await dump(page)).frame;
    const soundSideways = await audioStates(page);
    check(turnAsked === 'Turn your phone upright to play.' && frameLater === frameSideways &&
          soundSideways === 'suspended',
          `sideways, the page asks for the phone upright ("${turnAsked}") and the run holds still ` +
          `(frame ${frameSideways}, then ${frameLater}), its sound too (${soundSideways})`);
    await page.setViewport({...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    check(await waitFor(page, frame => Module.zibbitDump().frame > frame + 10 && smokeGame().gameStarted &&
                        getComputedStyle(document.getElementById('turn')).display === 'none', frameLater),
          'upright again, the run goes on');
    check(await waitFor(page, () => window.zibbitAudioContexts.every(c => c.state === 'running')),
          'and its sound with it');
    const rate = await page.evaluate(async () => {
      const start = [Module.zibbitDump().frame, performance.now()];
      await new Promise(resolve => setTimeout(resolve, 2000));
      return (Module.zibbitDump().frame - start[0]) * 1000 / (performance.now() - start[1]);
    });
    await screenshot(page, 'run.png');

    // The tab hidden in the middle of the run (another tab in front): its sound stops, and the child comes back to
    // the run paused. The back key then goes on with it.
    const front = await browser.newPage();
    await front.bringToFront();
    const hiddenSound = await waitFor(page, () => document.visibilityState === 'hidden' &&
                                      window.zibbitAudioContexts.every(c => c.state === 'suspended'));
    await front.close();
    await page.bringToFront();
    const back = await waitFor(page, () => document.visibilityState === 'visible' && smokeGame().paused &&
                               window.zibbitAudioContexts.every(c => c.state === 'running'));
    check(hiddenSound && back, `a hidden tab's sound stops, and shown again its run is paused ` +
          `(${hiddenSound ? 'quiet' : 'still sounding'}, ${back ? 'paused' : 'not paused'})`);
    await page.keyboard.press('Escape', {delay: HOLD_MS});
    await waitFor(page, () => !smokeGame().paused);

    // The back key pauses, the phone's back gesture (history) resumes, a click on Restart ends the run.
    await page.keyboard.press('Escape', {delay: HOLD_MS});
    check(await waitFor(page, () => smokeGame().paused), 'Escape pauses the run');
    check(await waitFor(page, () => !zibbitWakeLockHeld()), 'and lets the wake lock go');
    await page.goBack();
    check(await waitFor(page, () => !smokeGame().paused), 'the back gesture resumes it');
    await page.keyboard.press('Escape', {delay: HOLD_MS});
    await waitFor(page, () => smokeGame().paused);
    await new Promise(resolve => setTimeout(resolve, 500));  // the pause panel fades in
    const saves = await page.evaluate(() => Module.zibbitSaves || 0);
    const restartAt = await centreOf(page, 'Canvas/PausePanel/RestartButton');
    if (restartAt) await page.mouse.click(restartAt.x, restartAt.y, {delay: HOLD_MS});
    state = await waitFor(page, () => {
      const s = Module.zibbitDump();
      return s.store.LastScoreMultipleChoice > 0 ? s : null;
    });
    check(state && state.store.LastScoreMultipleChoice === score,
          `a click on Restart stores the last score (${state && state.store.LastScoreMultipleChoice})`);
    check(await waitFor(page, n => (Module.zibbitSaves || 0) > n, saves), 'the store is copied to IndexedDB');
    check(await page.evaluate(() => !zibbitWakeLockHeld()), 'at the menu the wake lock is not held');

    // A reload (a new visit with the same browser profile) finds the scores in IndexedDB, and the record of answers
    // beside them.
    const logAtReload = log.length;
    const warmMs = await open(page, url);
    const recorded = answersRecordedBefore(log.slice(logAtReload));
    check(recorded >= 2, `after a reload the record still holds the run's answers (${recorded})`);
    state = await dump(page);
    check(state.store.LastScoreMultipleChoice === score && state.store.HighScoreMultipleChoice === score,
          `after a reload the store still holds the scores (last ${state.store.LastScoreMultipleChoice}, ` +
          `high ${state.store.HighScoreMultipleChoice})`);
    check(state.store.GameMode === 1, 'and the chosen mode');
    await checkOptionKept(page);

    await playOffline(page);
    await takeUpdate(page);
    await installedScreenshot();

    // Japanese chosen in the menu: its font is fetched then, the text drawn with it; a reload fetches it first.
    for (let presses = 0; presses < 2; presses++) {
      const at = await centreOf(page, 'Canvas/MenuPanel/LanguageButton');
      if (at) await page.mouse.click(at.x, at.y, {delay: HOLD_MS});
      await new Promise(resolve => setTimeout(resolve, 300));
    }
    const fontIn = await waitFor(page, () => performance.getEntriesByType('resource')
      .some(entry => entry.name.endsWith('/fonts-cjk/Mplus1-Regular.otf') && entry.responseEnd > 0));
    state = await dump(page);
    check(state.store.Language === 2 && fontIn, `two taps on the language button choose Japanese and fetch its font`);
    await new Promise(resolve => setTimeout(resolve, 500));
    await screenshot(page, 'menu-ja.png');
    const logBefore = log.length;
    await open(page, url);
    await new Promise(resolve => setTimeout(resolve, 1500));
    await screenshot(page, 'menu-ja-reload.png');
    const missing = log.slice(logBefore).filter(line => /font .* not found/.test(line));
    check(missing.length === 0, `after a reload in Japanese no font is missing (${missing.join('; ')})`);

    // Read aloud (the language is Japanese now): the run's first question goes to the page's speech synthesis,
    // in kana and with the Japanese voice asked for; headless Chromium has no voices, so its queue is what shows.
    await page.goto(`${url}?read-aloud&script=${encodeURIComponent(START_RUN)}`, {waitUntil: 'load'});
    const spoken = await waitFor(page, () => {
      const queue = Module.zibbitSpeechQueue || [];
      return queue.length > 0 ? queue[queue.length - 1] : null;
    }, undefined, LOAD_TIMEOUT_MS);
    check(spoken && spoken.lang === 'ja' && spoken.text.includes('イコール') && spoken.volume > 0,
          `with read-aloud the question is handed to the page's speech (${spoken && spoken.text})`);

    // A script with a mistake stops the game with exit code 2 and says why, as on the desktop.
    await page.goto(`${url}?script=${encodeURIComponent('wait 1\njump 3\n')}`, {waitUntil: 'load'});
    const code = await waitFor(page, () => window.zibbitExitCode);
    const said = log.some(line => line.includes('address-script.txt:2: unknown command "jump"'));
    check(code === 2 && said, `a broken script ends the game with exit code 2 and its reason (${code})`);

    // A second tab while the first plays: it offers to play there, in the language last played; a tap takes the
    // game over with all the first tab saved, and the first tab stops. A tap there takes it back.
    await open(page, url);
    const sound = (await dump(page)).store.SoundsEnabled;
    const soundAt = await centreOf(page, 'Canvas/MenuPanel/SoundButton');
    const savesBefore = await page.evaluate(() => Module.zibbitSaves || 0);
    if (soundAt) await page.mouse.click(soundAt.x, soundAt.y, {delay: HOLD_MS});
    await waitFor(page, n => (Module.zibbitSaves || 0) > n, savesBefore);
    const phone = await browser.newPage();
    await phone.setViewport({...VIEW, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await phone.goto(url, {waitUntil: 'load'});
    const offer = await waitFor(phone, () => document.getElementById('cover').classList.contains('elsewhere') &&
                                document.getElementById('status').textContent);
    check(offer === 'ジビットは もう べつのタブで ひらいているよ。', `a second tab offers to play there ("${offer}")`);
    await (await phone.$('#play-here')).tap();
    check(await waitFor(phone, () => window.zibbitFirstFrameMs, undefined, LOAD_TIMEOUT_MS) !== null,
          'a tap on the offer starts the game in the second tab');
    const taken = (await dump(phone)).store;
    check(taken.SoundsEnabled === 1 - sound && taken.Language === 2,
          `with the sound switched off in the first tab just before (${sound} -> ${taken.SoundsEnabled})`);
    const left = await waitFor(page, () => !Module.calledRun && document.getElementById('status').textContent);
    check(left === 'ジビットは いま、べつのタブで あそんでいるよ。', `the first tab has stopped ("${left}")`);

    // High-DPI: on a phone of devicePixelRatio 3 the canvas draws at device pixels, not CSS pixels.
    const size = await waitFor(phone, () => {
      const c = Module.canvas;
      return c.width === Math.round(c.clientWidth * 3) ? [c.width, c.height, c.clientWidth, c.clientHeight] : null;
    });
    check(size !== null, `at devicePixelRatio 3 the canvas is ${size ? size.join(' x ') : 'not resized'}`);

    // A notch above and a home indicator below: the canvas, and so every button, stays clear of both.
    const insets = {top: 44, bottom: 34, left: 0, right: 0};
    const phoneClient = await phone.createCDPSession();
    await phoneClient.send('Emulation.setSafeAreaInsetsOverride', {insets});
    const between = await waitFor(phone, edges => {
      const rect = Module.canvas.getBoundingClientRect();
      return rect.top === edges.top && rect.bottom === innerHeight - edges.bottom ? [rect.top, rect.bottom] : null;
    }, insets);
    check(between !== null, `with a notch and a home indicator the canvas lies between them (${between || "not moved"})`);

    // The stopped tab reloaded by hand asks again, and finds the game still in the other tab.
    await page.bringToFront();  // a hidden tab draws no frames
    await page.reload({waitUntil: 'load'});
    const again = await waitFor(page, () => document.getElementById('cover').classList.contains('elsewhere') &&
                                document.getElementById('status').textContent, undefined, LOAD_TIMEOUT_MS);
    check(again === offer, `the stopped tab reloaded finds the game still in the other tab ("${again}")`);
    await (await page.$('#play-here')).tap();
    check(await waitFor(page, () => window.zibbitFirstFrameMs, undefined, LOAD_TIMEOUT_MS) !== null &&
          await waitFor(phone, () => !Module.calledRun), 'a tap in the first tab takes the game back');

    // The browser's storage that cannot be read as the game starts (blocked, or failing): the game plays, its menu
    // says that the scores cannot be kept, and nothing is written over what is stored.
    const blocked = await browser.createBrowserContext();
    const soundOf = async tab => (await dump(tab)).store.SoundsEnabled;
    const switchSound = async tab => {
      const at = await centreOf(tab, 'Canvas/MenuPanel/SoundButton');
      const before = await soundOf(tab);
      if (at) await tab.mouse.click(at.x, at.y, {delay: HOLD_MS});
      await waitFor(tab, was => Module.zibbitDump().store.SoundsEnabled !== was, before);
    };
    const stored = await blocked.newPage();
    await stored.setViewport({...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    await open(stored, url);
    await switchSound(stored);
    await waitFor(stored, () => Module.zibbitSaved().then(() => true));
    const kept = await soundOf(stored);
    await stored.close();
    const noStorage = await blocked.newPage();
    await noStorage.setViewport({...VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
    await noStorage.evaluateOnNewDocument(() => {
      const openDatabase = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (...args) {
        IDBFactory.prototype.open = openDatabase;  // refused once: the read at the start
        throw new DOMException('The user denied permission to access the database.', 'SecurityError');
      };
    });
    await open(noStorage, url);
    const notice = await waitFor(noStorage, () => {
      const line = Module.zibbitDump().objects.find(object => object.path === 'Canvas/MenuPanel/StoreNotice');
      return line && line.components.Text.text;
    });
    check(notice === "Scores can't be saved on this device", `with the browser's storage unreadable the menu says so ("${notice}")`);
    await new Promise(resolve => setTimeout(resolve, 1500));  // the menu's entrance animation
    await screenshot(noStorage, 'menu-no-storage.png');
    await switchSound(noStorage);  // off, as stored, then on again: a value that differs from the stored one
    await switchSound(noStorage);
    await new Promise(resolve => setTimeout(resolve, 1000));
    await noStorage.close();
    const later = await blocked.newPage();
    await open(later, url);
    check(await soundOf(later) === kept, `and what was stored before is not written over (sound ${kept})`);
    await blocked.close();

    const errors = log.filter(line => /\[(error|pageerror)\]|\[error\] /.test(line));
    check(errors.length === 0, `no errors in the console (${errors.length})`);
    console.log(`figures: first frame ${coldMs.toFixed(0)} ms on a first visit, ${warmMs.toFixed(0)} ms on a reload; ` +
                `${rate.toFixed(1)} frames a second in a run`);
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.txt'), log.join('\n') + '\n');
    await close();
  }
  console.log(`smoke: ${failures === 0 ? 'passed' : failures + ' checks failed'}; console in ${outDir}/console.txt`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch(error => {
  console.error('smoke: ' + (error.stack || error));
  process.exit(1);
});
