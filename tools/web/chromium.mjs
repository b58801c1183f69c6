// Headless Chromium for the browser build's checks and benchmarks, each launch with a profile of its own.
// PUPPETEER_DIR holds npm's puppeteer-core, CHROMIUM is the browser (both set by common.sh).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';

const require = createRequire(path.join(process.env.PUPPETEER_DIR, 'node_modules', 'x.js'));
const puppeteer = require('puppeteer-core');

// WebGL on the CPU (SwiftShader): without a GPU there is no other. Sound only after a gesture, as on a phone.
const ARGS = ['--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--autoplay-policy=user-gesture-required', '--enable-unsafe-swiftshader'];
// How the page is composited (CHROMIUM_COMPOSITING): `software` (the default) is what headless Chromium does
// without a GPU, reading the WebGL canvas back into a bitmap every frame; `gpu` takes SwiftShader for the GPU,
// so the canvas is handed to the compositor as a phone's GPU would take it, without that readback.
const COMPOSITING_ARGS = {software: ['--disable-gpu'], gpu: ['--use-angle=swiftshader']};

export function compositingArgs() {
  const mode = process.env.CHROMIUM_COMPOSITING || 'software';
  if (!COMPOSITING_ARGS[mode]) throw new Error(`CHROMIUM_COMPOSITING: ${mode} is neither software nor gpu`);
  return COMPOSITING_ARGS[mode];
}

// The browser and close(), which ends it and removes its profile.
export async function launchChromium(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zibbit-chromium-'));
  const args = [...ARGS, ...compositingArgs(), ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM, headless: true, args,
                                          userDataDir: profile, defaultViewport: null});
  return {browser, close: async () => {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }};
}
