// Every text of the game, as data: the menu, the two dialog templates and the
// texts shown on the panel and in boxes, in each language side by side (the
// columns in the order of Language). Japanese keeps the design's controls;
// every other language has its dialogs laid out for its own words, with each
// label before the control its access key leads to.
//
// Room is measured in character cells of the fixed-pitch game font: a Latin or
// Cyrillic letter takes one cell (half width), a kanji, kana or Hangul syllable
// two. The panel's lines hold 15 cells, the two counts 11 and the mines line 13.
// Each language is drawn in its own face (TextFace): Russian's draws its
// letters half-width, a little wider than the game face's, and its dialogs
// give each letter five dialog units where the others give four a cell.
#include <array>
#include <utility>
#include <cstring>

#include "resources/resources.h"

// Holds the game's words and dialog layouts as constant tables with one column or entry per
// language, and answers lookups into them. A lookup turns an out-of-range language into Japanese
// through KnownLanguage, then uses the number as an index, so the tables must keep the order of
// Language. Texts come from GameTexts by TextId. The menu is written once with its languages side
// by side and split at compile time into one ended list per language. Dialogs are one layout per
// language, joined at program start with position, style and face. GameLanguage is the shared
// state: the header's default arguments read it at each call, so a change affects later lookups
// but not pointers already handed out.
int GameLanguage = LANGUAGE_JAPANESE;
// Indexed by Language, so a new language goes at the same place here as in the enum. TextFace
// compares these codes letter for letter with its own rows: "zh-CN" at index 2 finds SimHei there,
// while "en" finds no row and gets the game face. A code left out would leave a null at the end of
// the array, which the strcmp in TextFace cannot take.
const char* const LanguageCodes[LANGUAGE_COUNT] = {"ja", "en", "zh-CN", "zh-TW", "ko",
                                                   "de", "fr", "es",    "pt-BR", "ru"};

namespace {

// Each language in its own words: the items of the language menu.
constexpr const char* OwnNames[LANGUAGE_COUNT] = {
    "日本語", "English", "简体中文", "繁體中文", "한국어",
    "Deutsch", "Français", "Español", "Português (Brasil)", "Русский"};

} // namespace

// Points at the table above, which is private to this file. Users see a plain pointer without a
// length, so they must bound the index by LANGUAGE_COUNT themselves, as LanguageTexts does before
// it reads a name.
const char* const* LanguageNames = OwnNames;

// ---------------------------------------------------------------- texts

