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
    var upright = touch && window.innerHeight > window.innerWidth;
    // Turned upright in a level, the game waits behind the screen with its pause panel up.
    if (upright && box.style.display !== 'flex' && Module._gloam_web_pause)
      Module._gloam_web_pause();
    box.style.display = upright ? 'flex' : 'none';
  }
  window.addEventListener('resize', followOrientation);
  window.addEventListener('orientationchange', followOrientation);

  // The content's packs (the build lists them: the menu's, a common one, one per level). Each
  // is fetched once, with its progress in the bar, and its files written into the page's file
  // system; the game asks whether a scene's packs are in before loading it.
  var packs = { got: {}, loading: {}, bytes: {}, total: {}, fsReady: false, early: [] };
  function packsOf(scene) {
    var list = Module.gloamPacks && Module.gloamPacks.scenes;
    return list ? list[String(scene)] || list['0'] || [] : [];
  }
  function unpack(buffer) {
    var view = new DataView(buffer);
    var n = view.getUint32(0, true);
    var files = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, n)));
    var at = 4 + n;
    files.forEach(function (f) {
      var dir = f.path.substring(0, f.path.lastIndexOf('/'));
      if (dir) FS.mkdirTree(dir);
      FS.writeFile(f.path, new Uint8Array(buffer, at, f.size), { canOwn: true });
      at += f.size;
    });
  }
  function showProgress() {
    var bar = document.getElementById('progress');
    if (!bar) return;
    var done = 0, total = 0, open = false;
    for (var name in packs.loading) {
      open = true;
      done += packs.bytes[name] || 0;
      total += packs.total[name] || 0;
    }
    bar.style.display = open && (!Module.gloamFirstFrameMs || packs.waiting) ? 'block' : 'none';
    bar.firstElementChild.style.width = (total ? Math.min(100, 100 * done / total) : 0).toFixed(1) + '%';
  }
  // Fetches one pack; the promise holds its bytes (written once the file system is up).
  function fetchPack(name) {
    var info = Module.gloamPacks.packs[name];
    packs.loading[name] = true;
    packs.total[name] = info.bytes;
    packs.bytes[name] = 0;
    showProgress();
    return fetch(info.file).then(function (r) {
      if (!r.ok) throw new Error(info.file + ': ' + r.status);
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      var reader = r.body.getReader(), parts = [], got = 0;
      return (function more() {
        return reader.read().then(function (step) {
          if (step.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(step.value);
          got += step.value.length;
          packs.bytes[name] = got;
          showProgress();
          return more();
        });
      })();
    }).then(function (buffer) {
      delete packs.loading[name];
      showProgress();
      return buffer;
    }, function (e) {
      delete packs.loading[name];
      showProgress();
      throw e;
    });
  }
  // Kept in this build's cache, which the service worker answers from: the next visit, even
  // without a network, has every pack this one fetched.
  function keepPack(name, buffer) {
    if (!Module.gloamBuild || typeof caches === 'undefined') return;
    var file = Module.gloamPacks.packs[name].file;
    var copy = new Response(buffer, { headers: { 'Content-Type': 'application/octet-stream' } });
    caches.open('gloam-' + Module.gloamBuild).then(function (c) {
      return c.match(file).then(function (had) { return had || c.put(file, copy); });
    }).catch(function (e) {
      warnOnce('keep', 'OFFLINE: the content could not be kept for offline play (' + e + ')');
    });
  }
  function wantPack(name) {
    if (packs.got[name] || packs.loading[name] || !Module.gloamPacks.packs[name]) return;
    fetchPack(name).then(function (buffer) {
      keepPack(name, buffer);
      if (packs.fsReady) unpack(buffer); else packs.early.push(buffer);
      packs.got[name] = true;
    }, function (e) {
      warnOnce('pack-' + name, 'CONTENT: ' + name + ' could not be downloaded (' + e + '); trying again');
      if (packs.waiting) message('The level could not be downloaded. Trying again\u2026');
      setTimeout(function () { wantPack(name); }, 3000);
    });
  }
  Module.gloamPacksIn = function (scene) {
    return packsOf(scene).every(function (n) { return packs.got[n]; });
  };
  Module.gloamFetchPacks = function (scene) { packsOf(scene).forEach(wantPack); };
  // A level waits for its packs: the bar shows their download.
  Module.gloamShowWaiting = function (on) {
    packs.waiting = on;
    message(on ? 'Loading\u2026' : '');
    showProgress();
  };
  // The menu's packs (and those of a level the address asks for) come down with the wasm;
  // the game starts once they are written.
  if (Module.gloamPacks && Module.gloamPacks.packs) {
    var start = parseInt(new URLSearchParams(location.search).get('scene'), 10);
    var first = packsOf(0).concat(start >= 0 ? packsOf(start) : []);
    var boot = [];
    first.forEach(function (n) {
      if (boot.some(function (b) { return b.name === n; })) return;
      boot.push({ name: n, bytes: fetchPack(n) });
    });
    Module.preRun = [].concat(Module.preRun || [], function () {
      addRunDependency('gloam-packs');
      Promise.all(boot.map(function (b) { return b.bytes; })).then(function (buffers) {
        boot.forEach(function (b, i) {
          keepPack(b.name, buffers[i]);
          unpack(buffers[i]);
          packs.got[b.name] = true;
        });
        packs.early.forEach(unpack);
        packs.early = [];
        packs.fsReady = true;
        removeRunDependency('gloam-packs');
      }, function (e) {
        message('Gloam could not be downloaded (' + e + '). Reload the page to try again.');
      });
    });
  }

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
  // Where the browser has a vibrator (phones; not every browser lets a page use it).
  var vibrations = 0;
  Module.gloamVibrate = function (ms) {
    try {
      if (navigator.vibrate && navigator.vibrate(ms)) vibrations++;
    } catch (e) {
      warnOnce('vibrate', 'HAPTICS: the browser refused to vibrate (' + e + ')');
    }
  };
  Module.gloamVibrations = function () { return vibrations; };

  // What the test build's hook reads.
  Module.gloamPage = { storage: storage, shots: shots };
})();
