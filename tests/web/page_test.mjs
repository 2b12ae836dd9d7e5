// The web page in the system's chromium, driven over the DevTools protocol
// as a user would: mouse and keys through the browser's input, the
// canvas's pixels read back and compared with the native build's frames
// (lab8_frames), the exit's finished state and its new start, and the
// main thread's time while the page is left alone.
//   node page_test.mjs <page URL> <lab8_frames output dir> <source root>
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, framesDir, root] = process.argv.slice(2);
let failures = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

// The window's surface in design pixels, the menu bar included.
const kWidth = 792, kHeight = 566, kBar = 20;
// The input buttons' centres (panel/panel_items.h), in client pixels.
const kD = [68, 160], kC = [68, 209], kR = [68, 257];
// "Файл" and "Выход" on the surface.
const kFile = [18, 10], kExit = [40, 30];
// The worksheet's rows of D, C, R, read from the sheet's own table.
const rowsSource = fs.readFileSync(path.join(root, 'sheet/worksheet_rows.h'), 'utf8');
const kRows = [...rowsSource.matchAll(/\{([01]), ([01]), ([01]), "[01]{8}"\}/g)].map(
    (m) => m.slice(1, 4).map(Number));

const click = async (page, [x, y]) => page.mouse.click(x, y + kBar);
const clickSurface = async (page, [x, y]) => page.mouse.click(x, y);
async function rows(page) {
  let d = 0, c = 0, r = 0;
  for (const [rd, rc, rr] of kRows) {
    if (rd !== d) await click(page, kD);
    if (rc !== c) await click(page, kC);
    if (rr !== r) await click(page, kR);
    [d, c, r] = [rd, rc, rr];
  }
}

// The scripts of tests/frames/frame_dump.cpp, the same names and ratios.
const kScripts = [
  ['initial', 1, async () => {}],
  ['held-d', 1, async (p) => { await p.mouse.move(kD[0], kD[1] + kBar); await p.mouse.down(); }],
  ['rows', 1, rows],
  ['rows-released-r', 1, async (p) => { await rows(p); await click(p, kR); await click(p, kD); }],
  ['menu-open', 1, async (p) => clickSurface(p, kFile)],
  ['menu-hot', 1, async (p) => { await clickSurface(p, kFile); await p.mouse.move(...kExit); }],
  ['menu-closed', 1, async (p) => { await clickSurface(p, kFile); await p.keyboard.press('Escape'); }],
  ['scale-2-rows', 2, rows],
  ['scale-2-menu', 2, async (p) => clickSurface(p, kFile)],
];

function readPpm(file) {
  const data = fs.readFileSync(file);
  const header = data.subarray(0, 32).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  return {width: +header[1], height: +header[2], rgb: data.subarray(header[0].length)};
}

// The canvas's pixels as RGB, once the program has presented its frame.
async function canvasRgb(page) {
  const b64 = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(rgba.length / 4 * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4) {
      rgb[j++] = rgba[i]; rgb[j++] = rgba[i + 1]; rgb[j++] = rgba[i + 2];
    }
    let s = '';
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return [canvas.width, canvas.height, btoa(s)];
  });
  return {width: b64[0], height: b64[1], rgb: Buffer.from(b64[2], 'base64')};
}

function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return `${a.width}x${a.height} against ${b.width}x${b.height}`;
  let n = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) n++;
  }
  return n === 0 ? '' : `${n} pixels differ`;
}

