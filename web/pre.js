// Runs inside the program's script before it starts.
// Under node (the headless tests run the same build there) the program is read
// from beside this script: node's fetch takes no file paths. The file package is
// read from the working folder, so run it from the folder that holds it.
if (typeof process === 'object' && process.versions && process.versions.node && !Module.wasmBinary &&
    typeof __dirname === 'string') {
  Module.wasmBinary = require('fs').readFileSync(require('path').join(__dirname, 'heartbox.wasm'));
}
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  // In a page: the window is the page's canvas, and the saves folder lives in
  // the browser's store, loaded before the first frame. Under node (the
  // headless tests) files stay in memory.
  if (typeof window === 'undefined' || typeof indexedDB === 'undefined') {
    // Under node the host's files are reachable at /host, for scripts and records.
    if (typeof process === 'object' && typeof NODEFS === 'object') {
      FS.mkdir('/host');
      FS.mount(NODEFS, {root: '/'}, '/host');
      // An asset folder named for a run (a test's own copy) is reached through it too.
      if (process.env.HEARTBOX_ASSETS)
        ENV.HEARTBOX_ASSETS = '/host' + require('path').resolve(process.env.HEARTBOX_ASSETS);
    }
    return;
  }
  ENV.SDL_VIDEODRIVER = 'emscripten';
  // The main loop alone hands the thread back to the page (once a frame): SDL
  // must not sleep inside its own calls, which the program is not built to resume.
  ENV.SDL_EMSCRIPTEN_ASYNCIFY = '0';
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  Module.hbPersistent = true;
  addRunDependency('hb-saves');
  FS.syncfs(true, function(err) {
    if (err) console.warn('heartbox: cannot read the saves from the browser store: ' + err);
    removeRunDependency('hb-saves');
  });
});