constexpr TextEntry GameTexts[TEXT_COUNT] = {
    // id   ja, en, zh-CN, zh-TW, ko, de, fr, es, pt-BR, ru
    {TEXT_BLACK, {"黒", "Black", "黑方", "黑方", "흑", "Schwarz", "Noir", "Negras", "Pretas", "Чёрные"}},
    {TEXT_WHITE, {"白", "White", "白方", "白方", "백", "Weiß", "Blanc", "Blancas", "Brancas", "Белые"}},
    {TEXT_PASS,
     {"%sはパスです",
      "%s passes.",
      "%s无子可下，跳过本轮。",
      "%s無處可下，本輪跳過。",
      "%s은 둘 곳이 없어 패스합니다.",
      "%s muss passen.",
      "%s passe son tour.",
      "%s pasan.",
      "%s passam a vez.",
      "%s пасуют."}},
    {TEXT_BLACK_WINS,
     {"黒の %d 石勝ちです",
      "Black wins by %d stones.",
      "黑方以 %d 子获胜。",
      "黑方以 %d 子獲勝。",
      "흑이 %d점 차로 이겼습니다.",
      "Schwarz gewinnt mit %d Steinen Vorsprung.",
      "Noir gagne de %d pions.",
      "Ganan las negras por %d fichas.",
      "As pretas vencem por %d peças.",
      "Чёрные победили. Разница: %d."}},
    {TEXT_WHITE_WINS,
     {"白の %d 石勝ちです",
      "White wins by %d stones.",
      "白方以 %d 子获胜。",
      "白方以 %d 子獲勝。",
      "백이 %d점 차로 이겼습니다.",
      "Weiß gewinnt mit %d Steinen Vorsprung.",
      "Blanc gagne de %d pions.",
      "Ganan las blancas por %d fichas.",
      "As brancas vencem por %d peças.",
      "Белые победили. Разница: %d."}},
    {TEXT_BLACK_WINS_BY_ONE,
     {"黒の %d 石勝ちです",
      "Black wins by %d stone.",
      "黑方以 %d 子获胜。",
      "黑方以 %d 子獲勝。",
      "흑이 %d점 차로 이겼습니다.",
      "Schwarz gewinnt mit %d Stein Vorsprung.",
      "Noir gagne de %d pion.",
      "Ganan las negras por %d ficha.",
      "As pretas vencem por %d peça.",
      "Чёрные победили. Разница: %d."}},
    {TEXT_WHITE_WINS_BY_ONE,
     {"白の %d 石勝ちです",
      "White wins by %d stone.",
      "白方以 %d 子获胜。",
      "白方以 %d 子獲勝。",
      "백이 %d점 차로 이겼습니다.",
      "Weiß gewinnt mit %d Stein Vorsprung.",
      "Blanc gagne de %d pion.",
      "Ganan las blancas por %d ficha.",
      "As brancas vencem por %d peça.",
      "Белые победили. Разница: %d."}},
    {TEXT_DRAW,
     {"引き分けです",
      "It's a draw.",
      "平局。",
      "平手。",
      "무승부입니다.",
      "Unentschieden.",
      "Partie nulle.",
      "Empate.",
      "Empate.",
      "Ничья."}},
    {TEXT_INFORMATION,
     {"情報",
      "Information",
      "信息",
      "資訊",
      "알림",
      "Hinweis",
      "Information",
      "Información",
      "Informação",
      "Информация"}},
    {TEXT_PANEL_TITLE, {"★★Kolvane★★", "★★Kolvane★★", "★★Kolvane★★", "★★Kolvane★★", "★★Kolvane★★", "★★Kolvane★★", "★★Kolvane★★", "★★Kolvane★★", "★★Kolvane★★", "★★Kolvane★★"}},
    {TEXT_PANEL_LEVEL,
     {"<%s級>",
      "Level: %s",
      "<%s级>",
      "<%s級>",
      "<%s 등급>",
      "Stufe: %s",
      "Niv. %s",
      "Nivel %s",
      "Nível %s",
      "Сила: %s"}},
    {TEXT_PANEL_MOVE,
     {"次は %d 手目",
      "Move %d",
      "第 %d 手",
      "第 %d 手",
      "%d번째 수",
      "Zug %d",
      "Coup %d",
      "Jugada %d",
      "Jogada %d",
      "Ход %d"}},
    {TEXT_PANEL_TURN,
     {"%s番です",
      "%s to move",
      "轮到%s",
      "輪到%s",
      "%s 차례",
      "%s am Zug",
      "%s joue",
      "Juegan %s",
      "Vez das %s",
      "%s ходят"}},
    {TEXT_PANEL_GAME_OVER,
     {"終局です",
      "Game over",
      "对局结束",
      "對局結束",
      "대국 종료",
      "Spielende",
      "Partie terminée",
      "Fin de partida",
      "Fim de jogo",
      "Игра окончена"}},
    {TEXT_PANEL_COUNT,
     {"%2d石:%s",
      "%2d: %s",
      "%2d子:%s",
      "%2d子:%s",
      "%2d: %s",
      "%2d: %s",
      "%2d : %s",
      "%2d: %s",
      "%2d: %s",
      "%2d: %s"}},
    {TEXT_PANEL_HUMAN, {"人間", "Human", "玩家", "玩家", "사람", "Mensch", "Humain", "Humano", "Humano", "Человек"}},
    {TEXT_PANEL_CPU, {" CPU", "CPU", "电脑", "電腦", "컴퓨터", "CPU", "Ordi", "Máquina", "CPU", "ИИ"}},
    {TEXT_PANEL_MINES,
     {"残り地雷 %d",
      "Mines left %d",
      "剩余地雷 %d",
      "剩餘地雷 %d",
      "남은 지뢰 %d",
      "Restminen: %d",
      "Mines : %d",
      "Minas: %d",
      "Minas: %d",
      "Мины: %d"}},
    {TEXT_LEVEL_0, {"赤子", "Baby", "婴儿", "嬰兒", "아기", "Baby", "Bébé", "Bebé", "Bebê", "Младенец"}},
    {TEXT_LEVEL_1, {"平民", "Commoner", "平民", "平民", "평민", "Bürger", "Roturier", "Plebeyo", "Plebeu", "Горожанин"}},
    {TEXT_LEVEL_2, {"騎士", "Knight", "骑士", "騎士", "기사", "Ritter", "Chevalier", "Caballero", "Cavaleiro", "Рыцарь"}},
    {TEXT_LEVEL_3, {"大臣", "Minister", "大臣", "大臣", "대신", "Minister", "Ministre", "Ministro", "Ministro", "Министр"}},
    {TEXT_LEVEL_4, {"国王", "King", "国王", "國王", "국왕", "König", "Roi", "Rey", "Rei", "Король"}},
    {TEXT_START_OVER,
     {"最初からやり直しますか？",
      "Abandon this game and start again?",
      "要放弃本局，重新开始吗？",
      "要放棄這局，重新開始嗎？",
      "이 대국을 그만두고 처음부터 다시 시작할까요?",
      "Diese Partie abbrechen und neu beginnen?",
      "Abandonner cette partie et recommencer ?",
      "¿Abandonar esta partida y empezar de nuevo?",
      "Abandonar esta partida e começar de novo?",
      "Прервать эту партию и начать заново?"}},
    {TEXT_START_OVER_CAPTION,
     {"試合中止",
      "Abandon game",
      "放弃对局",
      "放棄對局",
      "대국 중지",
      "Partie abbrechen",
      "Abandonner la partie",
      "Abandonar partida",
      "Abandonar partida",
      "Прервать партию"}},
    {TEXT_BOX_OK, {"OK", "OK", "确定", "確定", "확인", "OK", "OK", "Aceptar", "OK", "ОК"}},
    {TEXT_BOX_CANCEL, {"キャンセル", "Cancel", "取消", "取消", "취소", "Abbrechen", "Annuler", "Cancelar", "Cancelar", "Отмена"}},
    {TEXT_ERROR, {"Error", "Error", "错误", "錯誤", "오류", "Fehler", "Erreur", "Error", "Erro", "Ошибка"}},
    {TEXT_NO_WINDOW,
     {"Cannot create the window.",
      "Cannot create the window.",
      "无法创建窗口。",
      "無法建立視窗。",
      "창을 만들 수 없습니다.",
      "Das Fenster kann nicht erstellt werden.",
      "Impossible de créer la fenêtre.",
      "No se puede crear la ventana.",
      "Não foi possível criar a janela.",
      "Не удаётся создать окно."}},
    {TEXT_NO_TIMER,
     {"No more timer.",
      "No more timer.",
      "没有可用的计时器。",
      "沒有可用的計時器。",
      "사용할 수 있는 타이머가 없습니다.",
      "Kein Timer mehr verfügbar.",
      "Plus aucun minuteur disponible.",
      "No quedan temporizadores.",
      "Não há mais temporizadores.",
      "Нет свободного таймера."}},
    {TEXT_NODES_ERROR, {"エラー", "Error", "错误", "錯誤", "오류", "Fehler", "Erreur", "Error", "Erro", "Ошибка"}},
    {TEXT_NODES_EXHAUSTED,
     {"cell over flow",
      "The search ran out of memory.",
      "搜索时内存不足。",
      "搜尋時記憶體不足。",
      "탐색 중 메모리가 부족합니다.",
      "Der Suche ist der Speicher ausgegangen.",
      "La recherche a manqué de mémoire.",
      "La búsqueda se quedó sin memoria.",
      "A busca ficou sem memória.",
      "Поиску не хватило памяти."}},
    {TEXT_PAGE_NO_WASM,
     {"このブラウザでは WebAssembly が使えないため、Kolvane を始められません。WebAssembly を有効にするか、新しいブラウザで開いてください。",
      "Kolvane cannot start: this browser has no WebAssembly. Turn WebAssembly on, or open the page in a newer browser.",
      "此浏览器不支持 WebAssembly，无法启动 Kolvane。请启用 WebAssembly，或用较新的浏览器打开此页面。",
      "這個瀏覽器不支援 WebAssembly，無法啟動 Kolvane。請啟用 WebAssembly，或改用較新的瀏覽器開啟此頁面。",
      "이 브라우저는 WebAssembly를 지원하지 않아 게임을 시작할 수 없습니다. WebAssembly를 켜거나 최신 브라우저에서 페이지를 여세요.",
      "Kolvane kann nicht starten: Dieser Browser hat kein WebAssembly. Schalten Sie WebAssembly ein oder öffnen Sie die Seite in einem neueren Browser.",
      "Kolvane ne peut pas démarrer : ce navigateur ne prend pas en charge WebAssembly. Activez WebAssembly ou ouvrez la page dans un navigateur plus récent.",
      "Kolvane no puede iniciarse: este navegador no admite WebAssembly. Activa WebAssembly o abre la página en un navegador más reciente.",
      "O Kolvane não pode iniciar: este navegador não tem WebAssembly. Ative o WebAssembly ou abra a página em um navegador mais recente.",
      "Kolvane не может запуститься: этот браузер не поддерживает WebAssembly. Включите WebAssembly или откройте страницу в более новом браузере."}},
    {TEXT_PAGE_NO_SIMD,
     {"このブラウザは WebAssembly の SIMD に対応していないため、Kolvane を始められません。新しいブラウザ（Chrome・Edge 91、Firefox 89、Safari 16.4 以降）で開いてください。",
      "Kolvane cannot start: this browser lacks WebAssembly SIMD. Open the page in a newer browser (Chrome or Edge 91, Firefox 89, Safari 16.4 or later).",
      "此浏览器不支持 WebAssembly SIMD，无法启动 Kolvane。请用较新的浏览器（Chrome 或 Edge 91、Firefox 89、Safari 16.4 或更高版本）打开此页面。",
      "這個瀏覽器不支援 WebAssembly SIMD，無法啟動 Kolvane。請改用較新的瀏覽器（Chrome 或 Edge 91、Firefox 89、Safari 16.4 或更新版本）開啟此頁面。",
      "이 브라우저는 WebAssembly SIMD를 지원하지 않아 게임을 시작할 수 없습니다. 최신 브라우저(Chrome·Edge 91, Firefox 89, Safari 16.4 이상)에서 페이지를 여세요.",
      "Kolvane kann nicht starten: Diesem Browser fehlt WebAssembly SIMD. Öffnen Sie die Seite in einem neueren Browser (Chrome oder Edge 91, Firefox 89, Safari 16.4 oder neuer).",
      "Kolvane ne peut pas démarrer : ce navigateur ne prend pas en charge WebAssembly SIMD. Ouvrez la page dans un navigateur plus récent (Chrome ou Edge 91, Firefox 89, Safari 16.4 ou ultérieur).",
      "Kolvane no puede iniciarse: este navegador no admite WebAssembly SIMD. Abre la página en un navegador más reciente (Chrome o Edge 91, Firefox 89, Safari 16.4 o posterior).",
      "O Kolvane não pode iniciar: este navegador não oferece WebAssembly SIMD. Abra a página em um navegador mais recente (Chrome ou Edge 91, Firefox 89, Safari 16.4 ou posterior).",
      "Kolvane не может запуститься: этот браузер не поддерживает WebAssembly SIMD. Откройте страницу в более новом браузере (Chrome или Edge 91, Firefox 89, Safari 16.4 или новее)."}},
    {TEXT_PAGE_COMPILE,
     {"このブラウザではゲームの本体（kolvane.wasm）を動かせません。新しいブラウザで開くか、ページを読み込み直してください。",
      "This browser cannot run the game (kolvane.wasm). Open the page in a newer browser, or reload it.",
      "此浏览器无法运行游戏程序（kolvane.wasm）。请用较新的浏览器打开，或重新加载页面。",
      "這個瀏覽器無法執行遊戲主程式（kolvane.wasm）。請改用較新的瀏覽器開啟，或重新載入頁面。",
      "이 브라우저에서는 게임 본체(kolvane.wasm)를 실행할 수 없습니다. 최신 브라우저에서 열거나 페이지를 새로 고치세요.",
      "Dieser Browser kann das Spiel (kolvane.wasm) nicht ausführen. Öffnen Sie die Seite in einem neueren Browser oder laden Sie sie neu.",
      "Ce navigateur ne peut pas exécuter le jeu (kolvane.wasm). Ouvrez la page dans un navigateur plus récent ou rechargez-la.",
      "Este navegador no puede ejecutar el juego (kolvane.wasm). Abre la página en un navegador más reciente o recárgala.",
      "Este navegador não consegue executar o jogo (kolvane.wasm). Abra a página em um navegador mais recente ou recarregue-a.",
      "Этот браузер не может запустить игру (kolvane.wasm). Откройте страницу в более новом браузере или перезагрузите её."}},
    {TEXT_PAGE_FILE,
     {"ファイルとして開いたページ（file://）からは、ゲームの本体を読み込めません。このフォルダを Web サーバーで配信して、http:// で開いてください（例: このフォルダで python3 -m http.server を実行して、http://localhost:8000/ を開く）。",
      "The game cannot be loaded into a page opened as a file (file://). Serve this folder from a web server and open it over http:// (for example: run python3 -m http.server in this folder and open http://localhost:8000/).",
      "以文件方式（file://）打开的页面无法加载游戏程序。请用 Web 服务器提供此文件夹，并通过 http:// 打开（例如：在此文件夹中运行 python3 -m http.server，然后打开 http://localhost:8000/）。",
      "以檔案方式（file://）開啟的頁面無法載入遊戲主程式。請用 Web 伺服器提供這個資料夾，並透過 http:// 開啟（例如：在這個資料夾執行 python3 -m http.server，再開啟 http://localhost:8000/）。",
      "파일로 연 페이지(file://)에서는 게임 본체를 불러올 수 없습니다. 이 폴더를 웹 서버로 제공한 뒤 http://로 여세요(예: 이 폴더에서 python3 -m http.server를 실행하고 http://localhost:8000/을 엽니다).",
      "In eine als Datei geöffnete Seite (file://) lässt sich das Spiel nicht laden. Stellen Sie diesen Ordner über einen Webserver bereit und öffnen Sie ihn über http:// (zum Beispiel: python3 -m http.server in diesem Ordner ausführen und http://localhost:8000/ öffnen).",
      "Le jeu ne peut pas être chargé dans une page ouverte comme fichier (file://). Servez ce dossier avec un serveur web et ouvrez-le en http:// (par exemple : lancez python3 -m http.server dans ce dossier et ouvrez http://localhost:8000/).",
      "El juego no se puede cargar en una página abierta como archivo (file://). Sirve esta carpeta desde un servidor web y ábrela por http:// (por ejemplo: ejecuta python3 -m http.server en esta carpeta y abre http://localhost:8000/).",
      "O jogo não pode ser carregado em uma página aberta como arquivo (file://). Sirva esta pasta a partir de um servidor web e abra-a por http:// (por exemplo: execute python3 -m http.server nesta pasta e abra http://localhost:8000/).",
      "Игру нельзя загрузить в страницу, открытую как файл (file://). Раздайте эту папку с веб-сервера и откройте её по http:// (например, запустите python3 -m http.server в этой папке и откройте http://localhost:8000/)."}},
    {TEXT_PAGE_SANDBOX,
     {"このページは制限された枠（sandbox）の中にあるため、ゲームの本体を読み込めません。ページを直接開いてください。",
      "This page is inside a sandboxed frame, which keeps it from loading the game. Open the page directly.",
      "此页面位于受限的框架（sandbox）中，无法加载游戏程序。请直接打开此页面。",
      "這個頁面位於受限制的框架（sandbox）中，無法載入遊戲主程式。請直接開啟頁面。",
      "이 페이지는 제한된 프레임(sandbox) 안에 있어 게임 본체를 불러올 수 없습니다. 페이지를 직접 여세요.",
      "Diese Seite liegt in einem eingeschränkten Rahmen (Sandbox), der das Laden des Spiels verhindert. Öffnen Sie die Seite direkt.",
      "Cette page se trouve dans un cadre restreint (sandbox) qui l'empêche de charger le jeu. Ouvrez la page directement.",
      "Esta página está dentro de un marco restringido (sandbox) que le impide cargar el juego. Abre la página directamente.",
      "Esta página está dentro de um quadro restrito (sandbox), que a impede de carregar o jogo. Abra a página diretamente.",
      "Эта страница находится в ограниченном фрейме (sandbox), который не даёт ей загрузить игру. Откройте страницу напрямую."}},
    {TEXT_PAGE_LOAD,
     {"ゲームの本体（kolvane.wasm）を読み込めませんでした。接続を確かめて、ページを読み込み直してください。",
      "The game (kolvane.wasm) could not be loaded. Check the connection and reload the page.",
      "无法加载游戏程序（kolvane.wasm）。请检查网络连接，然后重新加载页面。",
      "無法載入遊戲主程式（kolvane.wasm）。請檢查網路連線，再重新載入頁面。",
      "게임 본체(kolvane.wasm)를 불러오지 못했습니다. 연결을 확인하고 페이지를 새로 고치세요.",
      "Das Spiel (kolvane.wasm) konnte nicht geladen werden. Prüfen Sie die Verbindung und laden Sie die Seite neu.",
      "Le jeu (kolvane.wasm) n'a pas pu être chargé. Vérifiez la connexion et rechargez la page.",
      "No se pudo cargar el juego (kolvane.wasm). Comprueba la conexión y recarga la página.",
      "Não foi possível carregar o jogo (kolvane.wasm). Verifique a conexão e recarregue a página.",
      "Не удалось загрузить игру (kolvane.wasm). Проверьте подключение и перезагрузите страницу."}},
    {TEXT_PAGE_STORAGE,
     {"このブラウザはページにデータの保存を許していないため、設定は保存されません。",
      "This browser does not let the page store data, so your settings will not be kept.",
      "此浏览器不允许页面保存数据，因此设置不会被保存。",
      "這個瀏覽器不允許頁面儲存資料，因此設定不會保存。",
      "이 브라우저는 페이지의 데이터 저장을 허용하지 않으므로 설정이 저장되지 않습니다.",
      "Dieser Browser erlaubt der Seite nicht, Daten zu speichern; Ihre Einstellungen bleiben daher nicht erhalten.",
      "Ce navigateur ne permet pas à la page d'enregistrer des données : vos réglages ne seront pas conservés.",
      "Este navegador no permite que la página guarde datos, así que tu configuración no se conservará.",
      "Este navegador não permite que a página guarde dados, por isso suas configurações não serão mantidas.",
      "Этот браузер не разрешает странице сохранять данные, поэтому ваши настройки не сохранятся."}},
    {TEXT_PAGE_UNSAVED,
     {"ブラウザが保存を断ったため、設定は保存されませんでした（このサイトの保存領域がいっぱいかもしれません）。",
      "The browser refused to store the settings, so they were not saved (the site's storage may be full).",
      "浏览器拒绝保存设置，因此设置未能保存（此网站的存储空间可能已满）。",
      "瀏覽器拒絕儲存設定，因此設定未能保存（這個網站的儲存空間可能已滿）。",
      "브라우저가 저장을 거부하여 설정을 저장하지 못했습니다(이 사이트의 저장 공간이 가득 찼을 수 있습니다).",
      "Der Browser hat das Speichern verweigert; die Einstellungen wurden nicht gespeichert (vielleicht ist der Speicher dieser Seite voll).",
      "Le navigateur a refusé d'enregistrer les réglages : ils n'ont pas été enregistrés (l'espace de stockage du site est peut-être plein).",
      "El navegador se negó a guardar la configuración, así que no se guardó (puede que el almacenamiento del sitio esté lleno).",
      "O navegador se recusou a guardar as configurações, por isso elas não foram salvas (o armazenamento do site pode estar cheio).",
      "Браузер отказался сохранить настройки, поэтому они не сохранены (возможно, хранилище сайта заполнено)."}},
    {TEXT_PAGE_BUSY,
     {"考え中",
      "Thinking",
      "思考中",
      "思考中",
      "생각 중",
      "Denkt nach",
      "Réflexion",
      "Pensando",
      "Pensando",
      "Думает"}},
    {TEXT_PAGE_ENDED,
     {"Kolvane for Windows 95 は終了しました。",
      "Kolvane for Windows 95 has ended.",
      "Kolvane for Windows 95 已结束。",
      "Kolvane for Windows 95 已結束。",
      "Kolvane for Windows 95가 종료되었습니다.",
      "Kolvane for Windows 95 wurde beendet.",
      "Kolvane for Windows 95 est terminé.",
      "Kolvane for Windows 95 ha terminado.",
      "O Kolvane for Windows 95 foi encerrado.",
      "Kolvane for Windows 95 завершил работу."}},
    {TEXT_PAGE_AGAIN,
     {"もう一度",
      "Play again",
      "再玩一次",
      "再玩一次",
      "다시 하기",
      "Erneut spielen",
      "Rejouer",
      "Jugar otra vez",
      "Jogar de novo",
      "Играть снова"}},
    {TEXT_PAGE_LOADING,
     {"読み込み中…",
      "Loading…",
      "正在加载…",
      "載入中…",
      "불러오는 중…",
      "Wird geladen …",
      "Chargement…",
      "Cargando…",
      "Carregando…",
      "Загрузка…"}},
};

