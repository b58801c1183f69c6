// One launch: parse the command line, prepare the data folder and the store, run frames, write results.
#include "shell/app.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/platform_setup.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/scene_loader.h"
#include "platform/state_dump.h"
#include "platform/window.h"
#include "platform/store.h"
#include "presentation/question_reader.h"
#include "progress/player_roster.h"
#include "progress/progress_record.h"
#include "reports/class_report.h"
#include "reports/csv_report.h"
#include "reports/html_report.h"
#include "run/game_manager.h"
#include "shell/auto_player.h"
#include "shell/command_line.h"
#include "shell/component_registration.h"
#include "shell/script_driver.h"
#include "store/settings_keys.h"

#ifdef __EMSCRIPTEN__
#include "platform/web_main_loop.h"
#endif

namespace {

constexpr const char* STORE_FILE = "zibbit-store.txt";
constexpr const char* LOG_FILE = "zibbit.log";
constexpr const char* GAME_SCENE_FILE = "scenes/game.json";
#ifdef __EMSCRIPTEN__
// A part of a frame that can be cut stops after this long and goes on in the page's next turn: a task of the
// page's is counted against it once it is longer than 50 ms at a slow phone's quarter of this machine's
// speed.
constexpr double WEB_PART_SECONDS = 0.008;
#endif

std::string ResolveDataDir(const CommandLine& cl) {
  if (cl.dataDir.empty()) return UserDataFolder();
  std::error_code ec;
  std::filesystem::create_directories(cl.dataDir, ec);
  return cl.dataDir;
}

// --lang only chooses the language of a first run; a stored choice wins.
void ApplyFirstRunLanguage(Store& store, const std::string& code) {
  if (code.empty()) return;
  const int language = XMLParser::LanguageFromCode(code);  // known: the command line checked it
  if (!store.HasKey(StoreKey::LANGUAGE)) store.SetInt(StoreKey::LANGUAGE, language);
}

double RealSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

enum class Step { Next, Stop };

// Start-up once the engine is made, in steps. In a browser each step runs in a task of its own, the page getting
// its turn between them, so the page is never held up by the whole start at once; elsewhere they run in a row.
enum class StartStep { WINDOW, PLATFORM, RECORD_FILE, RECORD, BOOTSTRAP, GAME_SCENE_FILES, DONE };

// What start-up hands from one step to a later one.
struct StartUp {
  Renderer::Backend windowBackend = Renderer::Backend::Headless;  // how the window made is drawn in
  std::unique_ptr<Database> recordFile;  // opened for the record, which is made in the next step
};

// Headless, nobody hears the null device: its mixing thread, the OpenAL calls of every frame and the decoding
// were a tenth of a run, and a silent run keeps every player's state as a device would.
PlatformSettings PlatformOf(const CommandLine& cl) {
  return {cl.headless, cl.width, cl.height, !cl.headless};
}

// Runs one step; false when the game cannot start.
bool RunStartStep(Engine& engine, const CommandLine& cl, const std::string& dataDir, StartStep step,
                  StartUp& startUp) {
  switch (step) {
    case StartStep::WINDOW:
      return InstallWindow(engine, PlatformOf(cl), startUp.windowBackend);
    case StartStep::PLATFORM:
      InstallDrawingAndSound(engine, PlatformOf(cl), startUp.windowBackend);
      return true;
    case StartStep::RECORD_FILE:
      startUp.recordFile = ProgressRecord::OpenFile(dataDir);
      return true;
    case StartStep::RECORD:
      engine.AddSubsystem(std::make_unique<ProgressRecord>(std::move(startUp.recordFile)));
      return true;
    case StartStep::BOOTSTRAP:
      engine.AddScene("Bootstrap", "scenes/bootstrap.json");
      engine.AddScene("Game", GAME_SCENE_FILE);
      try {
        engine.LoadSceneNow(0);
      } catch (const SceneError& e) {
        LOG_ERROR(LogCategory::Scene, "%s", e.what());
        return false;
      }
      return true;
    case StartStep::GAME_SCENE_FILES:
      // The bootstrap scene's first frame loads the game scene: its files are read and parsed here, before it.
      SceneLoader::Prepare(GAME_SCENE_FILE);
      return true;
    case StartStep::DONE:
      break;
  }
  return true;
}

StartStep NextStartStep(StartStep step) { return static_cast<StartStep>(static_cast<int>(step) + 1); }

// What the frame loop carries from one turn to the next.
struct Session {
  const CommandLine& cl;
  ScriptDriver* script;  // null once done, or when there is none
  std::string dataDir;
  StartStep start = StartStep::DONE;  // the next step of start-up the loop still has to run
  StartUp startUp{};
  long frame = 0;
  bool scriptStarted = false;
  bool workBetweenFrames = false;  // the browser's next turn is for the work between frames
};

// A script is written against the game a player sees, so it starts once the game scene has had its first
// frame: never on the bootstrap scene's frame, nor before the menu has set itself up.
bool GameSceneUp(const Engine& engine) {
  const GameManager* game = engine.FindObjectOfType<GameManager>();
  return game && game->started;
}

// The script's commands due before the next frame; Stop when it ended the launch (the exit code is set).
Step RunScript(Engine& engine, Session& session) {
  if (!session.script) return Step::Next;
  if (!session.scriptStarted) session.scriptStarted = GameSceneUp(engine);
  if (!session.scriptStarted) return Step::Next;
  const ScriptDriver::Status status = session.script->BeforeFrame(engine);
  if (status == ScriptDriver::Status::Failed || status == ScriptDriver::Status::Broken) {
    fprintf(stderr, "zibbit: %s\n", session.script->Error().c_str());
    engine.RequestQuit(status == ScriptDriver::Status::Failed ? 2 : 1);
    return Step::Stop;
  }
  if (status != ScriptDriver::Status::Finished) return Step::Next;
  // Headless, a script that has run out ends the launch; in a window the player takes over.
  if (session.cl.headless) return Step::Stop;
  session.script = nullptr;
  return Step::Next;
}

// Every frame, since a restart loads the game scene, and its reader, anew.
void SwitchOnReadAloud() {
  if (QuestionReader* reader = Scene::FindObjectOfType<QuestionReader>()) reader->enabled = true;
}

// What comes before each frame: the script's commands due, the built-in player.
Step BeforeFrame(Engine& engine, Session& session) {
  const CommandLine& cl = session.cl;
  const long frame = session.frame++;
  if (RunScript(engine, session) == Step::Stop) return Step::Stop;
  if (cl.autoplay >= 0) EnsureAutoPlayer(engine, cl.autoplay);
  if (cl.readAloud) SwitchOnReadAloud();
  if (!cl.screenshot.empty() && frame + 1 == cl.frames) engine.RequestScreenshot(cl.screenshot);
  return Step::Next;
}

// One turn of the frame loop: what comes before the frame, then the frame itself.
Step RunOneFrame(Engine& engine, Session& session) {
  if (BeforeFrame(engine, session) == Step::Stop) return Step::Stop;
  return engine.RunFrame() ? Step::Next : Step::Stop;
}

bool MoreFrames(const Session& session) { return session.cl.frames < 0 || session.frame < session.cl.frames; }

#ifdef __EMSCRIPTEN__
// A frame in the browser, or what is left of it: a frame that loads a scene stops after each of its parts
// (the new scene's waking, starting and first drawing are long, and the preparing of that drawing is cut into
// slices of its own), so the page has a turn between them; others run whole.
Step RunWebFrame(Engine& engine, Session& session) {
  if (!engine.FrameUnderWay() && (!MoreFrames(session) || BeforeFrame(engine, session) == Step::Stop))
    return Step::Stop;
  while (engine.RunFramePart())
    if (engine.FrameLoadsScene()) return Step::Next;
  return engine.QuitRequested() ? Step::Stop : Step::Next;
}

// The browser's turn of the loop: a step of start-up until it is done, then a frame; the exit code once the game
// has ended and saved (or could not start).
int WebTurn(Engine& engine, Session& session) {
  if (session.start != StartStep::DONE) {
    if (!RunStartStep(engine, session.cl, session.dataDir, session.start, session.startUp)) {
      engine.GetStore().Flush();
      return 1;
    }
    session.start = NextStartStep(session.start);
    return WEB_RUN_AGAIN_SOON;
  }
  if (session.workBetweenFrames) {
    // The first screen's pictures turn after turn, under the loading screen; later one turn between two frames,
    // so that the frames keep coming.
    session.workBetweenFrames = engine.RunWorkBetweenFrames() && !WebFirstScreenWhole();
    return session.workBetweenFrames ? WEB_RUN_AGAIN_SOON : WEB_KEEP_RUNNING;
  }
  if (RunWebFrame(engine, session) == Step::Next) {
    if (engine.FrameUnderWay()) return WEB_RUN_AGAIN_SOON;
    // A turn of its own after the frame, then the next frame.
    session.workBetweenFrames = engine.HasWorkBetweenFrames();
    return session.workBetweenFrames ? WEB_RUN_AGAIN_SOON : WEB_KEEP_RUNNING;
  }
  engine.GetStore().Flush();
  return engine.ExitCode();
}

// Never returns: the page's animation frames start the game and then drive it.
// The engine is the caller's to hand over for good: leaving for the page's event loop unwinds the caller's stack, and
// WebAssembly's own exceptions run its destructors on the way out, so what the frames use is kept on the heap.
[[noreturn]] void RunInBrowser(Engine& engine, const CommandLine& cl, ScriptDriver* script, const std::string& dataDir) {
  const CommandLine& keptLine = *new CommandLine(cl);
  ScriptDriver* keptScript = script ? new ScriptDriver(std::move(*script)) : nullptr;
  Session& session = *new Session{keptLine, keptScript, dataDir, StartStep::WINDOW};
  engine.LimitPartTime(WEB_PART_SECONDS);
  WebRunMainLoop([&engine, &session] { return WebTurn(engine, session); });
  __builtin_unreachable();
}
#endif

int RunFrames(Engine& engine, const CommandLine& cl, ScriptDriver* script) {
  Session session{cl, script, ""};
  while (MoreFrames(session) && RunOneFrame(engine, session) == Step::Next) continue;
  return engine.ExitCode();
}

// Once the store is saved, only the record and the window's closing line are left to write; the rest the system
// takes back faster than the engine's teardown (8 ms of textures, the X frame and the scene's objects).
[[noreturn]] void ExitWithoutTearDown(Engine& engine, int exitCode) {
  if (ProgressRecord* record = engine.GetSubsystem<ProgressRecord>()) record->Close();
  if (const WindowSystem* window = engine.GetSubsystem<WindowSystem>()) window->LogSteadyRate();
  fflush(nullptr);
  _exit(exitCode);
}

// The words of a report: the language the game was last played in, from its store.
void LoadReportWords(const std::string& dataDir, XMLParser& words) {
  Store store(dataDir + "/" + STORE_FILE);
  words.LoadLanguage(store.HasKey(StoreKey::LANGUAGE) ? store.GetInt(StoreKey::LANGUAGE) : 0);
}

MasteryMap::Today ReportDay() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return {static_cast<int64_t>(now) * 1000, static_cast<int64_t>(local.tm_gmtoff)};
}

