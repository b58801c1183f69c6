// The browser build's first visit measured in headless Chromium at 412 x 915, for several served builds side by side:
// what the first frame needs to download (gzipped), and the time from navigation to the first frame on a first visit
// (fresh profile) and on a reload (same profile: HTTP cache, or the service worker's cache), and the long tasks of a
// first visit before its first frame. Prints one table.
// usage: node bench.mjs RUNS NAME=URL=DIR...    (PUPPETEER_DIR, CHROMIUM as for smoke.mjs)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {launchChromium} from './chromium.mjs';

const [runsArg, ...builds] = process.argv.slice(2);
const RUNS = Number(runsArg);
const VIEW = {width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true};
const TIMEOUT_MS = 60000;
const RELOAD_PAUSE_MS = 1500;  // the service worker finishes keeping the build before the reload

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function firstFrame(page, url) {
  await page.goto(url, {waitUntil: 'load', timeout: TIMEOUT_MS});
  const handle = await page.waitForFunction(() => window.zibbitFirstFrameMs, {timeout: TIMEOUT_MS, polling: 20});
  return handle.jsonValue();
}

// The browser's long tasks (over 50 ms) up to the first frame: the longest, in ms, and how many there were. A start
// cut into short tasks has none; Lighthouse's blocking time is these tasks (at its 4x CPU slowdown) less 50 ms each.
// A page that has had no long task at all never calls the observer back: after a moment it had none.
function longTasks(page) {
  return page.evaluate(() => new Promise(resolve => {
    new PerformanceObserver(list => {
      const tasks = list.getEntries().filter(task => task.startTime < zibbitFirstFrameMs);
      resolve({longest: Math.max(0, ...tasks.map(task => task.duration)), count: tasks.length});
    }).observe({type: 'longtask', buffered: true});
    setTimeout(() => resolve({longest: 0, count: 0}), 500);
  }));
}

// The files fetched before the first frame, gzipped as a host would send them.
async function firstDownload(page, url, dir) {
  const names = await page.evaluate(first => performance.getEntriesByType('resource')
    .filter(entry => entry.startTime < first).map(entry => entry.name), await page.evaluate(() => zibbitFirstFrameMs));
  const files = new Set(['index.html', ...names.map(name => new URL(name).pathname.replace(new URL(url).pathname, ''))]);
  let bytes = 0;
  for (const file of files) {
    const local = path.join(dir, file);
    if (fs.existsSync(local) && fs.statSync(local).isFile()) bytes += zlib.gzipSync(fs.readFileSync(local), {level: 9}).length;
  }
  return bytes;
}

// One visit and one reload in a fresh browser profile.
async function measure(url, dir) {
  const {browser, close} = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport(VIEW);
    const cold = await firstFrame(page, url);
    const download = await firstDownload(page, url, dir);
    const tasks = await longTasks(page);
    await new Promise(resolve => setTimeout(resolve, RELOAD_PAUSE_MS));
    const warm = await firstFrame(page, url);
    return {cold, warm, download, tasks};
  } finally {
    await close();
  }
}

async function main() {
  const targets = builds.map(build => {
    const [name, url, dir] = build.split('=');
    return {name, url, dir, results: []};
  });
  // Builds take turns, so a machine that gets busier part-way slows them alike.
  for (let run = 0; run < RUNS; run++)
    for (const target of targets) target.results.push(await measure(target.url, target.dir));
  const rows = targets.map(({name, results}) => ({
    name, cold: median(results.map(r => r.cold)), warm: median(results.map(r => r.warm)),
    download: median(results.map(r => r.download)),
    longest: median(results.map(r => r.tasks.longest)), count: median(results.map(r => r.tasks.count)),
    colds: results.map(r => r.cold.toFixed(0)).join(' '), warms: results.map(r => r.warm.toFixed(0)).join(' ')}));
  console.log(`| Build | First download (gzip) | First frame, first visit | First frame, reload | ` +
              `Long tasks before it (longest) | Runs (first visit; reload, ms) |`);
  console.log(`|---|---|---|---|---|---|`);
  for (const r of rows) {
    console.log(`| ${r.name} | ${(r.download / 1e6).toFixed(2)} MB | ${r.cold.toFixed(0)} ms | ${r.warm.toFixed(0)} ms | ` +
                `${r.count} (${r.longest.toFixed(0)} ms) | ${r.colds}; ${r.warms} |`);
  }
}

main().catch(error => {
  console.error('bench: ' + (error.stack || error));
  process.exit(1);
});