// Pairs each script name with a TextId and not with a string, so one table serves all languages:
// the words come from GameText once the language is known. The order is free, as each row carries
// its own key; "unsaved" stands last although its id comes before TEXT_PAGE_BUSY. "ok" borrows the
// message box's button text. PAGE_TEXT_COUNT must grow with the rows: one row too many does not
// compile, and one too few leaves an entry with a null key.
const PageTextEntry PageTexts[PAGE_TEXT_COUNT] = {
    {"noWasm", TEXT_PAGE_NO_WASM},   {"noSimd", TEXT_PAGE_NO_SIMD},  {"compile", TEXT_PAGE_COMPILE},
    {"file", TEXT_PAGE_FILE},        {"sandbox", TEXT_PAGE_SANDBOX}, {"load", TEXT_PAGE_LOAD},
    {"storage", TEXT_PAGE_STORAGE},  {"busy", TEXT_PAGE_BUSY},       {"ended", TEXT_PAGE_ENDED},
    {"again", TEXT_PAGE_AGAIN},      {"ok", TEXT_BOX_OK},            {"unsaved", TEXT_PAGE_UNSAVED},
};

namespace {

// Checks at compile time that row i of GameTexts carries id i, which GameText relies on when it
// indexes without searching. It can run in the compiler because the table is constexpr.
constexpr bool TextsInIdOrder()
{
    // Runs to TEXT_COUNT and not to the number of rows written, so a forgotten row is caught too.
    // If the last row were missing, the array would be filled up with a zeroed entry whose id is
    // 0, which differs from its index. The strings are not looked at: a row with nine of them
    // would pass and leave its last column, Russian, null.
    for (int i = 0; i < TEXT_COUNT; ++i)
        if (GameTexts[i].id != i) return false;
    // Reached only when each index has matched its id. Two swapped rows fail at the first of them:
    // with TEXT_WHITE (1) written at index 0, the loop returns false at once.
    return true;
}
// Stops the build when an id is added to TextId without its row at the same place here, or the
// other way round. Without it the game would still build and show a neighbouring text.
static_assert(TextsInIdOrder(), "GameTexts is looked up by its index");

// The one place where a language number is made fit to be an index; the text, menu and dialog
// lookups of this file go through it. Its result lies from 0 to LANGUAGE_COUNT - 1, so callers
// need no check of their own.
int KnownLanguage(int language)
{
    // Both ends are tested because the number arrives as a plain int. With ten languages, 9 stays
    // Russian, while 10 and -1 both become LANGUAGE_JAPANESE.
    return language >= 0 && language < LANGUAGE_COUNT ? language : LANGUAGE_JAPANESE;
}

} // namespace

