// The page around the game: the loading bar, the save folder on the browser's storage, full
// screen and landscape on the first touch, the settings strip with "export save", and the
// game's arguments from the address (?scene=Level1&touch gives --scene Level1 --touch).
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = loading.querySelector(".fill");
  const status = loading.querySelector(".status");
  const failure = document.getElementById("failure");

  function fail(why) {
    loading.style.display = "none";
    failure.querySelector(".why").textContent = why;
    failure.style.display = "flex";
    console.error("wingshot: " + why);
  }

  function progress(fraction, text) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
    if (text) status.textContent = text;
  }

  if (!canvas.getContext("webgl2")) {
    fail("This browser has no WebGL 2, which the game draws with.");
    window.Module = { noInitialRun: true, preRun: [], onRuntimeInitialized() {} };
    return;
  }

  const args = [];
  for (const [key, value] of new URLSearchParams(location.search)) {
    args.push("--" + key);
    if (value !== "") args.push(value);
  }

  let lastFraction = 0;
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // The packager reports "Downloading data... (loaded/total)"; anything else is a step.
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m && Number(m[2]) > 0) {
        lastFraction = 0.1 + 0.8 * (Number(m[1]) / Number(m[2]));
        progress(lastFraction, "Loading the hunting grounds…");
      } else if (text) {
        progress(lastFraction, text);
      }
    },
    monitorRunDependencies(left) {
      if (left === 0) progress(0.95, "Getting ready…");
    },
    preRun: [function () {
      // The saves live in IndexedDB; they are read back before the game starts.
      const FS = Module.FS;
      FS.mkdir("/saves");
      FS.mount(FS.filesystems.IDBFS, {}, "/saves");
      Module.addRunDependency("saves");
      FS.syncfs(true, function (err) {
        if (err) console.error("wingshot: the saved games could not be read: " + err);
        Module.removeRunDependency("saves");
      });
    }],
    onGameStarted() {
      progress(1);
      loading.style.display = "none";
      document.body.classList.add("started");
      window.wingshotStarted = true;
      canvas.focus();
    },
    onGameFailed(why) { fail(why); },
    onAbort(what) { fail("The game stopped: " + what); },
    onSavesStored() { window.wingshotSavesStored = (window.wingshotSavesStored || 0) + 1; },
  };
  progress(0.05);

  // Full screen and landscape need a gesture; the first touch is one. Both may be refused
  // (a desktop, an iPhone): the game plays on either way.
  let askedForScreen = false;
  function askForScreen() {
    if (askedForScreen) return;
    askedForScreen = true;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(root, { navigationUI: "hide" }))
      .then(() => screen.orientation && screen.orientation.lock
        ? screen.orientation.lock("landscape") : null)
      .catch(() => {});
  }
  canvas.addEventListener("touchend", askForScreen, { passive: true });

  // The settings strip: "export save" downloads every saved key in the form the support
  // tool's `prefs dump` prints.
  const settings = document.getElementById("settings");
  settings.querySelector(".toggle").addEventListener("click", () => settings.classList.toggle("open"));
  const exportLink = settings.querySelector(".export");
  exportLink.addEventListener("click", () => {
    const text = Module.ccall("ws_export_save", "string", [], []);
    if (exportLink.href.startsWith("blob:")) URL.revokeObjectURL(exportLink.href);
    exportLink.href = URL.createObjectURL(new Blob([text], { type: "application/json" }));
  });
})();
