// Serves the built site on 127.0.0.1 and opens it in the system's headless Chromium.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));

// Starts scripts/web_serve.py on a free port; resolves to { url, stop }.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', [join(here, '../../scripts/web_serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    const timer = setTimeout(() => { p.kill(); reject(new Error('the web server did not start')); }, 10000);
    p.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[0], stop: () => p.kill() });
      }
    });
    p.on('exit', (code) => { clearTimeout(timer); reject(new Error('the web server ended: ' + code)); });
  });
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

// A fresh profile in a temporary folder; `options` go to the browser context (`args` add to the flags).
export async function launch(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'hb-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const { args: more = [], ...rest } = options;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: [...args, ...more], viewport: { width: 1280, height: 720 },
    ...rest,
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Waits until the program runs in `page` (its runtime is up and its main loop started).
export async function waitForGame(page, timeout = 30000) {
  await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout });
}
