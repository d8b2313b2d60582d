// The page's own words (not the game's, which come from its templates): one
// object per language, the same keys in each. Where the page cannot tell the
// player's language, it says them in Japanese and then in English.
(function (page) {
  'use strict';

  page.TEXTS = {
    ja: {
      noWasm: 'このブラウザでは WebAssembly が使えないため、Kolvane を始められません。' +
        'WebAssembly を有効にするか、新しいブラウザで開いてください。',
      noSimd: 'このブラウザは WebAssembly の SIMD に対応していないため、Kolvane を始められません。' +
        '新しいブラウザ（Chrome・Edge 91、Firefox 89、Safari 16.4 以降）で開いてください。',
      compile: 'このブラウザではゲームの本体（kolvane.wasm）を動かせません。' +
        '新しいブラウザで開くか、ページを読み込み直してください。',
      file: 'ファイルとして開いたページ（file://）からは、ゲームの本体を読み込めません。' +
        'このフォルダを Web サーバーで配信して、http:// で開いてください' +
        '（例: このフォルダで python3 -m http.server を実行して、http://localhost:8000/ を開く）。',
      sandbox: 'このページは制限された枠（sandbox）の中にあるため、ゲームの本体を読み込めません。' +
        'ページを直接開いてください。',
      load: 'ゲームの本体（kolvane.wasm）を読み込めませんでした。接続を確かめて、ページを読み込み直してください。',
      storage: 'このブラウザはページにデータの保存を許していないため、設定は保存されません。',
      busy: '考え中',
    },
    en: {
      noWasm: 'Kolvane cannot start: this browser has no WebAssembly. ' +
        'Turn WebAssembly on, or open the page in a newer browser.',
      noSimd: 'Kolvane cannot start: this browser lacks WebAssembly SIMD. ' +
        'Open the page in a newer browser (Chrome or Edge 91, Firefox 89, Safari 16.4 or later).',
      compile: 'This browser cannot run the game (kolvane.wasm). ' +
        'Open the page in a newer browser, or reload it.',
      file: 'The game cannot be loaded into a page opened as a file (file://). ' +
        'Serve this folder from a web server and open it over http:// ' +
        '(for example: run python3 -m http.server in this folder and open http://localhost:8000/).',
      sandbox: 'This page is inside a sandboxed frame, which keeps it from loading the game. ' +
        'Open the page directly.',
      load: 'The game (kolvane.wasm) could not be loaded. Check the connection and reload the page.',
      storage: 'This browser does not let the page store data, so your settings will not be kept.',
      busy: 'Thinking',
    },
  };
  page.LANGUAGES = ['ja', 'en'];
})(KolvanePage);
