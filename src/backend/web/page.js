// Page glue around the game's wasm: stored progress in IndexedDB, screenshots
// as downloads, sound after the first touch, a lost graphics context, and the
// state tests read. Every problem is one console warning, never a stopped page.
(function () {
  var warned = {};
  function warnOnce(key, text) {
    if (warned[key]) return;
    warned[key] = true;
    console.warn(text);
  }

  function message(text) {
    var box = document.getElementById('message');
    if (!box) return;
    box.textContent = text || '';
    box.style.display = text ? 'flex' : 'none';
  }
  Module.gloamShowMessage = message;

  var storage = { dir: null, broken: false, syncing: false, again: false, round: 0, saves: 0,
                  failures: 0 };
  Module.gloamMountStorage = function (dir, done) {
    storage.dir = dir;
    try {
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
    } catch (e) {
      storage.broken = true;
      warnOnce('storage', 'STORAGE: no browser storage (' + e + '); progress lasts this visit only');
      done();
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) {
        // One fault, one warning: later saves into the same store are not tried.
        storage.broken = true;
        warnOnce('storage', 'STORAGE: the stored progress could not be read (' + err +
                 '); starting from the defaults, and progress lasts this visit only');
      }
      done();
    });
  };
  // A store that aborts (full, for one) may never answer: a save that takes this long failed.
  var kSaveTimeoutMs = 8000;
  Module.gloamSyncStorage = function () {
    if (!storage.dir || storage.broken) return;
    if (storage.syncing) {
      storage.again = true;
      return;
    }
    storage.syncing = true;
    var round = ++storage.round;
    var timer = setTimeout(function () {
      finished(new Error('the browser storage did not answer'));
    }, kSaveTimeoutMs);
    try {
      FS.syncfs(false, finished);
    } catch (e) {
      finished(e);
    }
    function finished(err) {
      if (round !== storage.round || !storage.syncing) return;
      clearTimeout(timer);
      storage.syncing = false;
      if (err) {
        storage.failures++;
        warnOnce('storage-save', 'STORAGE: the browser did not keep the progress (' + err +
                 '; is its storage full?); it lasts this visit only unless a later save works');
      } else {
        storage.saves++;
      }
      if (storage.again) {
        storage.again = false;
        Module.gloamSyncStorage();
      }
    }
  };

  var shots = [];
  Module.gloamOfferFile = function (path) {
    var name = path.split('/').pop();
    var url;
    try {
      var data = FS.readFile(path);
      var type = /\.png$/.test(name) ? 'image/png' : /\.jpg$/.test(name) ? 'image/jpeg'
                                                                          : 'application/octet-stream';
      url = URL.createObjectURL(new Blob([data], { type: type }));
    } catch (e) {
      warnOnce('shot-' + name, 'SCREENSHOT: ' + name + ' could not be offered (' + e + ')');
      return;
    }
    shots.push({ name: name, path: path, url: url });
    var list = document.getElementById('shots');
    if (list) {
      var a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.textContent = name;
      list.appendChild(a);
      list.style.display = 'block';
      // Offered straight away; the link stays in the list for later.
      if (!Module.gloamNoAutoDownload) a.click();
    }
  };

  // Browsers start sound only after a gesture: resume the contexts on the first one.
  function resumeSound() {
    try {
      if (typeof AL !== 'undefined' && AL.contexts)
        for (var id in AL.contexts) {
          var c = AL.contexts[id];
          if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
        }
    } catch (e) {
      warnOnce('sound', 'SOUND: could not start the sound (' + e + ')');
    }
  }
  ['touchend', 'mouseup', 'keydown', 'pointerup'].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // A refused pointer lock (no click yet, or a headless browser) leaves the mouse free.
  window.addEventListener('unhandledrejection', function (e) {
    var r = e.reason;
    if (r && r.name === 'NotAllowedError' || r && r.name === 'WrongDocumentError') {
      e.preventDefault();
      warnOnce('pointer-lock', 'INPUT: the browser refused to lock the pointer (' + r.message + ')');
    }
  });

  document.addEventListener('visibilitychange', function () {
    if (document.hidden) Module.gloamSyncStorage();
  });

  var canvas = Module.canvas;
  if (canvas) {
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();  // lets the browser give the context back
      warnOnce('context-lost', 'GRAPHICS: the WebGL context was lost; waiting for it to come back');
      message('The graphics were lost. Waiting for them to come back\u2026');
      if (Module._gloam_web_context_lost) Module._gloam_web_context_lost(1);
    });
    canvas.addEventListener('webglcontextrestored', function () {
      // The GPU's objects are gone with the old context: start again from the stored progress.
      message('The graphics are back. Reloading\u2026');
      Module.gloamSyncStorage();
      setTimeout(function () { location.reload(); }, 300);
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  }

  // The screen's safe area (notch, rounded corners), CSS pixels: left, right, top, bottom.
  var safeProbe = null;
  Module.gloamSafeArea = function (side) {
    if (!safeProbe) {
      safeProbe = document.createElement('div');
      safeProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
        'env(safe-area-inset-bottom) env(safe-area-inset-left)';
      document.body.appendChild(safeProbe);
    }
    var cs = getComputedStyle(safeProbe);
    var v = [cs.paddingLeft, cs.paddingRight, cs.paddingTop, cs.paddingBottom][side];
    return parseFloat(v) || 0;
  };

  // Full screen needs a gesture: with the setting on, it is asked for while a tap's activation
  // lasts (the tap that turns the setting on, a later visit's first tap), then the landscape
  // lock where allowed. Turned off, the page leaves full screen at once.
  function fullscreenWanted() {
    // Only once the game runs: before that the export is not ready.
    return !!(Module.gloamFirstFrameMs && Module._gloam_web_fullscreen_wanted());
  }
  function followFullscreen(gesture) {
    var el = document.documentElement;
    var on = !!document.fullscreenElement;
    var want = fullscreenWanted();
    if (want && !on && gesture && el.requestFullscreen) {
      el.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock)
          screen.orientation.lock('landscape').catch(function () {});
      }).catch(function (e) {
        warnOnce('fullscreen', 'FULLSCREEN: the browser refused full screen (' + e + ')');
      });
    } else if (!want && on && document.exitFullscreen) {
      document.exitFullscreen().catch(function () {});
    }
  }
  ['touchend', 'mouseup', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function () { followFullscreen(true); },
                            { capture: true, passive: true });
  });
  setInterval(function () {
    followFullscreen(!!(navigator.userActivation && navigator.userActivation.isActive));
  }, 200);

  // The phone's back gesture goes back in the page's history: one entry of our own is kept
  // on top, so going back presses the game's back key instead of leaving the page.
  function keepBackEntry() {
    if (!history.state || !history.state.gloam) history.pushState({ gloam: 1 }, '');
  }
  window.addEventListener('popstate', function () {
    if (Module._gloam_web_back) Module._gloam_web_back();
    keepBackEntry();
  });

  // Held upright, a phone gets a screen asking to turn it: the HUD is laid out sideways.
  function followOrientation() {
    var box = document.getElementById('turn');
    if (!box) return;
    var touch = navigator.maxTouchPoints > 0;
    box.style.display = touch && window.innerHeight > window.innerWidth ? 'flex' : 'none';
  }
  window.addEventListener('resize', followOrientation);
  window.addEventListener('orientationchange', followOrientation);

  // The download's progress, from the loader's "Downloading data... (done/total)" lines.
  Module.setStatus = function (text) {
    var bar = document.getElementById('progress');
    if (!bar) return;
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && +m[2] > 0) {
      bar.style.display = 'block';
      bar.firstElementChild.style.width = Math.min(100, 100 * m[1] / m[2]).toFixed(1) + '%';
    } else if (!text) {
      bar.style.display = 'none';
    }
  };

  Module.gloamFirstFrame = function (ms) {
    Module.gloamFirstFrameMs = ms;
    var bar = document.getElementById('progress');
    if (bar) bar.style.display = 'none';
    keepBackEntry();
    followOrientation();
    // Kept for offline play from the second visit on. Asked for once the game runs, so the
    // worker's copies come from the browser's cache rather than a second download.
    if ('serviceWorker' in navigator && Module.gloamBuild) {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        warnOnce('offline', 'OFFLINE: the game cannot be kept for offline play (' + e + ')');
      });
    }
  };
  window.gloamTest = {
    state: function () {
      if (!Module._gloam_web_test_state) return null;
      return JSON.parse(UTF8ToString(Module._gloam_web_test_state()));
    },
    firstFrameMs: function () { return Module.gloamFirstFrameMs; },
    storage: function () {
      return { syncing: storage.syncing || storage.again, saves: storage.saves,
               failures: storage.failures, broken: storage.broken };
    },
    readFile: function (path) {
      try { return FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; }
    },
    capture: function (w, h) { return Module._gloam_web_capture(w, h) === 1; },
    shots: function () { return shots.map(function (s) { return s.name; }); },
  };
})();
