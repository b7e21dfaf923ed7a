// The web build in a real browser: the page loads and draws the menu, taps and
// keys reach the game, a setting survives a reload, and a phone's screen shows
// the whole picture.
//   node tests/web/browser.mjs SITE_FOLDER
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { decodePng, countPixels } from './png.mjs';
import { serve, launch, waitForGame } from './browser_env.mjs';

const site = process.argv[2];
if (!site) {
  console.error('usage: node browser.mjs SITE_FOLDER');
  process.exit(2);
}

const settingsFile = '/libsdl/heartbox/heartbox/settings.json';
// The heart, also dimmed behind a dialog.
const red = (r, g, b) => r > 40 && r > 3 * g && r > 2 * b;
const orange = (r, g, b) => r > 200 && g > 100 && g < 200 && b < 90;
const white = (r, g, b) => r > 220 && g > 220 && b > 220;
const yellow = (r, g, b) => r > 200 && g > 180 && b < 90;
const lit = (r, g, b) => r + g + b > 60;

let passed = 0, failed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log('ok   ' + name);
  } catch (e) {
    failed++;
    console.log('FAIL ' + name + ': ' + (e && e.message ? e.message : e));
  }
}
function expect(cond, what) { if (!cond) throw new Error(what); }

// HB_WEB_SHOTS=DIR keeps the last picture of each step there, to look at.
let shotNo = 0;
async function shot(page) {
  const png = await page.screenshot();
  if (process.env.HB_WEB_SHOTS) writeFileSync(join(process.env.HB_WEB_SHOTS, `step-${++shotNo}.png`), png);
  return decodePng(png);
}
async function settings(page) {
  return page.evaluate((f) => {
    try { return JSON.parse(new TextDecoder().decode(window.Module.FS.readFile(f))); } catch (e) { return null; }
  }, settingsFile);
}
// Polls `probe` until it returns a true value or `ms` pass; returns the last value.
async function until(probe, ms = 5000, step = 100) {
  const end = Date.now() + ms;
  let v;
  while (!(v = await probe()) && Date.now() < end) await new Promise((r) => setTimeout(r, step));
  return v;
}
// The start overlay asks for a gesture (sound); a tap on it lets the game be seen.
async function passStartOverlay(page) {
  const overlay = page.locator('#start');
  await overlay.waitFor({ state: 'visible', timeout: 5000 }).catch(() => {});
  if (await overlay.isVisible()) await page.touchscreen.tap(640, 360);
  await overlay.waitFor({ state: 'hidden', timeout: 3000 });
}

