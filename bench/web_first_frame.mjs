// One first visit of a page in a fresh headless chromium: the time from the
// navigation's start to the page's first frame, which both pages of the
// bench (bench/web_startup.sh) present the same way, through SDL's
// putImageData into the canvas.  Prints "first_frame_ms T" for
// bench/interleave.sh.
//   node web_first_frame.mjs <page URL>
import puppeteer from 'puppeteer-core';

const [url] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--disable-gpu'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 700, deviceScaleFactor: 1});
  // performance.now() counts from the navigation's start.
  await page.evaluateOnNewDocument(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      const result = put.apply(this, args);
      if (window.lab8FirstFrame === undefined) window.lab8FirstFrame = performance.now();
      return result;
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.lab8FirstFrame !== undefined, {timeout: 30000});
  const [ms, shown] = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [window.lab8FirstFrame, c.getContext('2d').getImageData(c.width - 1, c.height - 1, 1, 1).data[3]];
  });
  if (shown !== 255) throw new Error(`${url}: the first frame left the canvas blank`);
  console.log(`first_frame_ms ${ms.toFixed(1)}`);
} finally {
  await browser.close();
}
