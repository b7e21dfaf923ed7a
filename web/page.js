// The page around the game: checks the browser, downloads the program with a
// progress bar, starts it on the canvas and handles the few things only the
// page can do (the gesture that allows sound, fullscreen, the phone's turn hint).
(function () {
  'use strict';
  var langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
  var lang = String(langs[0]).toLowerCase().indexOf('ru') === 0 ? 'ru' : 'en';
  var texts = window.HB_TEXT || {};
  function T(key) { return (texts[key] && texts[key][lang]) || key; }
  function $(id) { return document.getElementById(id); }
  function show(id, on) { $(id).classList.toggle('hidden', !on); }
  document.documentElement.lang = lang;
  document.title = T('title');

  var stopped = false;
  function fail(text) {
    stopped = true;
    console.error('heartbox: ' + text);
    show('loading', false);
    show('start', false);
    $('message-text').textContent = text;
    show('message', true);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(T('no_wasm'));
    return;
  }
  var gl = null;
  try {
    var probe = document.createElement('canvas');
    gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
  } catch (e) { gl = null; }
  if (!gl) {
    fail(T('no_webgl'));
    return;
  }

  // --- Download with a progress bar --------------------------------------
  var files = ['heartbox.wasm', 'heartbox.data'];
  var got = {}, total = {};
  function mb(n) { return (n / 1048576).toFixed(1); }
  function progress() {
    var g = 0, t = 0, known = true;
    files.forEach(function (f) {
      g += got[f] || 0;
      if (total[f]) t += total[f]; else known = false;
    });
    var text = T('loading') + ' ' + mb(g) + (known && t ? ' / ' + mb(t) : '') + ' ' + T('megabytes');
    $('loading-text').textContent = text;
    $('loading-bar').style.width = (known && t ? Math.min(100, 100 * g / t) : 0) + '%';
  }
  function download(name) {
    return fetch(name).then(function (r) {
      if (!r.ok) throw new Error(name + ': HTTP ' + r.status);
      // Content-Length counts the bytes on the wire; a compressed reply is counted as it arrives.
      var len = Number(r.headers.get('Content-Length')) || 0;
      var enc = r.headers.get('Content-Encoding');
      if (len && !enc) total[name] = len;
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var reader = r.body.getReader(), parts = [], size = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(size), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            total[name] = size;
            got[name] = size;
            progress();
            return all.buffer;
          }
          parts.push(step.value);
          size += step.value.length;
          got[name] = size;
          progress();
          return pump();
        });
      }
      return pump();
    });
  }

  progress();
  Promise.all(files.map(download)).then(function (bufs) {
    if (stopped) return;
    $('loading-text').textContent = T('starting');
    start(bufs[0], bufs[1]);
  }).catch(function (e) { fail(T('load_failed') + (e && e.message ? e.message : e)); });

  // --- The program ------------------------------------------------------
  function start(wasm, data) {
    var canvas = $('canvas');
    window.Module = {
      canvas: canvas,
      // The game's own 640 x 360 pixels, scaled up sharp by the page: a browser
      // without a GPU spends most of each frame moving the canvas's pixels, four
      // times fewer at this size than at twice it.
      arguments: ['--scale', '1'],
      print: function (t) { console.log(t); },
      printErr: function (t) { console.warn(t); },
      instantiateWasm: function (imports, receive) {
        WebAssembly.instantiate(wasm, imports).then(function (r) { receive(r.instance, r.module); },
          function (e) { fail(T('load_failed') + e); });
        return {};
      },
      getPreloadedPackage: function (name) { return name.indexOf('heartbox.data') >= 0 ? data : null; },
      onRuntimeInitialized: function () {
        show('loading', false);
        if (document.fullscreenEnabled) show('fullscreen', true);
        layout();
        askForGesture();
      },
      onAbort: function (what) { fail(T('crashed') + (what || '')); },
      onExit: function (code) {
        // Quitting from the menu starts the page afresh; an error is shown.
        if (code === 0) location.reload(); else fail(T('crashed') + '(' + code + ')');
      }
    };
    var s = document.createElement('script');
    s.src = 'heartbox.js';
    s.onerror = function () { fail(T('load_failed') + 'heartbox.js'); };
    document.body.appendChild(s);
  }

  // --- Sound needs a gesture ---------------------------------------------
  function audioContext() {
    var m = window.Module;
    return m && m.SDL2 && m.SDL2.audioContext;
  }
  function resumeAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume();
  }
  function askForGesture() {
    // A moment for the sound device to open; a browser that allows sound at once needs no overlay.
    setTimeout(function () {
      var ctx = audioContext();
      if (stopped || (ctx && ctx.state === 'running')) return;
      $('start-text').textContent = T('start');
      show('start', true);
    }, 100);
  }
  function gesture() {
    resumeAudio();
    show('start', false);
    $('canvas').focus();
  }
  $('start').addEventListener('pointerdown', function (e) { e.preventDefault(); gesture(); });
  window.addEventListener('keydown', gesture, true);
  window.addEventListener('touchstart', resumeAudio, true);
  window.addEventListener('mousedown', resumeAudio, true);

  // --- Fullscreen and the phone's turn hint -----------------------------
  $('fullscreen').textContent = T('fullscreen');
  $('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    var p = document.documentElement.requestFullscreen();
    if (p && p.then) p.then(function () {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    }).catch(function () {});
  });
  $('rotate').textContent = T('rotate');
  // The button sits in the top bar when the picture leaves one, else over the picture's top
  // edge between the middle and the game's own corner buttons.
  function layout() {
    show('rotate', window.innerHeight > window.innerWidth && window.innerWidth < 900);
    var r = $('canvas').getBoundingClientRect(), b = $('fullscreen');
    if (r.top >= 36) {
      b.style.left = 'auto';
      b.style.right = '6px';
      b.style.top = '6px';
    } else {
      b.style.right = 'auto';
      b.style.left = Math.round(r.left + r.width * 0.66) + 'px';
      b.style.top = Math.round(r.top + 4) + 'px';
    }
  }
  window.addEventListener('resize', layout);
  layout();
})();
