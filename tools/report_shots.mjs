// Opens HTML reports in headless Chromium with the network cut off and writes, beside each, a full-page
// screenshot and the page printed on A4 and on Letter, so a person can judge how the reports look and print.
// usage: PUPPETEER_DIR=... CHROMIUM=/usr/bin/chromium node tools/report_shots.mjs REPORT.html...
import { createRequire } from "node:module";
import path from "node:path";

const require = createRequire(path.join(process.env.PUPPETEER_DIR, "node_modules", "x.js"));
const puppeteer = require("puppeteer-core");

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--headless=new"],
});
let failed = false;
for (const file of process.argv.slice(2)) {
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    if (request.url().startsWith("file:")) return request.continue();
    console.error(`${file}: asked the network for ${request.url()}`);
    failed = true;
    return request.abort();
  });
  await page.setViewport({ width: 900, height: 1200 });
  await page.goto("file://" + path.resolve(file), { waitUntil: "load" });
  const base = file.replace(/\.html$/, "");
  await page.screenshot({ path: `${base}.png`, fullPage: true });
  for (const format of ["A4", "Letter"]) await page.pdf({ path: `${base}-${format}.pdf`, format, printBackground: true });
  console.log(`${file}: ${base}.png, ${base}-A4.pdf, ${base}-Letter.pdf`);
  await page.close();
}
await browser.close();
process.exit(failed ? 1 : 0);
