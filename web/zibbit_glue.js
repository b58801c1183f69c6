// The game's side of the page, run inside the emscripten module before main(): the command line from the address,
// the data folder kept in IndexedDB, CJK fonts fetched when their language is chosen, and the state dump for tests.
// Plain functions, no destructuring or spread: emscripten 3.1.6's JavaScript optimizer mangles those.
//
// Address parameters: script (URL-encoded script lines, or the name of a file in web/scripts), seed, autoplay
// (accuracy 0..1), lang (a first run's language code, e.g. JAP), verbose, read-aloud.

(function () {
  const DATA_DIR = '/data';                   // the game's --data-dir, mounted on IndexedDB
  const STORE_FILE = DATA_DIR + '/zibbit-store.txt';
  const LOG_FILE = DATA_DIR + '/zibbit.log';
  const LOG_KEEP_BYTES = 64 * 1024;           // the log is appended to on every visit; only its end is kept
  const FONT_DIR = '/fonts';
  const CJK_FONT_URL = 'fonts-cjk/';
  // The store's language index to its code, in the game's order.
  const LANGUAGE_CODES = ['ENG', 'GER', 'JAP', 'TR', 'DUT', 'SPA', 'POR', 'RUS', 'KOR', 'FR', 'ITA'];
  // The store's language index, and the language code, of the languages whose text needs a font of its own.
  const CJK_FONTS = [
    {language: 2, code: 'JAP', locale: 'ja', file: 'Mplus1-Regular.otf'},
    {language: 8, code: 'KOR', locale: 'ko', file: 'NanumGothic.ttf'},
  ];
  const params = new URLSearchParams(location.search);
  const fontFetches = {};  // file -> promise, so each font is fetched once
  // The saved data could not be read at the start: this visit plays on a fresh copy and never writes it over
  // what is stored (it may come back at the next visit), as the game does with a store file it cannot read.
  let storageUnread = false;
  let copyFailing = false;  // the last copy to the browser's storage failed (storage blocked, or full)

  // Asked by the store for its notice that scores cannot be kept: 1 while the browser's storage takes them.
  Module.zibbitStorageKept = function () {
    return storageUnread || copyFailing ? 0 : 1;
  };

  // main() reads this very array, so it may still grow in preRun, once the files are in place.
  Module.arguments = Module.arguments || [];

  function commandLine() {
    const args = ['--data-dir', DATA_DIR];
    ['seed', 'autoplay', 'lang'].forEach(function (param) {
      if (params.has(param)) args.push('--' + param, params.get(param));
    });
    if (params.has('verbose')) args.push('--verbose');
    if (params.has('read-aloud')) args.push('--read-aloud');
    if (params.has('script')) args.push('--script', scriptFile(params.get('script')));
    return args;
  }

  // A file of web/scripts by name, else the parameter's own lines.
  function scriptFile(script) {
    const named = '/scripts/' + script;
    if (/^[\w.-]+$/.test(script) && FS.analyzePath(named).exists) return named;
    FS.writeFile('/tmp/address-script.txt', script);
    return '/tmp/address-script.txt';
  }

  function readStore() {
    return FS.analyzePath(STORE_FILE).exists ? FS.readFile(STORE_FILE, {encoding: 'utf8'}) : null;
  }

  function storedLanguage() {
    const stored = (readStore() || '').match(/^Language=(-?\d+)\s*$/m);
    return stored ? Number(stored[1]) : null;
  }

  // The page words its cover in the language last played in, before the game and its store are loaded.
  function rememberLanguage() {
    const code = LANGUAGE_CODES[storedLanguage()];
    try {
      if (code) localStorage.setItem('zibbit-language', code);
    } catch (error) {
      // storage switched off: the cover takes the browser's language
    }
  }

  // The CJK font the chosen language needs, or undefined. Before the first run has stored a language, the game
  // takes the address's lang, else the browser's language.
  function wantedCjkFont() {
    const stored = storedLanguage();
    if (stored !== null) return CJK_FONTS.find(function (f) { return f.language === stored; });
    const code = (params.get('lang') || '').toUpperCase();
    const locale = (navigator.language || '').toLowerCase();
    return CJK_FONTS.find(function (f) { return f.code === code || (!code && locale.startsWith(f.locale)); });
  }

  function fetchFont(font) {
    fontFetches[font.file] = fontFetches[font.file] ||
      fetch(CJK_FONT_URL + font.file)
        .then(function (response) {
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          return response.arrayBuffer();
        })
        .then(function (bytes) { FS.writeFile(FONT_DIR + '/' + font.file, new Uint8Array(bytes)); })
        .catch(function (error) { console.warn('zibbit: cannot fetch the font ' + font.file + ': ' + error); });
    return fontFetches[font.file];
  }

  function trimLog() {
    if (!FS.analyzePath(LOG_FILE).exists) return;
    const log = FS.readFile(LOG_FILE);
    if (log.length > LOG_KEEP_BYTES) FS.writeFile(LOG_FILE, log.subarray(log.length - LOG_KEEP_BYTES));
  }

  // Before main(): the saved data back from IndexedDB, and the font of a CJK language already chosen.
  function prepare() {
    ENV.ZIBBIT_RESOURCES = '/resources';
    ENV.ZIBBIT_FONT_DIR = FONT_DIR;
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('zibbit-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('zibbit: cannot read the saved data: ' + error + '; nothing is saved over it');
      storageUnread = !!error;
      trimLog();
      rememberLanguage();
      Array.prototype.push.apply(Module.arguments, commandLine());
      const font = wantedCjkFont();
      Promise.resolve(font && fetchFont(font)).then(function () { removeRunDependency('zibbit-data'); });
    });
  }
  Module.preRun = [].concat(Module.preRun || [], prepare);

  // main() that returns without handing its frames to the browser stopped at once (a bad script or option): the
  // page hears of its exit code as of any other end.
  Module.postRun = [].concat(Module.postRun || [], function () {
    if (!Browser.mainLoop.func && Module.zibbitEnded) Module.zibbitEnded(EXITSTATUS);
  });

  // Called by the store and the record of answers after each write. The copy starts once the frame that wrote is
  // over, so a frame's writes (a run's end writes both files) go in one copy; writes that come while a copy is
  // running are folded into one more copy.
  let persisting = false;
  let persistAgain = false;
  let persistQueued = false;
  let savedWaiters = [];  // the page's promises of Module.zibbitSaved, kept until no copy is due

  // Resolves once every write so far is in IndexedDB (the page waits for it before another tab takes the game).
  Module.zibbitSaved = function () {
    return new Promise(function (resolve) {
      savedWaiters.push(resolve);
      settleSavedWaiters();
    });
  };
  function settleSavedWaiters() {
    if (persisting || persistQueued) return;
    const waiters = savedWaiters;
    savedWaiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  }
  Module.zibbitPersist = function () {
    if (persistQueued || storageUnread) return;
    persistQueued = true;
    queueMicrotask(function () {
      persistQueued = false;
      copyToIndexedDb();
    });
  };
  function copyToIndexedDb() {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function (error) {
      persisting = false;
      if (error) console.warn('zibbit: cannot save to IndexedDB: ' + error);
      copyFailing = !!error;
      Module.zibbitSaves = (Module.zibbitSaves || 0) + 1;
      if (persistAgain) {
        persistAgain = false;
        copyToIndexedDb();
      } else {
        settleSavedWaiters();
      }
      rememberLanguage();
      keepStorage();
      addChosenFont();
    });
  }

  // The saved data is the child's scores and record: once they have played, the browser is asked not to clear it
  // when it runs short of room (Chrome decides by itself, Firefox asks the player once).
  let storageAsked = false;
  function keepStorage() {
    const played = navigator.userActivation ? navigator.userActivation.hasBeenActive : true;
    if (storageAsked || !played || !navigator.storage || !navigator.storage.persist) return;
    storageAsked = true;
    navigator.storage.persist().then(function (kept) {
      console.info('zibbit: the saved data is ' + (kept ? 'kept by the browser for good' : 'kept while the browser has room'));
    });
  }

  // A CJK language chosen while playing: its font arrives a moment later and the text is drawn again with it.
  function addChosenFont() {
    const font = wantedCjkFont();
    if (!font || fontFetches[font.file]) return;
    fetchFont(font).then(function () { Module._ZibbitFontsAdded(); });
  }

  // Questions read aloud by the browser's own voices. Every utterance is also kept in Module.zibbitSpeechQueue
  // (newest last), so a test sees what was said in a browser that has no voices. Returns 0 when the page cannot
  // speak the language: no speech synthesis, or a list of voices without one for it (an empty list is still
  // loading, and the browser then picks a voice itself).
  Module.zibbitSpeechQueue = [];
  const SPEECH_QUEUE_KEEP = 20;
  Module.zibbitSpeak = function (text, language, volume) {
    if (!window.speechSynthesis || !window.SpeechSynthesisUtterance) return 0;
    const voices = speechSynthesis.getVoices();
    const prefix = language.toLowerCase().split('-')[0];
    const voice = voices.find(function (v) { return v.lang.toLowerCase() === language.toLowerCase(); }) ||
      voices.find(function (v) { return v.lang.toLowerCase().split(/[-_]/)[0] === prefix; });
    if (voices.length > 0 && !voice) return 0;
    const utterance = new SpeechSynthesisUtterance(text);
    utterance.lang = language;
    utterance.volume = volume;
    utterance.rate = 0.85;  // a little slower, for children
    if (voice) utterance.voice = voice;
    speechSynthesis.cancel();  // a new question cuts the old one
    speechSynthesis.speak(utterance);
    Module.zibbitSpeechQueue.push({text: text, lang: language, volume: volume});
    if (Module.zibbitSpeechQueue.length > SPEECH_QUEUE_KEEP) Module.zibbitSpeechQueue.shift();
    return 1;
  };
  Module.zibbitStopSpeaking = function () {
    if (window.speechSynthesis) speechSynthesis.cancel();
  };

  // For tests driving the page: the same JSON as a script's dump command, and where a UI object is drawn
  // ([x, y, width, height] in canvas pixels from the top left, or null).
  Module.zibbitDump = function () {
    return JSON.parse(UTF8ToString(Module._ZibbitDump()));
  };
  // The words of the new-version offer to show now, or '' (during a run, or before the game has started).
  Module.zibbitUpdateOffer = function () {
    return Module.calledRun ? UTF8ToString(Module._ZibbitUpdateOffer()) : '';
  };
  Module.zibbitScreenRect = function (path) {
    return JSON.parse(UTF8ToString(ccall('ZibbitScreenRect', 'number', ['string'], [path])));
  };
})();