async function openPage(browser, ratio) {
  const page = await browser.newPage();
  // An exception thrown in the page's code (SDL's JavaScript among it)
  // leaves the program stuck halfway through an event.
  page.on('pageerror', (error) => check('the page throws nothing', false, error.message));
  await page.setViewport({width: 1000, height: 700, deviceScaleFactor: ratio});
  await page.goto(url);
  // The first frame is on the canvas once its backing store has the
  // window's size at the ratio and its corner is painted.
  await page.waitForFunction((w, h) => {
    const c = document.getElementById('canvas');
    if (c.width !== w || c.height !== h) return false;
    return c.getContext('2d').getImageData(0, 0, 1, 1).data[3] === 255;
  }, {timeout: 30000}, kWidth * ratio, kHeight * ratio);
  return page;
}

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--disable-gpu'],
});
try {
  for (const [name, ratio, run] of kScripts) {
    const page = await openPage(browser, ratio);
    await run(page);
    const diff = differing(await canvasRgb(page), readPpm(path.join(framesDir, `${name}.ppm`)));
    check(`the page's frame "${name}" at ratio ${ratio} is the native one`, diff === '', diff);
    if (ratio === 2) {
      const css = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.width, r.height];
      });
      check('at ratio 2 the canvas shows at the designed CSS size', css[0] === kWidth && css[1] === kHeight,
            css.join('x'));
    }
    await page.close();
  }

  // A later change of the device pixel ratio (a zoom, another screen):
  // the page draws anew at the new ratio, as a page opened there, and the
  // mouse still finds the controls and opens the menu.
  const rescaled = await openPage(browser, 1);
  const changeRatio = async (ratio) => {
    await rescaled.setViewport({width: 1000, height: 700, deviceScaleFactor: ratio});
    // Headless chromium's emulated change fires neither the media query
    // nor a resize: the resize a zoom brings is dispatched here.
    await rescaled.evaluate(() => dispatchEvent(new Event('resize')));
    await rescaled.waitForFunction((w, h) => {
      const c = document.getElementById('canvas');
      return c.width === w && c.height === h;
    }, {timeout: 10000}, kWidth * ratio, kHeight * ratio);
  };
  const sameAs = async (name) => differing(await canvasRgb(rescaled), readPpm(path.join(framesDir, `${name}.ppm`)));
  await changeRatio(2);
  let diff = await sameAs('scale-2');
  check('from ratio 1 to 2 the page draws its frame at scale 2', diff === '', diff);
  const cssSize = await rescaled.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return [r.width, r.height];
  });
  check('and keeps the designed CSS size', cssSize[0] === kWidth && cssSize[1] === kHeight, cssSize.join('x'));
  await clickSurface(rescaled, kFile);
  diff = await sameAs('scale-2-menu');
  check('"Файл" clicked after the change opens its menu at scale 2', diff === '', diff);
  await rescaled.keyboard.press('Escape');
  await rows(rescaled);
  diff = await sameAs('scale-2-rows');
  check('the worksheet\'s rows clicked after the change are the native ones at scale 2', diff === '', diff);
  await changeRatio(1);
  diff = await sameAs('rows');
  check('and back at ratio 1 the frame is the native one at scale 1', diff === '', diff);
  await click(rescaled, kR);
  await click(rescaled, kD);
  diff = await sameAs('rows-released-r');
  check('where clicks still find R and D', diff === '', diff);
  await rescaled.close();

  // "Файл" -> "Выход": the window goes, the page says the work is over and
  // starts again from all zeros.
  const page = await openPage(browser, 1);
  await click(page, kD);
  await clickSurface(page, kFile);
  await clickSurface(page, kExit);
  const state = await page.evaluate(() => [
    getComputedStyle(document.getElementById('canvas')).display,
    getComputedStyle(document.getElementById('finished')).display,
    document.getElementById('finished').innerText,
  ]);
  check('after "Выход" the window is gone', state[0] === 'none', state[0]);
  check('and the page says the work is finished', state[1] !== 'none' && /завершена/.test(state[2]),
        JSON.stringify(state[2]));
  await Promise.all([page.waitForNavigation(), page.click('#again')]);
  await page.waitForFunction((w, h) => {
    const c = document.getElementById('canvas');
    return c.width === w && c.height === h && c.getContext('2d').getImageData(0, 0, 1, 1).data[3] === 255;
  }, {timeout: 30000}, kWidth, kHeight);
  const again = differing(await canvasRgb(page), readPpm(path.join(framesDir, 'initial.ppm')));
  check('its button starts again from the first frame', again === '', again);

  // The accessible tree in the page's DOM, as the browser gives it to its
  // screen readers, in step with the window.
  const mirrored = await openPage(browser, 1);
  const axCdp = await mirrored.createCDPSession();
  const axNodes = async () => (await axCdp.send('Accessibility.getFullAXTree')).nodes.filter((n) => !n.ignored);
  const property = (n, name) => (n.properties || []).find((p) => p.name === name)?.value.value;
  const find = async (role, name) =>
    (await axNodes()).find((n) => n.role?.value === role && n.name?.value === name);
  let d = await find('button', 'D 0');
  check('the DOM has the button D, not pressed', d && property(d, 'pressed') === 'false');
  const table = (await axNodes()).find((n) => n.role?.value === 'table');
  const rowCount = table ? (await axNodes()).filter((n) => n.role?.value === 'row').length : 0;
  check('the worksheet is a table of the header and 19 rows', rowCount === 20, `${rowCount} rows`);
  check('the menu bar has "Файл", closed', property(await find('menuitem', 'Файл') ?? {}, 'expanded') === false);
  await click(mirrored, kD);
  d = await find('button', 'D 1');
  check('a click on the window presses D in the DOM', d && property(d, 'pressed') === 'true');
  await clickSurface(mirrored, kFile);
  check('and opens "Файл" there', property(await find('menuitem', 'Файл') ?? {}, 'expanded') === true);
  check('with its item "Выход"', (await find('menuitem', 'Выход')) !== undefined);
  await mirrored.keyboard.press('Escape');
  // The menu from the keyboard: F10 selects "Файл", Enter opens it, Escape
  // closes it again.
  await mirrored.keyboard.press('F10');
  await mirrored.keyboard.press('Enter');
  check('F10 and Enter open "Файл" from the keyboard',
        property(await find('menuitem', 'Файл') ?? {}, 'expanded') === true);
  await mirrored.keyboard.press('Escape');
  await mirrored.keyboard.press('Escape');
  check('and Escape closes it', property(await find('menuitem', 'Файл') ?? {}, 'expanded') === false);
  // A reader's activation of the mirrored C clicks C in the window.
  await mirrored.evaluate(() => [...document.querySelectorAll('#lab8-accessible button')]
      .find((b) => b.getAttribute('aria-label').startsWith('C ')).click());
  const c = await find('button', 'C 1');
  check('activating C in the DOM clicks it in the window', c && property(c, 'pressed') === 'true');
  const q1 = (await axNodes()).find((n) => n.name?.value === 'Q1 1');
  check('and the register shifts D in: Q1 1', q1 !== undefined);
  await mirrored.close();

  // The DOM's focus follows the program's keyboard focus (Tab, Shift+Tab),
  // and the keys typed still reach the program, each once.
  const focusing = await openPage(browser, 1);
  const focusCdp = await focusing.createCDPSession();
  // The nodes the browser tells its screen readers are focused, below the
  // document itself.
  const focusedNames = async () => (await focusCdp.send('Accessibility.getFullAXTree')).nodes
      .filter((n) => !n.ignored && n.role?.value !== 'RootWebArea' && property(n, 'focused') === true)
      .map((n) => n.name?.value);
  const active = async () => focusing.evaluate(() => {
    const e = document.activeElement;
    return e.closest('#lab8-accessible') ? e.getAttribute('aria-label') || e.textContent : e.tagName;
  });
  const kFocusSteps = [
    [null, 'D 0'],
    ['Tab', 'C 0'],
    ['Tab', 'R 0'],
    ['Tab', 'Файл'],
    ['Tab', 'D 0'],
    ['Shift+Tab', 'Файл'],
    ['Shift+Tab', 'R 0'],
    ['Shift+Tab', 'C 0'],
    // Space and Enter click the focused C once each: the element's own
    // activation adds no second click.
    ['Space', 'C 1'],
    ['Enter', 'C 0'],
  ];
  for (const [key, name] of kFocusSteps) {
    if (key === 'Shift+Tab') {
      await focusing.keyboard.down('Shift');
      await focusing.keyboard.press('Tab');
      await focusing.keyboard.up('Shift');
    } else if (key) {
      await focusing.keyboard.press(key);
    }
    const now = await active();
    const told = await focusedNames();
    check(`after ${key ?? 'the start'} the DOM's focus is on "${name}"`, now === name && told.length === 1 &&
          told[0] === name, `${now}; the tree's focused: ${JSON.stringify(told)}`);
  }
  await focusing.close();

  // Left alone, the page runs nothing: the main thread's task time over a
  // while, against the tens of ms a second a frame loop takes.
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
  await new Promise((r) => setTimeout(r, 500));
  const before = await taskTime(), start = Date.now();
  await new Promise((r) => setTimeout(r, 2000));
  const perSecond = (await taskTime() - before) * 1000 / ((Date.now() - start) / 1000);
  check('the idle page takes under 10 ms of main-thread time a second', perSecond < 10,
        `${perSecond.toFixed(2)} ms/s`);
} finally {
  await browser.close();
}
console.log(`# ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
