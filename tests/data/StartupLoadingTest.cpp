/*
 * Runs whole start-ups on a headless engine and checks which copy of each table the game ends up
 * with, how often it was requested and what was logged. The fixture resets the static Config and
 * loader settings, fills a memory store with built-in tables and, through MakeEngine, writes the
 * Config that selects built-in or online mode. Test servers answer by the gid at the end of the
 * request, and StepUntil runs frames until a condition holds. Start-up begins while the engine is
 * being built, so settings, server and clock must be in place before that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "data/Config.h"
#include "data/ConfigDataManager.h"
#include "data/LocalizationDataManager.h"
#include "data/StageDataManager.h"
#include "data/TableDataLoader.h"
#include "game/GameManager.h"
#include "platform/core/CapturingLogSink.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/net/curl/CurlWebClient.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryResourceStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

// Start-up table loading end to end: GameManager, the three table managers and the loader, over
// built-in copies or a real HTTP server on 127.0.0.1.
namespace {

using Id = TableData::GoogleDocsID;
using Mode = GameManager::InGameMode;
using wrtest::LoopbackHttpServer;
using namespace std::chrono_literals;

// Two header lines: the column names, then a second line that is not data. The stages follow from
// the third line on.
const char* kLoadingStageHeader =
    "stageIndex,name,spawnSpeed,enemySpeedMin,enemySpeedMax,stageTime,stageScore,revivalJelly,"
    "stageJellyScore,noteMax\nnotes";

std::string StageTable(const std::string& name, int stages) {
    // The name shows which copy was read, and so does the number of stages: the built-in table has
    // one and the online table two, so stage 2 exists only online. With 0 stages just the header
    // lines remain.
    std::string text = kLoadingStageHeader;
    for (int i = 1; i <= stages; ++i) {
        text += "\n" + std::to_string(i) + "," + name + ",1.5,2,3,20," + std::to_string(10 * i) +
                ",5,5,8";
    }
    return text;
}

std::string ConfigXml(bool online) {
    return std::string("<Root><IsOnlineTableMode Value=\"") + (online ? "true" : "false") +
           "\"/></Root>";
}

// The built-in copies, told apart from the online ones by their texts.
void AddBuiltInTables(wr::MemoryResourceStore& store) {
    store.Set("Table/2013985227", StageTable("BuiltIn", 1));
    store.Set("Table/0", "Key,Type,Value\nx\nsource,string,builtin");
    store.Set("Table/1391482172", "index,english,korea\nx\n10027,Built-in end,기본 끝");
}

// Answers by the gid that ends the target, so the gid has to stay the last parameter of the
// address. A non-empty gate holds the answer back until the test opens the gate of that name. An
// unknown gid gets a 404.
LoopbackHttpServer::Response OnlineTable(const std::string& target, const std::string& gate = "") {
    LoopbackHttpServer::Response response;
    response.gate = gate;
    if (target.ends_with("gid=2013985227")) {
        response.body = StageTable("Online", 2);
    } else if (target.ends_with("gid=0")) {
        response.body = "Key,Type,Value\nx\nsource,string,online";
    } else if (target.ends_with("gid=1391482172")) {
        response.body = "index,english,korea\nx\n10027,Online end,온라인 끝";
    } else {
        response.status = 404;
    }
    return response;
}

// Takes what follows the last "gid=", so a target ending in &gid=0 gives "0". The text must
// contain "gid=".
std::string GidOf(const std::string& target) {
    return target.substr(target.rfind("gid=") + 4);
}

// Hands each request to the client that `route` picks for its address, and polls them all.
// The route is also where a test acts at the very moment a request is made, rather than when
// the server happens to see it.
class RoutingWebClient : public wr::WebClient {
public:
    using Route = std::function<wr::WebClient&(const std::string& url)>;
    // The clients are not owned and must outlive this object. Each client the route can return has
    // to be in the list, since Poll goes by the list alone.
    RoutingWebClient(std::vector<wr::WebClient*> clients, Route route)
        : clients_(std::move(clients)), route_(std::move(route)) {}
    std::shared_ptr<wr::WebRequest> Get(const std::string& url) override {
        // The route runs once for each request and before the client sees it, so it can count
        // requests or move the test's clock.
        return route_(url).Get(url);
    }
    void Poll() override {
        // Every client is polled, whichever one the route picked last, since a request made
        // earlier on another may still be running.
        for (wr::WebClient* client : clients_) {
            client->Poll();
        }
    }

private:
    std::vector<wr::WebClient*> clients_;
    Route route_;
};

class StartupLoading : public testing::Test {
protected:
    void SetUp() override {
        // Config and the loader settings are static, so each test starts from the defaults. With
        // two retries a table gets at most three attempts, with waits of 0.05 s and 0.10 s between
        // them.
        Config::ResetToDefaults();
        TableDataLoader::ResetSettings();
        TableDataLoader::GetSettings().firstRetryDelaySeconds = 0.05f;
        TableDataLoader::GetSettings().retries = 2;
        AddBuiltInTables(resources);
        options.allowLoopbackHttp = true;
        // Out of the tests' reach: a loaded machine may take seconds over a healthy answer, and
        // StepUntil bounds every wait. A test that needs a time-out sets its own.
        options.totalTimeoutMs = 120000;
    }
    void TearDown() override {
        // The settings outlive the fixture, and the clock set by HoldTheClock captures this, so it
        // must not stay behind after the test.
        Config::ResetToDefaults();
        TableDataLoader::ResetSettings();
    }

    // Call this before MakeEngine, since start-up begins while the engine is being built.
    void UseServer(const std::string& base) { TableDataLoader::GetSettings().serviceBase = base; }

    // From here on the loaders' deadlines are kept on clockNow, which only the test moves;
    // returns where it stands.
    std::chrono::steady_clock::time_point HoldTheClock() {
        clockNow = std::chrono::steady_clock::now();
        // The lambda reads the member at each call, so a test moves time by assigning clockNow. It
        // has to be installed before MakeEngine for the deadlines to count from the returned time.
        TableDataLoader::GetSettings().clock = [this] { return clockNow; };
        return clockNow;
    }

    // Downloads go through `client`, or else a client made here with `options`.
    std::unique_ptr<wr::HeadlessEngine> MakeEngine(bool online, wr::WebClient* client = nullptr) {
        // Config is the first resource start-up reads, so the mode must be in the store before the
        // engine exists.
        resources.Set("Config", ConfigXml(online));
        if (client == nullptr) {
            // The engine gets a bare pointer, so the fixture keeps the client. A second call
            // replaces it, and the engine made earlier must be gone by then; the loops ensure this
            // by holding the engine inside their bodies.
            web = std::make_unique<wr::CurlWebClient>(options);
            client = web.get();
        }
        wr::Engine::Services services;
        services.resources = &resources;
        services.web = client;
        return std::make_unique<wr::HeadlessEngine>(services);
    }

    // Runs frames, letting real time pass for the sockets, until `done` or the time is up.
    static bool StepUntil(wr::HeadlessEngine& h, const std::function<bool()>& done,
                          std::chrono::milliseconds limit = 10s) {
        // Measured on the real clock and not on clockNow, so a held clock cannot make this wait
        // forever. done is asked before the first frame, and no frame runs if it already holds.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            h.Step();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // An online start-up, stepped until the loading screen ends.
    std::unique_ptr<wr::HeadlessEngine> StartOnlineUntilLoaded() {
        auto h = MakeEngine(true);
        GameManager* game = GameManager::Instance();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // After a time-out the caller still gets the engine, with the failure recorded.
        EXPECT_TRUE(StepUntil(*h, [&] { return game->inGameMode == Mode::TABLE_LOADCOMPLETE; }));
        return h;
    }

    static long Attempts(const LoopbackHttpServer& server, const std::string& gid) {
        // Counts what reached the server, which can be fewer than the loader asked for when an
        // attempt ends early.
        const auto targets = server.Targets();
        return std::count_if(targets.begin(), targets.end(),
                             [&](const std::string& t) { return GidOf(t) == gid; });
    }

    static std::string StageName(int32_t stage) {
        // Takes the lines a lookup of a missing stage may log, so that they do not disturb the
        // counts of the calling test. Such a stage gives the empty string.
        wr::CapturingLogSink quiet;
        const StageData* data = StageDataManager::Instance()->GetStageData(stage);
        return data != nullptr ? data->stageName : "";
    }
    static std::string ConfigSource() {
        std::string value;
        ConfigDataManager::Instance()->GetString("source", value);
        return value;
    }

    // The engine's services point at these members, which works because the fixture outlives an
    // engine held in the test body.
    wr::MemoryResourceStore resources;
    wr::CurlWebClient::Options options;
    std::unique_ptr<wr::CurlWebClient> web;
    std::chrono::steady_clock::time_point clockNow;
};

TEST_F(StartupLoading, BuiltInTablesCompleteInsideTheCreationStep) {
    wr::FolderResourceStore shipped(std::string(WR_ASSETS_DIR) + "/Resources");
    wr::CapturingLogSink log;
    wr::Engine::Services services;
    services.resources = &shipped;
    // Reads the shipped files in place of the fixture's small tables. No frame is stepped below,
    // so loading has to finish while the engine is built.
    wr::HeadlessEngine h(services);

    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->inGameMode, Mode::TABLE_LOADCOMPLETE);
    EXPECT_FLOAT_EQ(game->TableLoadProgressValue(), 1.0f);
    EXPECT_TRUE(game->LoadComplete());
    EXPECT_FALSE(Config::IsOnlineTableMode());
    EXPECT_EQ(game->Owner().Name(), "GameManager");
    int loaders = 0;
    for (const auto& component : game->Owner().Components()) {
        // The comparison adds 1 for each component that is a loader. The three table managers
        // account for three of them on the one object.
        loaders += dynamic_cast<TableDataLoader*>(component.get()) != nullptr;
    }
    EXPECT_EQ(loaders, 3);
    EXPECT_GE(StageDataManager::Instance()->FinalStageIndex(), 30);
    EXPECT_TRUE(LocalizationDataManager::Instance()->LoadComplete);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

// Remembers which resources were read, in order.
class RecordingResources : public wr::MemoryResourceStore {
public:
    std::optional<std::string> LoadText(std::string_view path) const override {
        // Noted before the lookup, so a path that is not found is recorded too. reads is mutable
        // because LoadText is const.
        reads.emplace_back(path);
        return MemoryResourceStore::LoadText(path);
    }
    mutable std::vector<std::string> reads;
};

TEST_F(StartupLoading, LocalModeReadsTheResourcesInTheOrderTheManagersAsk) {
    RecordingResources recording;
    AddBuiltInTables(recording);
    recording.Set("Config", ConfigXml(false));
    wr::Engine::Services services;
    services.resources = &recording;
    wr::HeadlessEngine h(services);
    GameManager* game = GameManager::Instance();
    EXPECT_EQ(game->inGameMode, Mode::TABLE_LOADCOMPLETE);
    // Config comes first because it decides between built-in and online tables. Comparing the
    // whole list also rules out a second read of any path.
    EXPECT_EQ(recording.reads, (std::vector<std::string>{"Config", "Table/1391482172",
                                                         "Table/2013985227", "Table/0"}));
    EXPECT_EQ(StageName(1), "BuiltIn");
    EXPECT_EQ(ConfigSource(), "builtin");
    EXPECT_EQ(LocalizationDataManager::Instance()->GetLocalizationData(10027), "Built-in end");
}

TEST_F(StartupLoading, MissingBuiltInTableLogsAndStartUpKeepsWaiting) {
    resources.Remove("Table/0");
    wr::CapturingLogSink log;
    auto h = MakeEngine(false);
    GameManager* game = GameManager::Instance();
    // Two of the three tables are there, so progress stops at 2/3. The extra frames show that the
    // mode does not move on and the error line is not repeated.
    h->Step(5);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "0 - local docs data could not loaded"), 1);
    EXPECT_FLOAT_EQ(game->TableLoadProgressValue(), 2.0f / 3.0f);
    EXPECT_EQ(game->inGameMode, Mode::TABLE_LOAD);
}

TEST_F(StartupLoading, OnlineTablesInAnyArrivalOrderWithProgressInThirds) {
    const std::vector<std::vector<std::string>> orders = {
        {"2013985227", "0", "1391482172"},
        {"1391482172", "0", "2013985227"},
        {"0", "2013985227", "1391482172"},
    };
    for (const auto& order : orders) {
        // The gid doubles as the name of the gate, so each answer waits for its own Open. The
        // server is declared before the engine and is therefore destroyed after it.
        LoopbackHttpServer server(
            [](const std::string& target) { return OnlineTable(target, GidOf(target)); });
        UseServer(server.BaseUrl());
        wr::CapturingLogSink log;
        auto h = MakeEngine(true);
        GameManager* game = GameManager::Instance();
        EXPECT_EQ(game->inGameMode, Mode::TABLE_LOAD);
        std::vector<float> progress = {game->TableLoadProgressValue()};
        // All three requests must have arrived before a gate opens, so that the order of opening
        // alone decides the order in which the tables come in.
        ASSERT_TRUE(StepUntil(*h, [&] { return server.Targets().size() == 3; }));
        for (const std::string& gid : order) {
            server.Open(gid);
            // Waiting for a rise above the last value and then noting the new one catches a jump:
            // two tables counted at once would give 2/3 where 1/3 is expected.
            const float before = progress.back();
            ASSERT_TRUE(StepUntil(*h, [&] { return game->TableLoadProgressValue() > before; }))
                << "table " << gid;
            progress.push_back(game->TableLoadProgressValue());
        }
        EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
        // Progress is full once the last table is read, but the mode may need one more frame to
        // follow.
        h->Step();
        EXPECT_EQ(game->inGameMode, Mode::TABLE_LOADCOMPLETE);
        EXPECT_EQ(StageName(2), "Online");
        EXPECT_EQ(ConfigSource(), "online");
        EXPECT_EQ(LocalizationDataManager::Instance()->GetLocalizationData(10027), "Online end");
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;

        std::vector<std::string> targets = server.Targets();
        // The order in which the requests reach the server is not fixed, so they are sorted. As
        // text, 0 comes first and 2013985227 last.
        std::sort(targets.begin(), targets.end());
        const std::string prefix =
            "/spreadsheet/pub?key=" + TableDataLoader::GetSettings().docsKey +
            "&single=true&output=csv&gid=";
        EXPECT_EQ(targets, (std::vector<std::string>{prefix + "0", prefix + "1391482172",
                                                     prefix + "2013985227"}));
    }
}

TEST_F(StartupLoading, FailedDownloadsRetryWithGrowingDelaysThenFallBackToTheBuiltInCopy) {
    struct Case {
        const char* name;
        LoopbackHttpServer::Mode mode;
        int status;
    };
    // Four ways to fail that must look the same to the game: the same fallback, the same number of
    // attempts and the same log lines.
    const Case cases[] = {
        {"error status", LoopbackHttpServer::Mode::Answer, 503},
        {"stall", LoopbackHttpServer::Mode::Stall, 200},
        {"truncated body", LoopbackHttpServer::Mode::Truncate, 200},
        {"closed without answer", LoopbackHttpServer::Mode::Close, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The healthy tables' client never gives up within the test, however loaded the
        // machine; only the failing table's client ends a stall, by its time-out.
        options.totalTimeoutMs = 120000;
        wr::CurlWebClient patient(options);
        wr::CurlWebClient::Options impatientOptions = options;
        // Bounds the stall: three attempts of 1 s each plus waits of 0.05 s and 0.10 s come to
        // about 3.2 s, well inside StepUntil's 10 s.
        impatientOptions.totalTimeoutMs = 1000;
        wr::CurlWebClient impatient(impatientOptions);
        // Counted as the loader asks: a stalled request may time out before the server's
        // thread, slowed by the load, has even read it.
        int stageRequests = 0;
        RoutingWebClient client({&patient, &impatient},
                                [&](const std::string& url) -> wr::WebClient& {
                                    if (GidOf(url) != "2013985227") {
                                        return patient;
                                    }
                                    ++stageRequests;
                                    return impatient;
                                });
        LoopbackHttpServer server([&](const std::string& target) {
            LoopbackHttpServer::Response response = OnlineTable(target);
            if (GidOf(target) == "2013985227") {
                response.mode = c.mode;
                response.status = c.status;
            }
            return response;
        });
        UseServer(server.BaseUrl());
        wr::CapturingLogSink log;
        auto h = MakeEngine(true, &client);
        GameManager* game = GameManager::Instance();
        ASSERT_TRUE(StepUntil(*h, [&] { return game->inGameMode == Mode::TABLE_LOADCOMPLETE; }));

        EXPECT_EQ(StageName(1), "BuiltIn") << "the stage table fell back";
        // The built-in table has a single stage, so a second one could only have come from the
        // online copy.
        EXPECT_EQ(StageName(2), "");
        EXPECT_EQ(ConfigSource(), "online") << "the other tables still came online";
        EXPECT_EQ(stageRequests, 3) << "one attempt and two retries";
        // Three failed attempts give a single error line; the retries and the fallback are
        // warnings. The wait doubles from one retry to the next.
        EXPECT_EQ(log.Count(wr::LogLevel::Error), 1);
        EXPECT_EQ(log.Count(wr::LogLevel::Error, "Network Error"), 1);
        EXPECT_EQ(log.Count(wr::LogLevel::Warning, "retry 1 of 2 in 0.05 s"), 1);
        EXPECT_EQ(log.Count(wr::LogLevel::Warning, "retry 2 of 2 in 0.10 s"), 1);
        EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Table 2013985227 falls back"), 1);
    }
}

TEST_F(StartupLoading, RefusedConnectionsFallBackForEveryTable) {
    wrtest::RefusingPort closed;
    UseServer(closed.BaseUrl());
    TableDataLoader::GetSettings().retries = 1;
    wr::CapturingLogSink log;
    auto h = MakeEngine(true);
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(StepUntil(*h, [&] { return game->inGameMode == Mode::TABLE_LOADCOMPLETE; }));
    // One error and one fallback warning for each of the three tables, although each is tried
    // twice.
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "Network Error"), 3);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "falls back to the built-in copy"), 3);
    EXPECT_EQ(StageName(1), "BuiltIn");
    EXPECT_EQ(LocalizationDataManager::Instance()->GetLocalizationData(10027), "Built-in end");
}

TEST_F(StartupLoading, ARetryThatSucceedsUsesTheOnlineTable) {
    // Atomic because the handler runs on the server's side while the test runs its frames.
    std::atomic<int> stageAttempts{0};
    LoopbackHttpServer server([&](const std::string& target) {
        LoopbackHttpServer::Response response = OnlineTable(target);
        // The gid is compared first, so only stage requests are counted. The first one sees 0 and
        // gets status 500, the next sees 1 and gets the table.
        if (GidOf(target) == "2013985227" && stageAttempts++ == 0) {
            response.status = 500;
        }
        return response;
    });
    UseServer(server.BaseUrl());
    wr::CapturingLogSink log;
    auto h = MakeEngine(true);
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(StepUntil(*h, [&] { return game->inGameMode == Mode::TABLE_LOADCOMPLETE; }));
    EXPECT_EQ(StageName(2), "Online");
    // The error is logged at the first failure and stays even though the retry succeeds. What must
    // be absent is the fallback warning.
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "Network Error"), 1);
    EXPECT_FALSE(log.Contains("falls back"));
}

TEST_F(StartupLoading, InvalidServiceSettingsFailWithoutARequestAndFallBack) {
    LoopbackHttpServer server([](const std::string& target) { return OnlineTable(target); });
    // The service base must not bring a path and a query of its own. The server is up, so an empty
    // Targets() below shows that no request was sent at all.
    UseServer(server.BaseUrl() + "/other?x=1");
    wr::CapturingLogSink log;
    auto h = MakeEngine(true);
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(StepUntil(*h, [&] { return game->inGameMode == Mode::TABLE_LOADCOMPLETE; }));
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "service address setting is not valid"), 3);
    EXPECT_EQ(StageName(1), "BuiltIn");

    TableDataLoader::GetSettings().serviceBase = "https://sheets.example";
    // An & in the key would add a parameter of its own to the query, here another gid. BuildUrl
    // answers such a key with an empty address.
    TableDataLoader::GetSettings().docsKey = "short&gid=1";
    EXPECT_EQ(TableDataLoader::BuildUrl(Id::STAGE), "");
}

TEST_F(StartupLoading, AuthoringSaveWritesTheFileTheBuiltInPathReads) {
    wr::ScratchFolder folder;
    // Saved tables go to Resources/Table under dataFolder, and the test provides these folders
    // beforehand.
    std::filesystem::create_directories(folder.Path() / "Resources" / "Table");
    TableDataLoader::GetSettings().dataFolder = folder.Path();
    LoopbackHttpServer server([](const std::string& target) {
        LoopbackHttpServer::Response response = OnlineTable(target);
        if (GidOf(target) == "0") {
            // A web page in place of the table, with the UTF-8 byte order mark in front, so the
            // check has to recognise the page behind the mark.
            response.body = "\xEF\xBB\xBF<html>sign in</html>";
        }
        return response;
    });
    UseServer(server.BaseUrl());
    auto h = MakeEngine(false);  // built-in tables for the game; saving still downloads
    GameManager* game = GameManager::Instance();
    ASSERT_EQ(game->inGameMode, Mode::TABLE_LOADCOMPLETE);

    // Created after the game has loaded, so it holds only what the two saves log.
    wr::CapturingLogSink log;
    wr::SceneObject& tool = h->scene().CreateObject("tool");
    auto& stage = tool.AddComponent<TableDataLoader>();
    auto& config = tool.AddComponent<TableDataLoader>();
    bool called = false;
    // With the last argument true the answer is written to a file and the callback is not called,
    // which the flag checks. A null callback is accepted in this mode, as the next request shows.
    stage.RequestToLoadGoogleDocs(
        Id::STAGE, [&](const TableData&) { called = true; }, true);
    config.RequestToLoadGoogleDocs(Id::CONFIG, nullptr, true);
    ASSERT_TRUE(StepUntil(*h, [&] { return !stage.Busy() && !config.Busy(); }));

    const auto stagePath = folder.Path() / "Resources" / "Table" / "2013985227.csv";
    EXPECT_EQ(wr::ScratchFolder::ReadFile(stagePath), StageTable("Online", 2));
    EXPECT_EQ(log.Count(wr::LogLevel::Info, "Table Save:" + stagePath.string()), 1);
    EXPECT_EQ(stage.Result(), TableDataLoader::Outcome::Saved);
    EXPECT_FALSE(called);
    // A refused answer must leave no file behind, since the built-in path would otherwise read the
    // page as a table.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Resources" / "Table" / "0.csv"));
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "0 not written"), 1);
    EXPECT_EQ(config.Result(), TableDataLoader::Outcome::Failed);

    // The saved file is what the built-in path reads next time.
    wr::FolderResourceStore saved(folder.Path() / "Resources");
    // The resource path has no .csv ending; the folder store finds the saved file without it.
    EXPECT_EQ(saved.LoadText("Table/2013985227").value_or(""), StageTable("Online", 2));
}

// An answer of 200 that holds no table the game can use counts as a failed download: it is
// retried, then the built-in copy is read with a warning that names the table.
TEST_F(StartupLoading, AnAnswerWithoutAUsableTableIsAFailedDownload) {
    struct Case {
        const char* name;
        Id table;
        std::string body;
        const char* why;
    };
    const std::string stageHeaderOnly = StageTable("Online", 0);
    // Each why is the reason expected in the error line. In the fourth case the columns are
    // complete, but "first" cannot be read as a stageIndex, so the only row gives no record.
    const Case cases[] = {
        {"sign-in page", Id::STAGE, "<!DOCTYPE html>\n<html><body>Sign in</body></html>\n",
         "no column stageIndex"},
        {"empty body", Id::STAGE, "", "the answer is empty"},
        {"random bytes", Id::LOCALIZATION, std::string("\x9f\x03,\xff\n\x01\x02\n,,\x80"),
         "no column index"},
        {"stage table without a readable stage", Id::STAGE,
         stageHeaderOnly + "\nfirst,Online,1.5,2,3,20,10,5,5,8", "no readable stage record"},
        {"stage table of header lines only", Id::STAGE, stageHeaderOnly,
         "no readable stage record"},
        {"localization without its columns", Id::LOCALIZATION, "index,english\nx\n10027,Online",
         "no column korea"},
        {"config without its columns", Id::CONFIG, "Key,Value\nx\nsource,online", "no column Type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string gid = TableData::IdText(c.table);
        LoopbackHttpServer server([&](const std::string& target) {
            LoopbackHttpServer::Response response = OnlineTable(target);
            if (GidOf(target) == gid) {
                response.body = c.body;
            }
            return response;
        });
        UseServer(server.BaseUrl());
        wr::CapturingLogSink log;
        auto h = StartOnlineUntilLoaded();
        // The server answers with status 200 each time, so these repeats come from the check of
        // the content and not from the transfer.
        EXPECT_EQ(Attempts(server, gid), 3) << "one attempt and two retries";
        EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Table " + gid + " falls back"), 1);
        EXPECT_EQ(log.Count(wr::LogLevel::Error, std::string("not a usable table: ") + c.why), 1);
        // The built-in copy of that table, the online copies of the others.
        if (c.table == Id::STAGE) {
            // The last stage is 1 in the built-in table and would be 2 in the online one.
            EXPECT_EQ(StageName(1), "BuiltIn");
            EXPECT_EQ(StageDataManager::Instance()->FinalStageIndex(), 1);
        } else {
            EXPECT_EQ(StageName(2), "Online");
        }
        EXPECT_EQ(LocalizationDataManager::Instance()->GetLocalizationData(10027),
                  c.table == Id::LOCALIZATION ? "Built-in end" : "Online end");
        EXPECT_EQ(ConfigSource(), c.table == Id::CONFIG ? "builtin" : "online");
    }
}

// A server that would drip a table for an hour: only the deadline can end its download.
LoopbackHttpServer::Response DrippedStageTable(const std::string& target) {
    LoopbackHttpServer::Response response = OnlineTable(target);
    if (GidOf(target) == "2013985227") {
        response.mode = LoopbackHttpServer::Mode::Drip;  // 20 bytes a second
        // 72000 extra bytes at 20 a second take 3600 s, far longer than any wait in these tests.
        response.body += std::string(72000, '\n');
    }
    return response;
}

TEST_F(StartupLoading, AServerThatDripsItsAnswerEndsAtTheDeadline) {
    LoopbackHttpServer server(DrippedStageTable);
    UseServer(server.BaseUrl());
    // Neither the client's time-out nor its low-speed limit would end this in the test's time.
    options.totalTimeoutMs = 120000;
    // The drip of 20 bytes a second stays above this limit of 1, so the transfer does not count as
    // slow.
    options.lowSpeedBytesPerSecond = 1;
    options.lowSpeedSeconds = 120;
    TableDataLoader::GetSettings().deadlineSeconds = 1.0f;
    // Taken before the engine is made, so the 1 s deadline falls exactly at start + 1s.
    const auto start = HoldTheClock();
    wr::CapturingLogSink log;
    auto h = MakeEngine(true);
    GameManager* game = GameManager::Instance();
    // The healthy tables arrive, and the server takes the stage table's request, however long
    // a loaded machine takes, since the clock stands.
    ASSERT_TRUE(StepUntil(*h, [&] {
        return ConfigSource() == "online" &&
               LocalizationDataManager::Instance()->GetLocalizationData(10027) == "Online end" &&
               Attempts(server, "2013985227") == 1;
    }));

    // One millisecond short of the deadline: twenty frames pass and the stage table must still be
    // pending.
    clockNow = start + 999ms;
    h->Step(20);
    EXPECT_EQ(game->inGameMode, Mode::TABLE_LOAD) << "the stage table ended before its deadline";
    EXPECT_FALSE(log.Contains("deadline"));

    // Standing exactly at the deadline already counts as having reached it.
    clockNow = start + 1s;
    ASSERT_TRUE(StepUntil(*h, [&] { return game->inGameMode == Mode::TABLE_LOADCOMPLETE; }));
    EXPECT_EQ(StageName(1), "BuiltIn");
    EXPECT_EQ(ConfigSource(), "online");
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "no answer within the 1.00 s deadline"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Table 2013985227 falls back"), 1);
    EXPECT_FALSE(log.Contains("retry")) << "no time is left for another attempt";
    EXPECT_EQ(Attempts(server, "2013985227"), 1);
}

TEST_F(StartupLoading, RetriesStopAtTheDeadlineAndASlowTransferFailsAtTheLowSpeedLimit) {
    LoopbackHttpServer server(DrippedStageTable);
    UseServer(server.BaseUrl());
    options.totalTimeoutMs = 120000;
    // Here the 20 bytes a second are far below the limit, so an attempt fails after about a
    // second, long before the client's own time-out.
    options.lowSpeedBytesPerSecond = 1000;
    options.lowSpeedSeconds = 1;
    TableDataLoader::GetSettings().retries = 5;
    TableDataLoader::GetSettings().firstRetryDelaySeconds = 0.1f;
    TableDataLoader::GetSettings().deadlineSeconds = 3.0f;
    const auto start = HoldTheClock();
    // With the clock standing only the low-speed limit can end the first attempt. As the
    // second starts the clock moves to 0.15 s before the deadline: that attempt still runs,
    // and it too ends at the low-speed limit, but the 0.20 s wait for a third would end past
    // the deadline, so there is no third.
    int stageRequests = 0;
    wr::CurlWebClient client(options);
    RoutingWebClient watched({&client}, [&](const std::string& url) -> wr::WebClient& {
        // The gid is compared first, so only stage requests are counted. The clock stands until
        // the second of them, so the 0.10 s wait before it cannot be timed on clockNow.
        if (GidOf(url) == "2013985227" && ++stageRequests == 2) {
            clockNow = start + 2850ms;
        }
        return client;
    });
    wr::CapturingLogSink log;
    auto h = MakeEngine(true, &watched);
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(StepUntil(*h, [&] { return game->inGameMode == Mode::TABLE_LOADCOMPLETE; }));

    EXPECT_EQ(StageName(1), "BuiltIn");
    EXPECT_EQ(ConfigSource(), "online");
    // Counted as the loader asks, not as the server sees: the second attempt can end before
    // a starved server thread has read it.
    EXPECT_EQ(stageRequests, 2);
    EXPECT_EQ(log.Count(wr::LogLevel::Error, "Network Error"), 1);
    // The phrase is libcurl's own for a transfer that stays below the low-speed limit.
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Operation too slow"), 2)
        << "both attempts end at the low-speed limit, none at the deadline";
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "retry 1 of 5 in 0.10 s"), 1);
    EXPECT_FALSE(log.Contains("retry 2 of 5"));
    EXPECT_FALSE(log.Contains("deadline"));
    // Five retries would allow six attempts; the deadline leaves room for two.
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "download failed after 2 attempts"), 1);
    EXPECT_EQ(log.Count(wr::LogLevel::Warning, "Table 2013985227 falls back"), 1);
}

}  // namespace
