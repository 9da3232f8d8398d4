// The test build's hook: the game's state, storage and screenshots for the browser tests.
// A normal build leaves this file and the state export out.
(function () {
  window.gloamTest = {
    state: function () {
      if (!Module._gloam_web_test_state) return null;
      return JSON.parse(UTF8ToString(Module._gloam_web_test_state()));
    },
    firstFrameMs: function () { return Module.gloamFirstFrameMs; },
    storage: function () {
      var st = Module.gloamPage.storage;
      return { syncing: st.syncing || st.again, saves: st.saves,
               failures: st.failures, broken: st.broken };
    },
    readFile: function (path) {
      try { return FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; }
    },
    capture: function (w, h) { return Module._gloam_web_capture(w, h) === 1; },
    shots: function () { return Module.gloamPage.shots.map(function (s) { return s.name; }); },
  };
})();
