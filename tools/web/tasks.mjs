// A first visit's main-thread tasks over 12 ms (the ones Lighthouse's 4x slowdown makes long), each with what ran
// inside it and its waits on the GPU process, from a Chromium trace of headless Chromium at 412 x 915: where the
// start's time goes, task by task.
// usage: node tasks.mjs URL [SECONDS-AFTER-THE-FIRST-FRAME]    (PUPPETEER_DIR, CHROMIUM as for smoke.mjs)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launchChromium} from './chromium.mjs';

const [url, secondsArg] = process.argv.slice(2);
// TASKS_SCALE=1.75 draws at the pixel ratio of Lighthouse's phone, whose canvas has three times the pixels.
const VIEW = {width: 412, height: 915, deviceScaleFactor: Number(process.env.TASKS_SCALE || 1), isMobile: true,
              hasTouch: true};
// 50 ms at Lighthouse's 4x slowdown; TASKS_SHOWN_MS=0 lists every task (what each frame costs, short ones too).
const SHOWN_MS = Number(process.env.TASKS_SHOWN_MS || 12.5);
const INSIDE_MS = 2;     // the parts of a task named
// `gpu` for the page's waits on the GPU process: a WebGL call that needs an answer (getError, getParameter, a
// shader's status...) blocks in WAIT_ON_GPU until the GPU process has run everything sent before it.
const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'gpu'];
const WAIT_ON_GPU = 'ImplementationBase::WaitForCmd';

function traceFirstVisit(tracePath) {
  return (async () => {
    const {browser, close} = await launchChromium();
    try {
      const page = await browser.newPage();
      await page.setViewport(VIEW);
      await page.tracing.start({path: tracePath, categories: CATEGORIES});
      await page.goto(url, {waitUntil: 'load'});
      await page.waitForFunction(() => window.zibbitFirstFrameMs, {timeout: 60000, polling: 20});
      await new Promise(resolve => setTimeout(resolve, 1000 * Number(secondsArg || 2)));
      await page.tracing.stop();
    } finally {
      await close();
    }
  })();
}

function describe(event) {
  const data = (event.args && event.args.data) || {};
  const where = data.functionName ? `[${data.functionName}]` : data.url ? `(${data.url.split('/').pop()})` : '';
  return `${event.name}${where} ${Math.round(event.dur / 1000)}`;
}

async function main() {
  const tracePath = path.join(os.tmpdir(), `zibbit-tasks-${process.pid}.json`);
  await traceFirstVisit(tracePath);
  const events = JSON.parse(fs.readFileSync(tracePath, 'utf8')).traceEvents;
  fs.rmSync(tracePath, {force: true});
  // The page's main thread is the one that parses its HTML; times count from that parse.
  const parse = events.find(e => e.name === 'ParseHTML');
  const own = events.filter(e => e.tid === parse.tid && e.pid === parse.pid && e.ph === 'X');
  const tasks = own.filter(e => e.name === 'RunTask' && e.dur / 1000 > SHOWN_MS && e.ts + e.dur > parse.ts);
  console.log('| Starts at (ms from the HTML parse) | Task (ms) | What ran inside (ms) | Waits on the GPU (ms) |');
  console.log('|---|---|---|---|');
  for (const task of tasks) {
    const within = own.filter(e => e !== task && e.ts >= task.ts && e.ts < task.ts + task.dur);
    const inside = within.filter(e => e.name !== 'RunTask' && !(e.cat || '').startsWith('gpu') &&
                                      e.dur / 1000 > INSIDE_MS);
    const waits = within.filter(e => e.name === WAIT_ON_GPU);
    const waited = waits.reduce((sum, e) => sum + e.dur, 0) / 1000;
    const waitsShown = waits.length ? `${Math.round(waited)} (${waits.length} waits)` : '';
    console.log(`| ${Math.round((task.ts - parse.ts) / 1000)} | ${Math.round(task.dur / 1000)} | ` +
                `${inside.slice(0, 4).map(describe).join(', ')} | ${waitsShown} |`);
  }
}

main().catch(error => {
  console.error('tasks: ' + (error.stack || error));
  process.exit(1);
});