// Returns the string as it stands in the table. Where it is a format, such as "Move %d", the
// caller fills it in with the arguments noted beside its TextId. The pointer refers to a string
// literal, so it stays valid for the whole run and must not be freed or written to.
const char* GameText(TextId id, int language)
{
    // TEXT_COUNT itself is refused, being the number of texts and not a text. The caller gets an
    // empty string and not null, so the result can be printed or copied without a test; AddText in
    // the fonts' list drops such empty texts.
    if (id < 0 || id >= TEXT_COUNT) return "";
    // Row first, then column: TEXT_DRAW with language 5 reads the sixth string of its row,
    // "Unentschieden.". TextsInIdOrder vouches for the row and KnownLanguage for the column.
    return GameTexts[id].text[KnownLanguage(language)];
}

// Turns a level number into its TextId by adding it to the first level's id, then leaves the
// language to GameText. This needs the five TEXT_LEVEL ids to stay next to each other and in
// ascending order in TextId; an id put between them would shift the names.
const char* LevelName(int level, int language)
{
    // The bound is needed although GameText checks its id as well: level 5 would give
    // TEXT_START_OVER, a valid id, and so a question in place of a name.
    if (level < 0 || level > 4) return "";
    // Level 3 in English gives TEXT_LEVEL_0 + 3, which is TEXT_LEVEL_3, "Minister". The sum is an
    // int, so it must be cast back to the enum.
    return GameText(static_cast<TextId>(TEXT_LEVEL_0 + level), language);
}

// ---------------------------------------------------------------- menu