const server = await serve(site);
const { context, close } = await launch({ hasTouch: true });
const errors = [];
try {
  const page = context.pages()[0] || (await context.newPage());
  // A standard-layout gamepad the test presses through window.hbPad.
  await page.addInitScript(() => {
    const pad = { id: 'Test pad (standard)', index: 0, connected: true, mapping: 'standard', timestamp: 0,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    window.hbPad = {
      connect() {
        navigator.getGamepads = () => [pad, null, null, null];
        const e = new Event('gamepadconnected');
        e.gamepad = pad;
        window.dispatchEvent(e);
      },
      set(button, down) {
        pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        pad.timestamp = performance.now();
      },
    };
  });
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));

  await check('the page loads and starts the game', async () => {
    await page.goto(server.url);
    await waitForGame(page);
    await passStartOverlay(page);
  });

  await check('the first tap starts the sound', async () => {
    const state = await until(() => page.evaluate(() => {
      const c = window.Module.SDL2 && window.Module.SDL2.audioContext;
      return c && c.state === 'running' ? c.state : null;
    }), 3000);
    expect(state, 'the page\'s audio context is not running after the tap');
  });

  await check('the first run draws the menu with the language dialog', async () => {
    const img = await until(async () => {
      const i = await shot(page);
      return countPixels(i, [660, 408, 900, 464], orange) > 40 ? i : null;
    });
    expect(img, 'no orange "English" button where the dialog shows it');
    const all = countPixels(img, [0, 0, img.width, img.height], lit);
    expect(all > img.width * img.height * 0.02, `the picture is nearly blank (${all} lit pixels)`);
    expect(countPixels(img, [440, 208, 968, 216], white) > 500, 'no white frame of the dialog');
    expect(countPixels(img, [30, 20, 105, 85], red) > 30, 'no red heart beside the title');
  });

  await check('a tap on "English" reaches the game and is saved', async () => {
    await page.touchscreen.tap(780, 436);
    const s = await until(async () => { const v = await settings(page); return v && v.Was === 1 ? v : null; });
    expect(s, 'settings.json has no finished language choice');
    expect(s.Rus === 0, 'the language stored is not English: ' + JSON.stringify(s));
  });

  await check('keys lead from the menu into the story battle', async () => {
    // The menu opens with Story focused: down and back up reach the game's focus, Enter presses it.
    await page.waitForTimeout(300);
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(150);
    await page.keyboard.press('ArrowUp');
    await page.waitForTimeout(150);
    await page.keyboard.press('Enter');
    const img = await until(async () => {
      const i = await shot(page);
      return countPixels(i, [420, 604, 740, 628], yellow) > 2000 ? i : null;
    }, 8000, 200);
    expect(img, 'no yellow HP bar of the battle after Down, Up and Enter');
    expect(countPixels(img, [40, 196, 1240, 202], white) > 3000, 'no white battle box');
  });

  await check('the language setting survives a reload', async () => {
    await until(() => page.evaluate(() => !window.Module.hbSyncing), 5000);
    await page.reload();
    await waitForGame(page);
    const s = await until(() => settings(page));
    expect(s && s.Was === 1 && s.Rus === 0, 'after the reload the settings are ' + JSON.stringify(s));
    await passStartOverlay(page);
    const img = await until(async () => {
      const i = await shot(page);
      return countPixels(i, [30, 20, 105, 85], red) > 30 ? i : null;
    });
    expect(img, 'the menu is not drawn after the reload');
    expect(countPixels(img, [440, 208, 968, 216], white) < 100, 'the language dialog is asked again');
  });

  await check('a gamepad leads from the menu into the story battle', async () => {
    await page.evaluate(() => window.hbPad.connect());
    await page.waitForTimeout(300);
    for (const button of [13, 12, 0]) {  // D-pad down and back up to Story, then A
      await page.evaluate((b) => window.hbPad.set(b, true), button);
      await page.waitForTimeout(150);
      await page.evaluate((b) => window.hbPad.set(b, false), button);
      await page.waitForTimeout(150);
    }
    const img = await until(async () => {
      const i = await shot(page);
      return countPixels(i, [420, 604, 740, 628], yellow) > 2000 ? i : null;
    }, 8000, 200);
    expect(img, 'no yellow HP bar of the battle after the pad\'s Down, Up and A');
    expect(countPixels(img, [40, 196, 1240, 202], white) > 3000, 'the pad did not lead into the first boss\'s battle');
  });

  // Every play button of the menu, by keys, leaves the menu for its mode's scene.
  for (const [mode, keys] of [['the story battle', ['Enter']], ['the second boss', ['ArrowDown', 'Enter']],
    ['the timed arena', ['ArrowDown', 'ArrowDown', 'Enter']],
    ['the wave arena', ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']],
    ['practice', ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'Enter']]]) {
    await check(`the menu starts ${mode}`, async () => {
      await page.reload();
      await waitForGame(page);
      await passStartOverlay(page);
      const menu = await until(async () => {
        const i = await shot(page);
        return countPixels(i, [30, 20, 105, 85], red) > 30 ? i : null;
      });
      expect(menu, 'the menu is not drawn');
      const logo = countPixels(menu, [30, 20, 105, 85], red);
      await page.waitForTimeout(300);
      for (const k of keys) {
        await page.keyboard.press(k);
        await page.waitForTimeout(200);
      }
      const img = await until(async () => {
        const i = await shot(page);
        return countPixels(i, [30, 20, 105, 85], red) < logo / 3 ? i : null;
      }, 8000, 200);
      expect(img, 'still on the menu after ' + keys.join(' '));
      const all = countPixels(img, [0, 0, img.width, img.height], lit);
      expect(all > img.width * img.height * 0.02, `the scene is nearly blank (${all} lit pixels)`);
    });
  }

  for (const [w, h, turnHint] of [[390, 844, true], [844, 390, false]]) {
    await check(`at ${w}x${h} the picture stays inside the screen`, async () => {
      await page.setViewportSize({ width: w, height: h });
      await page.waitForTimeout(300);
      const r = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { x: b.x, y: b.y, w: b.width, h: b.height, vw: innerWidth, vh: innerHeight,
          hint: !document.getElementById('rotate').classList.contains('hidden') };
      });
      expect(r.x >= -0.5 && r.y >= -0.5 && r.x + r.w <= r.vw + 0.5 && r.y + r.h <= r.vh + 0.5,
        'the canvas leaves the viewport: ' + JSON.stringify(r));
      expect(Math.abs(r.w / r.h - 16 / 9) < 0.02, 'the picture is not 16:9: ' + JSON.stringify(r));
      expect(Math.max(r.w / r.vw, r.h / r.vh) > 0.99, 'the picture does not fill the long side: ' + JSON.stringify(r));
      expect(r.hint === turnHint, turnHint ? 'no hint to turn the phone' : 'a turn hint in landscape');
    });
  }

  await check('no errors in the console', async () => {
    expect(errors.length === 0, errors.slice(0, 5).join(' | '));
  });
} finally {
  await close();
}

// A browser that cannot run the game says why, in the reader's language.
for (const [what, setup, word, locale] of [
  ['WebGL', { args: ['--disable-webgl'] }, 'WebGL', 'ru-RU'],
  ['WebAssembly', {}, 'WebAssembly', 'en-GB'],
]) {
  await check(`without ${what} the page says so (${locale})`, async () => {
    const b = await launch({ ...setup, locale });
    try {
      const p = b.context.pages()[0] || (await b.context.newPage());
      if (what === 'WebAssembly') await p.addInitScript(() => { delete window.WebAssembly; });
      await p.goto(server.url);
      await p.locator('#message').waitFor({ state: 'visible', timeout: 5000 });
      const text = await p.locator('#message-text').textContent();
      expect(text.includes(word), 'the message does not name ' + word + ': ' + text);
      expect(/[а-я]/i.test(text) === (locale === 'ru-RU'), 'the message is not in the page\'s language: ' + text);
    } finally {
      await b.close();
    }
  });
}
server.stop();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
