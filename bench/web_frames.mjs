// The browser build's speed in headless Chromium on this machine: the time to
// the first frame drawn, and over 10 s each on the menu and two busy attacks
// (practice: wave arena attack 16, first boss turn 8) the animation frames per
// second and the share of the time the page's main thread was busy.
//   node bench/web_frames.mjs build-web/site [SECONDS]   (after scripts/web_test.sh installed tests/web)
import { serve, launch, waitForGame } from '../tests/web/browser_env.mjs';

const site = process.argv[2] || 'build-web/site';
const seconds = Number(process.argv[3] || 10);
const server = await serve(site);
const { context, close } = await launch();
try {
  const page = context.pages()[0] || (await context.newPage());
  // The first WebGL draw call is the first frame.
  await page.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...a) {
      const ctx = get.apply(this, a);
      if (ctx && ctx.drawElements && !ctx.hbWrapped) {
        ctx.hbWrapped = true;
        for (const name of ['drawElements', 'drawArrays']) {
          const f = ctx[name].bind(ctx);
          ctx[name] = (...b) => {
            if (window.hbFirstDraw === undefined) window.hbFirstDraw = performance.now();
            return f(...b);
          };
        }
      }
      return ctx;
    };
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;

  await page.goto(server.url);
  await waitForGame(page);
  await page.waitForFunction(() => window.hbFirstDraw !== undefined, null, { timeout: 30000 });
  const first = await page.evaluate(() => window.hbFirstDraw);
  console.log(`first_frame_ms=${first.toFixed(0)} (from the start of the page load, local server)`);
  await page.mouse.click(640, 360);          // the start overlay
  await page.waitForTimeout(300);
  await page.mouse.click(780, 436);          // English
  await page.waitForTimeout(800);

  async function measure(what) {
    const busy0 = await metric('TaskDuration');
    const t0 = Date.now();
    const frames = await page.evaluate((ms) => new Promise((done) => {
      let n = 0;
      const start = performance.now();
      const step = () => {
        n++;
        if (performance.now() - start < ms) requestAnimationFrame(step);
        else done(n);
      };
      requestAnimationFrame(step);
    }), seconds * 1000);
    const wall = (Date.now() - t0) / 1000;
    const busy = (await metric('TaskDuration')) - busy0;
    console.log(`${what}: fps=${(frames / wall).toFixed(1)} main_thread_busy=${(100 * busy / wall).toFixed(0)}%`);
  }

  await measure('menu');
  for (let i = 0; i < 5; i++) {
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(80);
  }
  await page.keyboard.press('Enter');        // the practice panel
  await page.waitForTimeout(500);
  await page.mouse.click(964, 132);          // Wave arena
  await page.waitForTimeout(300);
  await page.mouse.click(564, 420);          // attack 16 ("17 Blaster circle")
  await page.waitForTimeout(1500);
  if (process.env.HB_WEB_SHOT_WAVE) await page.screenshot({ path: process.env.HB_WEB_SHOT_WAVE });
  await measure('wave arena attack 16');
  await page.keyboard.press('x');            // leave the box
  await page.waitForTimeout(800);
  await page.mouse.click(564, 132);          // First boss
  await page.waitForTimeout(300);
  await page.mouse.click(564, 308);          // turn 8 ("9 Blasters")
  await page.waitForTimeout(1500);
  if (process.env.HB_WEB_SHOT_BOSS) await page.screenshot({ path: process.env.HB_WEB_SHOT_BOSS });
  await measure('first boss turn 8');
} finally {
  await close();
  server.stop();
}