namespace {

// One line of the menu with all its languages side by side, so that depth and command are written
// once and cannot differ between languages. MenuIn takes one column out of it. The tree is given
// by order and depth alone: a row belongs to the nearest row above it with a smaller level.
struct MenuRow {
    // 0 is a title on the menu bar, 1 an item in that title's menu, and 2 an item in the submenu
    // opened by the level 1 row above. LanguageTexts leaves out level 2, since those rows hold the
    // names of other languages, which need other fonts.
    int level;
    // In the order of Language; an & stands before the letter that serves as access key. A
    // separator has empty strings and not nulls, because a null text marks the end of the finished
    // menu.
    const char* text[LANGUAGE_COUNT];
    // The number that tells one choice from another. It is 0 for rows that choose nothing: bar
    // titles, the separators and the row that opens the language submenu.
    unsigned command;
};

// The language items take this number plus their Language value, so 170 to 179 are in use with ten
// languages; Korean, 4, has 174. Other commands must keep out of that range, and reordering the
// enum changes which command stands for which language.
constexpr unsigned FIRST_LANGUAGE_COMMAND = 170;

// An item of the language menu: the same in every language.
constexpr MenuRow LanguageItem(int language)
{
    // Starts with null texts that the next line replaces. Depth 2 puts the item under the language
    // row, which therefore has to stand directly above these items in KvMenuRows.
    MenuRow row{2, {}, FIRST_LANGUAGE_COMMAND + static_cast<unsigned>(language)};
    // Puts the same name in all ten columns, so a German player also sees "日本語" and not a
    // translation of it. Someone who ended up in a language they cannot read can still find their
    // own.
    for (const char*& text : row.text) text = OwnNames[language];
    // The row is returned by value with pointers to string literals, so nothing in it depends on
    // the local variable.
    return row;
}

// Items in this order on purpose: the sound switch comes before the pass
// notice. The language menu lists every language in its own name.
constexpr MenuRow KvMenuRows[] = {
    // level  ja, en, zh-CN, zh-TW, ko, de, fr, es, pt-BR, ru        command
    {0, {"ﾌｧｲﾙ(&F)", "&File", "文件(&F)", "檔案(&F)", "파일(&F)", "&Datei", "&Fichier", "&Archivo", "&Arquivo", "&Файл"}, 0},
    {1, {"最初から(&G)", "&New game", "新游戏(&N)", "新遊戲(&N)", "새 게임(&N)", "&Neues Spiel", "&Nouvelle partie", "&Nueva partida", "&Novo jogo", "&Новая игра"}, 110},
    {1, {"", "", "", "", "", "", "", "", "", ""}, 0},
    {1, {"終了(&X)", "E&xit", "退出(&X)", "結束(&X)", "끝내기(&X)", "&Beenden", "&Quitter", "&Salir", "&Sair", "В&ыход"}, 120},
    {0, {"ｵﾌﾟｼｮﾝ(&O)", "&Options", "选项(&O)", "選項(&O)", "옵션(&O)", "&Optionen", "&Options", "&Opciones", "&Opções", "&Параметры"}, 0},
    {1, {"ゲーム設定...", "&Settings...", "游戏设置(&S)...", "遊戲設定(&S)...", "게임 설정(&S)...", "&Einstellungen...", "&Réglages...", "&Configuración...", "&Configurações...", "&Настройки игры..."}, 130},
    {1, {"効果音", "Sound &effects", "音效(&E)", "音效(&E)", "효과음(&E)", "&Soundeffekte", "&Effets sonores", "&Efectos de sonido", "&Efeitos sonoros", "&Звуковые эффекты"}, 140},
    {1, {"パス確認", "Announce &passes", "跳过提示(&P)", "跳過提示(&P)", "패스 알림(&P)", "&Passen melden", "&Annoncer les passes", "&Avisar de los pases", "Anunciar &passes", "Сообщать о &пасе"}, 135},
    {1, {"着手可能点表示", "Show legal &moves", "显示可下位置(&M)", "顯示可下位置(&M)", "둘 수 있는 곳 표시(&M)", "&Gültige Züge zeigen", "Afficher les coups &jouables", "&Mostrar jugadas válidas", "Mostrar &jogadas válidas", "Показывать &возможные ходы"}, 160},
    {1, {"", "", "", "", "", "", "", "", "", ""}, 0},
    {1, {"言語(&L)", "&Language", "语言(&L)", "語言(&L)", "언어(&L)", "Sp&rache", "&Langue", "&Idioma", "&Idioma", "&Язык"}, 0},
    LanguageItem(LANGUAGE_JAPANESE),
    LanguageItem(LANGUAGE_ENGLISH),
    LanguageItem(LANGUAGE_CHINESE_SIMPLIFIED),
    LanguageItem(LANGUAGE_CHINESE_TRADITIONAL),
    LanguageItem(LANGUAGE_KOREAN),
    LanguageItem(LANGUAGE_GERMAN),
    LanguageItem(LANGUAGE_FRENCH),
    LanguageItem(LANGUAGE_SPANISH),
    LanguageItem(LANGUAGE_PORTUGUESE),
    LanguageItem(LANGUAGE_RUSSIAN),
    {0, {"情報(&I)", "&Help", "帮助(&H)", "說明(&H)", "도움말(&H)", "&Hilfe", "&Aide", "Ay&uda", "Aj&uda", "&Справка"}, 0},
    {1, {"Kolvaneについて", "&About Kolvane", "关于 Kolvane(&A)", "關於 Kolvane(&A)", "Kolvane 정보(&A)", "Ü&ber Kolvane", "À &propos de Kolvane", "&Acerca de Kolvane", "&Sobre o Kolvane", "&О программе Kolvane"}, 150},
};

// Cuts one language's column out of the rows and ends it with a marker. N is deduced from the
// array, so adding or removing a row needs no count to be changed: the present 23 rows give 24
// items.
template <std::size_t N>
constexpr std::array<MenuItemTemplate, N + 1> MenuIn(const MenuRow (&rows)[N], int language)
{
    // The braces clear the items before they are assigned. Before C++20 a constexpr function may
    // not declare a variable without initialising it, so they cannot be dropped there.
    std::array<MenuItemTemplate, N + 1> menu{};
    // Copies depth and command unchanged and picks the text by language. There is no range check
    // on the column; MenusIn passes only the numbers below LANGUAGE_COUNT.
    for (std::size_t i = 0; i < N; ++i)
        menu[i] = {rows[i].level, rows[i].text[language], rows[i].command};
    // The null text is what tells a reader where the menu ends, as only a pointer to the first
    // item is handed out. LanguageTexts walks until it meets it; without this item such a loop
    // would run past the array.
    menu[N] = {0, nullptr, 0};
    // The whole array is returned by value at compile time; the copies that last are the elements
    // of KvMenus.
    return menu;
}

// Builds the menus of all languages in one expression. The numbers L are the compile-time sequence
// 0, 1, 2 and so on, and each of them is used as a Language value.
template <std::size_t... L>
constexpr auto MenusIn(std::index_sequence<L...>)
{
    // Expands to MenuIn(KvMenuRows, 0), MenuIn(KvMenuRows, 1) and so on up to 9. The array's
    // element type and length are deduced from that list, and since the list keeps its order,
    // element L is the menu of language L.
    return std::array{MenuIn(KvMenuRows, static_cast<int>(L))...};
}

// The finished menus, indexed by Language. They exist for the whole run, so FindMenuResource can
// hand out pointers into them. A language added to the enum gets its menu here without a change to
// this line, but it needs its column in KvMenuRows and its own LanguageItem row.
constexpr auto KvMenus = MenusIn(std::make_index_sequence<LANGUAGE_COUNT>());

// ---------------------------------------------------------------- dialogs

constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
// Worn by the OK button, id 1, of both dialogs. On Windows the default button is the one the Enter
// key presses while no other push button has the focus, so a dialog should have just one.
constexpr std::uint32_t DEFAULT_BUTTON = CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP;
// Worn by the Cancel button of the settings, id 2. On Windows that id is IDCANCEL, which the Esc
// key also sends, so the number matters as much as the style.
constexpr std::uint32_t BUTTON = CHILD | BS_PUSHBUTTON | WS_TABSTOP;
// The first radio button of a row starts its group and takes the tab key.
constexpr std::uint32_t FIRST_RADIO = CHILD | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
// Carries neither group nor tab stop, and so joins the group begun by the radio button before it:
// 502 belongs with 501, and 504 with 503. Choosing one clears the other of its group only. If the
// second pair did not begin a new group, choosing a player for White would clear the choice made
// for Black.
constexpr std::uint32_t RADIO = CHILD | BS_AUTORADIOBUTTON;
// The group flag closes the run of radio buttons before the label. A label cannot take the focus
// itself: on Windows its access key goes on to the next control that can, so "&Mines" must stand
// directly before edit field 505 in the list, whatever their places on the screen.
constexpr std::uint32_t LABEL = CHILD | SS_LEFT | WS_GROUP;
// For the lines of the about box. The text is centred in the control's own rectangle and not in
// the dialog, so x and width must be chosen together: 48 + 68 + 48 = 164 puts the version line in
// the middle.
constexpr std::uint32_t CENTRED = CHILD | SS_CENTER | WS_GROUP;
// The text of such a control is a resource name and not words to show. LanguageTexts skips it by
// testing the style's low four bits and the class together. The class is needed because other
// classes use those bits for their own styles: on Windows CBS_DROPDOWNLIST has the same value, 3,
// as SS_ICON.
constexpr std::uint32_t ICON = CHILD | SS_ICON;
// ES_AUTOHSCROLL lets the text scroll sideways, so what is typed may be longer than the narrow
// box. The range beside the box is a label only; changing its words changes no limit.
constexpr std::uint32_t EDIT = CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// A list to choose from, without free typing. The template gives no entries, only an empty text.
// On Windows a combo box's height includes the opened list, which is why these controls are 90
// high in dialogs of 85 or 88.
constexpr std::uint32_t COMBO = CHILD | CBS_DROPDOWNLIST | WS_TABSTOP;

// A dialog in one language: its title, its size and its controls.
template <std::size_t N>
struct DialogLayout {
    // Shown in the dialog's caption. LanguageTexts collects it along with the controls' texts, so
    // the font must hold its letters too.
    const char* title;
    // In dialog units, which Windows derives from the dialog's font: a quarter of the average
    // character width across and an eighth of its height down. The English settings, 172 by 88,
    // are thus about 43 cells wide and 11 lines high. Changing a language's face therefore changes
    // the real size of its dialogs.
    int width, height;
    // Each row is id, class, text, x, y, width, height and style; labels that need no telling
    // apart have id -1. The order of the rows is the order of the tab key and of the groups, so
    // moving a row changes how the keyboard works. N has to match the rows written: with fewer,
    // the rest would be zeroed controls that still count.
    std::array<DialogControlTemplate, N> controls;
};

// The design's own, control for control.
constexpr DialogLayout<13> Settings_ja = {"ゲーム設定", 160, 85, {{
    {1, DLG_BUTTON, "OK", 108, 8, 40, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "ｷｬﾝｾﾙ", 108, 32, 40, 14, BUTTON},
    {501, DLG_BUTTON, "人間", 36, 12, 26, 10, CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
    {502, DLG_BUTTON, "CPU", 74, 12, 23, 10, RADIO},
    {503, DLG_BUTTON, "人間", 36, 28, 26, 10, CHILD | BS_AUTORADIOBUTTON | WS_GROUP},
    {504, DLG_BUTTON, "CPU", 74, 28, 23, 10, RADIO},
    {-1, DLG_STATIC, "黒番", 6, 12, 16, 10, CHILD | SS_LEFT},
    {-1, DLG_STATIC, "白番", 6, 28, 16, 10, LABEL},
    {505, DLG_EDIT, "", 40, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "地雷数", 6, 46, 24, 8, LABEL},
    {-1, DLG_STATIC, "(0～60)", 71, 46, 29, 8, LABEL},
    {506, DLG_COMBOBOX, "", 56, 65, 40, 90, COMBO},
    {-1, DLG_STATIC, "CPU の強さ", 8, 65, 40, 12, LABEL},
}}};
// The about boxes of all languages share this size and nearly the same places; only the words
// differ. The line at y 50 has 156 units, enough for the Russian one: 26 characters at five units
// are 130. The button is centred by its numbers, 57 + 50 + 57 = 164, so a wider one needs a
// smaller x.
constexpr DialogLayout<5> About_ja = {"Kolvaneについて", 164, 93, {{
    {1, DLG_BUTTON, "OK", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 25, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "地雷の潜むリバーシ", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};

// LANGUAGE_ENGLISH
constexpr DialogLayout<13> Settings_en = {"Game settings", 172, 88, {{
    {1, DLG_BUTTON, "OK", 125, 8, 40, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "Cancel", 125, 28, 40, 14, BUTTON},
    {-1, DLG_STATIC, "&Black", 7, 11, 28, 10, LABEL},
    {501, DLG_BUTTON, "&Human", 39, 10, 36, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "&CPU", 81, 10, 28, 12, RADIO},
    {-1, DLG_STATIC, "&White", 7, 29, 28, 10, LABEL},
    {503, DLG_BUTTON, "&Human", 39, 28, 36, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "&CPU", 81, 28, 28, 12, RADIO},
    {-1, DLG_STATIC, "&Mines", 7, 48, 28, 10, LABEL},
    {505, DLG_EDIT, "", 39, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0-60)", 67, 48, 32, 10, LABEL},
    {-1, DLG_STATIC, "CPU &level", 7, 67, 44, 10, LABEL},
    {506, DLG_COMBOBOX, "", 55, 65, 60, 90, COMBO},
}}};
// LANGUAGE_CHINESE_SIMPLIFIED
constexpr DialogLayout<13> Settings_zhs = {"游戏设置", 206, 88, {{
    {1, DLG_BUTTON, "确定", 159, 8, 40, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "取消", 159, 28, 40, 14, BUTTON},
    {-1, DLG_STATIC, "黑方(&B)", 7, 11, 44, 10, LABEL},
    {501, DLG_BUTTON, "玩家(&H)", 55, 10, 44, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "电脑(&C)", 105, 10, 44, 12, RADIO},
    {-1, DLG_STATIC, "白方(&W)", 7, 29, 44, 10, LABEL},
    {503, DLG_BUTTON, "玩家(&H)", 55, 28, 44, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "电脑(&C)", 105, 28, 44, 12, RADIO},
    {-1, DLG_STATIC, "地雷数(&M)", 7, 48, 44, 10, LABEL},
    {505, DLG_EDIT, "", 55, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0～60)", 83, 48, 36, 10, LABEL},
    {-1, DLG_STATIC, "电脑棋力(&L)", 7, 67, 52, 10, LABEL},
    {506, DLG_COMBOBOX, "", 63, 65, 44, 90, COMBO},
}}};
// LANGUAGE_CHINESE_TRADITIONAL
constexpr DialogLayout<13> Settings_zht = {"遊戲設定", 206, 88, {{
    {1, DLG_BUTTON, "確定", 159, 8, 40, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "取消", 159, 28, 40, 14, BUTTON},
    {-1, DLG_STATIC, "黑方(&B)", 7, 11, 44, 10, LABEL},
    {501, DLG_BUTTON, "玩家(&H)", 55, 10, 44, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "電腦(&C)", 105, 10, 44, 12, RADIO},
    {-1, DLG_STATIC, "白方(&W)", 7, 29, 44, 10, LABEL},
    {503, DLG_BUTTON, "玩家(&H)", 55, 28, 44, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "電腦(&C)", 105, 28, 44, 12, RADIO},
    {-1, DLG_STATIC, "地雷數(&M)", 7, 48, 44, 10, LABEL},
    {505, DLG_EDIT, "", 55, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0～60)", 83, 48, 36, 10, LABEL},
    {-1, DLG_STATIC, "電腦棋力(&L)", 7, 67, 52, 10, LABEL},
    {506, DLG_COMBOBOX, "", 63, 65, 44, 90, COMBO},
}}};
// LANGUAGE_KOREAN
constexpr DialogLayout<13> Settings_ko = {"게임 설정", 218, 88, {{
    {1, DLG_BUTTON, "확인", 171, 8, 40, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "취소", 171, 28, 40, 14, BUTTON},
    {-1, DLG_STATIC, "흑(&B)", 7, 11, 48, 10, LABEL},
    {501, DLG_BUTTON, "사람(&H)", 59, 10, 44, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "컴퓨터(&C)", 109, 10, 52, 12, RADIO},
    {-1, DLG_STATIC, "백(&W)", 7, 29, 48, 10, LABEL},
    {503, DLG_BUTTON, "사람(&H)", 59, 28, 44, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "컴퓨터(&C)", 109, 28, 52, 12, RADIO},
    {-1, DLG_STATIC, "지뢰 수(&M)", 7, 48, 48, 10, LABEL},
    {505, DLG_EDIT, "", 59, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0～60)", 87, 48, 36, 10, LABEL},
    {-1, DLG_STATIC, "컴퓨터 수준(&L)", 7, 67, 64, 10, LABEL},
    {506, DLG_COMBOBOX, "", 75, 65, 44, 90, COMBO},
}}};
// LANGUAGE_GERMAN
constexpr DialogLayout<13> Settings_de = {"Spieleinstellungen", 210, 88, {{
    {1, DLG_BUTTON, "OK", 151, 8, 52, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "Abbrechen", 151, 28, 52, 14, BUTTON},
    {-1, DLG_STATIC, "&Schwarz", 7, 11, 36, 10, LABEL},
    {501, DLG_BUTTON, "Mensc&h", 47, 10, 40, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "&Computer", 93, 10, 48, 12, RADIO},
    {-1, DLG_STATIC, "&Weiß", 7, 29, 36, 10, LABEL},
    {503, DLG_BUTTON, "Mensc&h", 47, 28, 40, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "&Computer", 93, 28, 48, 12, RADIO},
    {-1, DLG_STATIC, "&Minen", 7, 48, 36, 10, LABEL},
    {505, DLG_EDIT, "", 47, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0-60)", 75, 48, 32, 10, LABEL},
    {-1, DLG_STATIC, "Spielstär&ke", 7, 67, 52, 10, LABEL},
    {506, DLG_COMBOBOX, "", 63, 65, 60, 90, COMBO},
}}};
// LANGUAGE_FRENCH
constexpr DialogLayout<13> Settings_fr = {"Réglages de la partie", 232, 88, {{
    {1, DLG_BUTTON, "OK", 181, 8, 44, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "Annuler", 181, 28, 44, 14, BUTTON},
    {-1, DLG_STATIC, "&Noir", 7, 11, 28, 10, LABEL},
    {501, DLG_BUTTON, "&Humain", 39, 10, 40, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "&Ordinateur", 85, 10, 56, 12, RADIO},
    {-1, DLG_STATIC, "&Blanc", 7, 29, 28, 10, LABEL},
    {503, DLG_BUTTON, "&Humain", 39, 28, 40, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "&Ordinateur", 85, 28, 56, 12, RADIO},
    {-1, DLG_STATIC, "&Mines", 7, 48, 28, 10, LABEL},
    {505, DLG_EDIT, "", 39, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0-60)", 67, 48, 32, 10, LABEL},
    {-1, DLG_STATIC, "Ni&veau de l'ordinateur", 7, 67, 96, 10, LABEL},
    {506, DLG_COMBOBOX, "", 107, 65, 64, 90, COMBO},
}}};
// LANGUAGE_SPANISH
constexpr DialogLayout<13> Settings_es = {"Configuración de la partida", 224, 88, {{
    {1, DLG_BUTTON, "Aceptar", 169, 8, 48, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "Cancelar", 169, 28, 48, 14, BUTTON},
    {-1, DLG_STATIC, "&Negras", 7, 11, 36, 10, LABEL},
    {501, DLG_BUTTON, "&Humano", 47, 10, 40, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "Má&quina", 93, 10, 44, 12, RADIO},
    {-1, DLG_STATIC, "&Blancas", 7, 29, 36, 10, LABEL},
    {503, DLG_BUTTON, "&Humano", 47, 28, 40, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "Má&quina", 93, 28, 44, 12, RADIO},
    {-1, DLG_STATIC, "&Minas", 7, 48, 36, 10, LABEL},
    {505, DLG_EDIT, "", 47, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0-60)", 75, 48, 32, 10, LABEL},
    {-1, DLG_STATIC, "Ni&vel de la máquina", 7, 67, 84, 10, LABEL},
    {506, DLG_COMBOBOX, "", 95, 65, 64, 90, COMBO},
}}};
// LANGUAGE_PORTUGUESE
constexpr DialogLayout<13> Settings_pt = {"Configurações do jogo", 196, 88, {{
    {1, DLG_BUTTON, "OK", 141, 8, 48, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "Cancelar", 141, 28, 48, 14, BUTTON},
    {-1, DLG_STATIC, "&Pretas", 7, 11, 36, 10, LABEL},
    {501, DLG_BUTTON, "&Humano", 47, 10, 40, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "&CPU", 93, 10, 28, 12, RADIO},
    {-1, DLG_STATIC, "&Brancas", 7, 29, 36, 10, LABEL},
    {503, DLG_BUTTON, "&Humano", 47, 28, 40, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "&CPU", 93, 28, 28, 12, RADIO},
    {-1, DLG_STATIC, "&Minas", 7, 48, 36, 10, LABEL},
    {505, DLG_EDIT, "", 47, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0-60)", 75, 48, 32, 10, LABEL},
    {-1, DLG_STATIC, "&Nível da CPU", 7, 67, 56, 10, LABEL},
    {506, DLG_COMBOBOX, "", 67, 65, 64, 90, COMBO},
}}};
// LANGUAGE_RUSSIAN
constexpr DialogLayout<13> Settings_ru = {"Настройки игры", 230, 88, {{
    {1, DLG_BUTTON, "ОК", 177, 8, 46, 14, DEFAULT_BUTTON},
    {2, DLG_BUTTON, "Отмена", 177, 28, 46, 14, BUTTON},
    {-1, DLG_STATIC, "&Чёрные", 7, 11, 38, 10, LABEL},
    {501, DLG_BUTTON, "Чел&овек", 49, 10, 51, 12, FIRST_RADIO},
    {502, DLG_BUTTON, "&Компьютер", 106, 10, 61, 12, RADIO},
    {-1, DLG_STATIC, "&Белые", 7, 29, 38, 10, LABEL},
    {503, DLG_BUTTON, "Чел&овек", 49, 28, 51, 12, FIRST_RADIO},
    {504, DLG_BUTTON, "&Компьютер", 106, 28, 61, 12, RADIO},
    {-1, DLG_STATIC, "&Мины", 7, 48, 38, 10, LABEL},
    {505, DLG_EDIT, "", 49, 46, 24, 13, EDIT},
    {-1, DLG_STATIC, "(0-60)", 77, 48, 38, 10, LABEL},
    {-1, DLG_STATIC, "&Сила компьютера", 7, 67, 83, 10, LABEL},
    {506, DLG_COMBOBOX, "", 94, 65, 73, 90, COMBO},
}}};
// LANGUAGE_ENGLISH
constexpr DialogLayout<5> About_en = {"About Kolvane", 164, 93, {{
    {1, DLG_BUTTON, "OK", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "Reversi with hidden mines", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};
// LANGUAGE_CHINESE_SIMPLIFIED
constexpr DialogLayout<5> About_zhs = {"关于 Kolvane", 164, 93, {{
    {1, DLG_BUTTON, "确定", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "暗藏地雷的黑白棋", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};
// LANGUAGE_CHINESE_TRADITIONAL
constexpr DialogLayout<5> About_zht = {"關於 Kolvane", 164, 93, {{
    {1, DLG_BUTTON, "確定", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "暗藏地雷的黑白棋", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};
// LANGUAGE_KOREAN
constexpr DialogLayout<5> About_ko = {"Kolvane 정보", 164, 93, {{
    {1, DLG_BUTTON, "확인", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "지뢰가 숨어 있는 리버시", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};
// LANGUAGE_GERMAN
constexpr DialogLayout<5> About_de = {"Über Kolvane", 164, 93, {{
    {1, DLG_BUTTON, "OK", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "Reversi mit versteckten Minen", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};
// LANGUAGE_FRENCH
constexpr DialogLayout<5> About_fr = {"À propos de Kolvane", 164, 93, {{
    {1, DLG_BUTTON, "OK", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "Reversi aux mines cachées", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};
// LANGUAGE_SPANISH
constexpr DialogLayout<5> About_es = {"Acerca de Kolvane", 164, 93, {{
    {1, DLG_BUTTON, "Aceptar", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "Reversi con minas ocultas", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};
// LANGUAGE_PORTUGUESE
constexpr DialogLayout<5> About_pt = {"Sobre o Kolvane", 164, 93, {{
    {1, DLG_BUTTON, "OK", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "Reversi com minas escondidas", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};
// LANGUAGE_RUSSIAN
constexpr DialogLayout<5> About_ru = {"О программе Kolvane", 164, 93, {{
    {1, DLG_BUTTON, "ОК", 57, 70, 50, 14, DEFAULT_BUTTON},
    {-1, DLG_STATIC, "IDI_KV", 2, 13, 18, 20, ICON},
    {-1, DLG_STATIC, "Kolvane for Windows 95", 24, 12, 115, 11, CENTRED},
    {-1, DLG_STATIC, "Реверси со скрытыми минами", 4, 50, 156, 12, CENTRED},
    {-1, DLG_STATIC, "Version 1.00", 48, 28, 68, 11, CENTRED},
}}};

// What both dialogs have in common. DS_SETFONT says that the template names its own font; without
// it Windows would use the system font, and the layouts measured for each language's face would no
// longer fit.
constexpr std::uint32_t DIALOG = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;

// In the language's own face (TextFace).
template <std::size_t N>
DialogTemplate DialogIn(const DialogLayout<N>& layout, int language, int x, int y, std::uint32_t style)
{
    // Joins a layout with what does not depend on its words. The controls are not copied: the
    // template keeps a pointer into the layout, so the layout must live as long as the template,
    // as the constants above do; a temporary one would leave the pointer dangling. The count comes
    // from N. The face is looked up for the language given and not for GameLanguage, so each
    // template keeps its own face when the player changes language.
    return {layout.title, x, y, layout.width, layout.height, style, TextFace(language), 10,
            layout.controls.data(), static_cast<int>(N)};
}

// Takes layouts of exactly 13 controls, so an about layout passed here by mistake does not
// compile. The language serves only to choose the face; nothing checks that it belongs to the
// layout.
DialogTemplate SettingsDialog(const DialogLayout<13>& layout, int language)
{
    // WS_SYSMENU is added here and not in DIALOG, as only the settings have it: on Windows it puts
    // the close button in the caption. The place, 20 and 20, is the same for all languages,
    // whatever their width.
    return DialogIn(layout, language, 20, 20, DIALOG | WS_SYSMENU);
}

// The counterpart of SettingsDialog for the layouts of five controls. Both use DialogIn, so a
// change to what the dialogs share belongs there.
DialogTemplate AboutDialog(const DialogLayout<5>& layout, int language)
{
    // Without WS_SYSMENU the caption has no close button, which leaves OK as the only button of
    // the about box.
    return DialogIn(layout, language, 80, 70, DIALOG);
}

// FindDialogResource uses the language as an index, so the rows must follow the order of Language,
// and each must name the same language in its layout and its argument; the compiler checks
// neither. TextFace is an ordinary function, so the table is filled when the program starts and
// not at compile time. Code that runs while other globals are being initialised should not look
// dialogs up yet. TextFace itself can be called that early, since the tables it reads are
// constants.
const DialogTemplate SettingsDialogs[LANGUAGE_COUNT] = {
    SettingsDialog(Settings_ja, LANGUAGE_JAPANESE),
    SettingsDialog(Settings_en, LANGUAGE_ENGLISH),
    SettingsDialog(Settings_zhs, LANGUAGE_CHINESE_SIMPLIFIED),
    SettingsDialog(Settings_zht, LANGUAGE_CHINESE_TRADITIONAL),
    SettingsDialog(Settings_ko, LANGUAGE_KOREAN),
    SettingsDialog(Settings_de, LANGUAGE_GERMAN),
    SettingsDialog(Settings_fr, LANGUAGE_FRENCH),
    SettingsDialog(Settings_es, LANGUAGE_SPANISH),
    SettingsDialog(Settings_pt, LANGUAGE_PORTUGUESE),
    SettingsDialog(Settings_ru, LANGUAGE_RUSSIAN)};
// Under the same rules as SettingsDialogs. A row that is left out would be a zeroed template with
// no title and no controls, and the lookup would still return its address and not null.
const DialogTemplate AboutDialogs[LANGUAGE_COUNT] = {
    AboutDialog(About_ja, LANGUAGE_JAPANESE),
    AboutDialog(About_en, LANGUAGE_ENGLISH),
    AboutDialog(About_zhs, LANGUAGE_CHINESE_SIMPLIFIED),
    AboutDialog(About_zht, LANGUAGE_CHINESE_TRADITIONAL),
    AboutDialog(About_ko, LANGUAGE_KOREAN),
    AboutDialog(About_de, LANGUAGE_GERMAN),
    AboutDialog(About_fr, LANGUAGE_FRENCH),
    AboutDialog(About_es, LANGUAGE_SPANISH),
    AboutDialog(About_pt, LANGUAGE_PORTUGUESE),
    AboutDialog(About_ru, LANGUAGE_RUSSIAN)};

} // namespace

// Returns the first item of the language's menu. No length comes with it: the caller goes on until
// an item's text is null, as LanguageTexts does. The items belong to this file and are constant,
// so they are neither freed nor changed; after a change of language the menu has to be looked up
// again.
const MenuItemTemplate* FindMenuResource(const char* name, int language)
{
    // The null test comes first because strcmp may not be given a null pointer. The name must
    // match exactly, capitals included.
    if (!name || std::strcmp(name, "KV_MENU") != 0) return nullptr;
    // The range check has to come before the cast: a negative number made unsigned would become a
    // huge index. Language 12, for example, first becomes 0 and so gives the Japanese menu.
    return KvMenus[static_cast<std::size_t>(KnownLanguage(language))].data();
}

// Chooses the table by name and the entry by language. An unknown name gives null, but an unknown
// language gives the Japanese dialog, so null tells the caller that the name was wrong. The
// template returned is shared and constant.
const DialogTemplate* FindDialogResource(const char* name, int language)
{
    // Guards the comparisons below, which read the name as text. For the same reason a number cast
    // to a pointer, the other way Windows names resources, cannot be passed here.
    if (!name) return nullptr;
    // Done once for both tables, so the two indexings below need no check.
    language = KnownLanguage(language);
    // "#500" is the way Windows writes the numeric resource id 500 as a string. It is compared as
    // text here, so "500" or "#0500" would not be found.
    if (std::strcmp(name, "#500") == 0) return &SettingsDialogs[language];
    // The address of the table's own entry is returned, so repeated lookups in one language give
    // the same pointer.
    if (std::strcmp(name, "ABOUTDLG") == 0) return &AboutDialogs[language];
    // Reached for names that are neither dialog. LanguageTexts tests for this null and goes on
    // with its next name.
    return nullptr;
}
