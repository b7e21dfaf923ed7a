// The browser build plays the same game as the desktop one: in every scene, the
// same seed and input script give byte-identical dumps from the native binary
// and from the wasm build run under node.
//   node tests/web/dump_equal.mjs NATIVE_BINARY WEB_JS [SECONDS]
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [native, webJs, secondsArg] = process.argv.slice(2);
if (!native || !webJs) {
  console.error('usage: node dump_equal.mjs NATIVE_BINARY WEB_JS [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsArg || 120);
const scenes = ['0', '1', '2', '3', '4', 'Practice'];
const keys = ['z', 'x', 'enter', 'escape', 'space', 'left', 'right', 'up', 'down', 'c'];

// A small seeded generator, so every run of the test plays the same scripts.
function rng(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

// Random play: keys, taps, drags and the stick, with dumps along the way.
function script(seed) {
  const r = rng(seed);
  const lines = ['pref int Was 1', `pref int Rus ${seed % 2}`];
  let t = 0;
  while (t < seconds) {
    const pick = r();
    if (pick < 0.45) lines.push(`key ${keys[Math.floor(r() * keys.length)]}`);
    else if (pick < 0.65) lines.push(`tap ${Math.round(r() * 640)} ${Math.round(r() * 360)}`);
    else if (pick < 0.75) lines.push(`down ${Math.round(r() * 640)} ${Math.round(r() * 360)}`,
      `move ${Math.round(r() * 640)} ${Math.round(r() * 360)}`, 'frames 3',
      `up ${Math.round(r() * 640)} ${Math.round(r() * 360)}`);
    else if (pick < 0.9) lines.push(`stick ${(r() * 2 - 1).toFixed(2)} ${(r() * 2 - 1).toFixed(2)}`);
    else lines.push('dump');
    const wait = Math.floor(r() * 40) + 1;
    lines.push(`frames ${wait}`);
    t += wait / 60;
  }
  return lines.join('\n') + '\n';
}

const work = mkdtempSync(join(tmpdir(), 'hb-web-dumps-'));
let passed = 0, failed = 0;
try {
  scenes.forEach((scene, i) => {
    const seed = 1000 + i * 7;
    const file = join(work, `scene-${i}.txt`);
    writeFileSync(file, script(seed));
    const common = ['--headless', '--scene', scene, '--seed', String(seed), '--dump', '--seconds', String(seconds)];
    const dataDir = join(work, `data-${i}`);
    const a = spawnSync(native, [...common, '--script', file, '--data-dir', dataDir],
      { encoding: 'utf8', maxBuffer: 1 << 28 });
    // The wasm build sees the host's files under /host; its data folder (same name) lives in its memory.
    // It reads its file package from the working folder.
    // The same data folder name in both: the replays panel shows it.
    const b = spawnSync(process.execPath, [resolve(webJs), ...common, '--script', '/host' + file, '--data-dir', dataDir],
      { encoding: 'utf8', maxBuffer: 1 << 28, cwd: dirname(resolve(webJs)) });
    const dumps = a.stdout.split('\n').filter(Boolean).length;
    const same = a.status === b.status && a.stdout === b.stdout && dumps > 0;
    if (same && a.status === 0) {
      passed++;
      console.log(`ok   scene ${scene}: ${dumps} dumps identical`);
    } else {
      failed++;
      console.log(`FAIL scene ${scene}: exit ${a.status} vs ${b.status}, ${dumps} native dumps`);
      const al = a.stdout.split('\n'), bl = b.stdout.split('\n');
      const at = al.findIndex((l, k) => l !== bl[k]);
      if (at >= 0) {
        const x = al[at] || '', y = bl[at] || '';
        let c = 0;
        while (c < x.length && x[c] === y[c]) c++;
        console.log(`  dump ${at + 1} differs at character ${c}:`);
        console.log(`  native: ${x.slice(Math.max(0, c - 80), c + 80)}`);
        console.log(`  web:    ${y.slice(Math.max(0, c - 80), c + 80)}`);
      }
      if (a.stderr) console.log('  native stderr: ' + a.stderr.trim().slice(0, 400));
      if (b.stderr) console.log('  web stderr: ' + b.stderr.trim().slice(0, 400));
    }
  });

  // A broken text table is reported and the run goes on, in both builds alike
  // (the browser build catches C++ exceptions as the desktop one does).
  const assets = join(work, 'assets');
  cpSync(join(dirname(fileURLToPath(import.meta.url)), '../../assets'), assets, { recursive: true });
  writeFileSync(join(assets, 'text', 'battle.json'), '{"hp": {"ru": "x"\n');
  const env = { ...process.env, HEARTBOX_ASSETS: assets };
  const args = ['--headless', '--scene', '1', '--seconds', '5', '--dump'];
  const a = spawnSync(native, [...args, '--data-dir', join(work, 'data-broken')], { encoding: 'utf8', env });
  const b = spawnSync(process.execPath, [resolve(webJs), ...args, '--data-dir', '/tmp/data'],
    { encoding: 'utf8', env, cwd: dirname(resolve(webJs)) });
  const reported = (s) => s.includes('text table broken: ') && s.includes('battle.json');
  if (a.status === 0 && b.status === 0 && a.stdout === b.stdout && reported(a.stderr) && reported(b.stderr) &&
      a.stderr === b.stderr.split('/host/').join('/')) {
    passed++;
    console.log('ok   a broken text table is reported the same way and the run goes on');
  } else {
    failed++;
    console.log(`FAIL broken text table: exit ${a.status} vs ${b.status}`);
    console.log('  native stderr: ' + a.stderr.trim().slice(0, 300));
    console.log('  web stderr:    ' + b.stderr.trim().slice(0, 300));
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