// A report is of the child in play, as the Progress view's button makes it.
int64_t ReportPlayer(const std::string& dataDir) {
  const Store roster(dataDir + "/" + PlayerRoster::ROSTER_FILE);
  return roster.GetInt(PlayerRoster::KEY_CHOSEN, static_cast<int>(ProgressRecord::DEFAULT_PLAYER));
}

int WriteReport(const std::string& dataDir, const std::string& path) {
  std::string error;
  const std::string record = dataDir + "/" + ProgressRecord::FILE_NAME;
  bool written = false;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".csv") == 0) {
    written = WriteCsvReport(record, ReportPlayer(dataDir), path, error);
  } else {
    XMLParser words;
    LoadReportWords(dataDir, words);
    written = WriteHtmlReport(record, ReportPlayer(dataDir), path, words, ReportDay(), error);
  }
  if (!written) {
    fprintf(stderr, "zibbit: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// The class page, with every file or row it left out told on stderr as well.
int WriteClassPage(const std::string& dataDir, const CommandLine& cl) {
  XMLParser words;
  LoadReportWords(dataDir, words);
  ClassReportOutcome outcome;
  std::string error;
  const bool written =
      WriteClassReport(ClassReportFiles(cl.classInputs), cl.classReport, words, ReportDay(), outcome, error);
  for (const std::string& skipped : outcome.skipped) fprintf(stderr, "zibbit: left out: %s\n", skipped.c_str());
  if (!written) {
    fprintf(stderr, "zibbit: %s\n", error.c_str());
    return 1;
  }
  printf("%s: %d %s, %ld rows left out\n", cl.classReport.c_str(), outcome.children,
         outcome.children == 1 ? "child" : "children", outcome.skippedRows);
  return 0;
}

}  // namespace

int RunApp(int argc, const char* const* argv, AppExit ending) {
  CommandLine cl;
  std::string error = ParseCommandLine(argc, argv, cl);
  if (!error.empty()) {
    fprintf(stderr, "zibbit: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (cl.help) {
    fputs(UsageText(), stdout);
    return 0;
  }
  if (cl.version) {
    printf("zibbit %s\n", ZIBBIT_VERSION);
    return 0;
  }
  if (cl.headless) PrepareHeadlessEnvironment();
  Log::SetMinimumLevel(cl.verbose ? LogLevel::Debug : LogLevel::Info);
  Resources::SetRoot(Resources::DefaultRoot(argc > 0 ? argv[0] : nullptr));

  std::string dataDir = ResolveDataDir(cl);
  Log::SetFile(dataDir + "/" + LOG_FILE);

  if (!cl.report.empty()) return WriteReport(dataDir, cl.report);
  if (!cl.classReport.empty()) return WriteClassPage(dataDir, cl);

  ScriptDriver script;
  if (!cl.script.empty() && !script.Load(cl.script, error)) {
    fprintf(stderr, "zibbit: %s\n", error.c_str());
    return 2;
  }

  Engine::Options options;
  options.headless = cl.headless;
  options.seed = cl.seedGiven ? cl.seed : static_cast<uint64_t>(time(nullptr));
  options.screenWidth = cl.width;
  options.screenHeight = cl.height;
  // In a browser the engine outlives this function (see RunInBrowser).
  auto ownedEngine = std::make_unique<Engine>(options);
  Engine& engine = *ownedEngine;
  engine.SetStore(std::make_unique<Store>(dataDir + "/" + STORE_FILE));
  ApplyFirstRunLanguage(engine.GetStore(), cl.language);
  if (!cl.headless) engine.SetClock(RealSeconds);

  RegisterAllComponents();
  ScriptDriver* scriptToRun = cl.script.empty() ? nullptr : &script;
#ifdef __EMSCRIPTEN__
  RunInBrowser(*ownedEngine.release(), cl, scriptToRun, dataDir);
#endif
  int exitCode = 0;
  StartUp startUp{};
  for (StartStep step = StartStep::WINDOW; step != StartStep::DONE && exitCode == 0;
       step = NextStartStep(step))
    if (!RunStartStep(engine, cl, dataDir, step, startUp)) exitCode = 1;

  try {
    if (exitCode == 0) exitCode = RunFrames(engine, cl, scriptToRun);
  } catch (const SceneError& e) {
    LOG_ERROR(LogCategory::Scene, "%s", e.what());
    exitCode = 1;
  }
  if (exitCode == 0 && !cl.dump.empty() && !WriteStateDump(engine, cl.dump)) exitCode = 1;
  if (!engine.GetStore().Flush() && cl.headless && exitCode == 0) {
    // A scripted or batch run must not pass while its scores are lost.
    LOG_ERROR(LogCategory::App, "the final save of %s failed", engine.GetStore().Path().c_str());
    exitCode = 1;
  }
  if (ending == AppExit::QUICK) ExitWithoutTearDown(engine, exitCode);
  return exitCode;
}
