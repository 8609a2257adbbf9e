/*
 * Checks how remote configuration is fetched, delivered and read, and how cloud initialisation
 * ends. Most tests play the server themselves: a request stays pending until a RemoteConfigScript
 * call settles it, and the fixture's subscription collects the origin and status of each answer.
 * The two simulation tests switch to Services::Simulate instead, where a fetch is answered by
 * letting frames pass and draws on a bundled file and a cache file on disk. The getters of
 * RuntimeConfig are tested without an engine. Values are read through AppConfig, which must
 * already hold the new configuration when FetchCompleted fires.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "services/CloudServices.h"
#include "services/RemoteConfigScript.h"
#include "services/RemoteConfigService.h"
#include "services/Services.h"
#include "tests/support/EngineFixture.h"

namespace {
class RemoteConfigTest : public EngineTest {
protected:
    // Besides running before each test, this is called by hand whenever a test restarts the
    // engine, because the subscription has to be made again on the new one. It doesn't empty the
    // two vectors, so a caller that expects only its own answers clears them first.
    void SetUp() override {
        StartEngine();
        RemoteConfigService::FetchCompleted.Add([this](ConfigResponse r) {
            origins.push_back(r.requestOrigin);
            statuses.push_back(r.status);
        });
    }

    std::vector<ConfigOrigin> origins;
    std::vector<ConfigRequestStatus> statuses;
};
}  // namespace

TEST_F(RemoteConfigTest, CloudInitialisationCompletesOrFailsWithAMessage) {
    auto ok = CloudServices::InitializeAsync();
    auto failing = CloudServices::InitializeAsync();
    EXPECT_FALSE(ok->IsCompleted());
    // Each script call settles one pending request, the oldest first, and returns whether there
    // was one. Here the success goes to `ok`, the failure to `failing`, and the third call finds
    // nothing left and returns false.
    EXPECT_TRUE(RemoteConfigScript::CompleteInitialization());
    EXPECT_TRUE(RemoteConfigScript::FailInitialization("project not linked"));
    EXPECT_FALSE(RemoteConfigScript::CompleteInitialization());

    EXPECT_TRUE(ok->IsCompleted());
    EXPECT_FALSE(ok->IsFaulted());
    // A task that completed without a fault passes through ThrowIfFaulted silently, so callers may
    // call it on each finished task and handle only the exception.
    EXPECT_NO_THROW(ok->ThrowIfFaulted());
    EXPECT_TRUE(failing->IsCompleted());
    EXPECT_TRUE(failing->IsFaulted());
    EXPECT_EQ(failing->Error(), "project not linked");
    EXPECT_THROW(failing->ThrowIfFaulted(), CloudServicesError);
}

TEST_F(RemoteConfigTest, AFetchDeliversItsValuesThenReportsItsOrigin) {
    // The value is read inside the handler, not after the fetch, so the test fails if the event
    // fires before AppConfig has the new values.
    bool sawValue = false;
    RemoteConfigService::FetchCompleted.Add(
        [&](ConfigResponse) { sawValue = RemoteConfigService::AppConfig().GetBool("IsAdShow"); });
    RemoteConfigService::FetchConfigs();
    // Nothing is reported from within FetchConfigs itself; the answer comes only with
    // CompleteFetch.
    EXPECT_TRUE(origins.empty());
    EXPECT_TRUE(RemoteConfigScript::CompleteFetch(ConfigOrigin::Other, {{"IsAdShow", true}}));
    // The single request is already settled, so this second answer is refused and must not raise
    // the event again: `origins` keeps its one entry, Other.
    EXPECT_FALSE(RemoteConfigScript::CompleteFetch(ConfigOrigin::Remote));
    EXPECT_EQ(origins, std::vector<ConfigOrigin>{ConfigOrigin::Other});
    EXPECT_TRUE(sawValue);
}

TEST_F(RemoteConfigTest, AFailedFetchRequestReportsTheCacheOrElseTheDefaults) {
    // Records what a handler would read at each failure. The default of -1 makes an absent key
    // distinguishable from a delivered value.
    std::vector<int> breakTimes;
    RemoteConfigService::FetchCompleted.Add(
        [&](ConfigResponse) { breakTimes.push_back(RemoteConfigService::AppConfig().GetInt("AdsBrakeTime", -1)); });
    RemoteConfigService::FetchConfigs();
    RemoteConfigService::FetchConfigs();
    // The optional JSON stands for the cached configuration. With it the first failure reports
    // Cached and 30; without it the second reports Default and the caller's -1. The third call has
    // no request to fail, so it returns false and adds neither an event nor a log line.
    EXPECT_TRUE(RemoteConfigScript::FailFetch("HTTP 503", nlohmann::json{{"AdsBrakeTime", 30}}));
    EXPECT_TRUE(RemoteConfigScript::FailFetch("timed out"));
    EXPECT_FALSE(RemoteConfigScript::FailFetch("nothing pending"));

    EXPECT_EQ(origins, (std::vector<ConfigOrigin>{ConfigOrigin::Cached, ConfigOrigin::Default}));
    EXPECT_EQ(statuses, (std::vector<ConfigRequestStatus>{ConfigRequestStatus::Failed, ConfigRequestStatus::Failed}));
    EXPECT_EQ(breakTimes, (std::vector<int>{30, -1}));
    // An assertion that stops the test, since the next lines index into the list. Two lines are
    // expected, one for each failed request.
    ASSERT_EQ(Debug::Lines().size(), 2u);
    EXPECT_EQ(Debug::Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(Debug::Lines()[0].text, "Remote configuration: the fetch request failed: HTTP 503");
}

TEST_F(RemoteConfigTest, AFailingSubscriptionThrowsAndAddsNothingUntilToldToWork) {
    GameObject& owner = engine->CreateObject("owner");
    // The fixture has already subscribed, so the count is compared with its value here and not
    // with zero.
    const size_t before = RemoteConfigService::FetchCompleted.Count();
    RemoteConfigScript::FailSubscriptions("remote config not initialised");
    // Caught by hand because the message is checked as well as the type; ADD_FAILURE covers the
    // case where Add returns normally.
    try {
        RemoteConfigService::FetchCompleted.Add([](ConfigResponse) {});
        ADD_FAILURE() << "the subscription did not fail";
    } catch (const CloudServicesError& e) {
        EXPECT_STREQ(e.what(), "remote config not initialised");
    }
    // The overload that ties a handler to an object must fail in the same way, and neither attempt
    // may leave a handler behind.
    EXPECT_THROW(RemoteConfigService::FetchCompleted.Add(owner, [](ConfigResponse) {}), CloudServicesError);
    EXPECT_EQ(RemoteConfigService::FetchCompleted.Count(), before);

    // The failure stays in force for each later Add until nullopt switches it off.
    RemoteConfigScript::FailSubscriptions(std::nullopt);
    RemoteConfigService::FetchCompleted.Add(owner, [](ConfigResponse) {});
    EXPECT_EQ(RemoteConfigService::FetchCompleted.Count(), before + 1);
}

TEST(RuntimeConfigGetters, AMissingKeyOrAValueOfAnotherTypeGivesTheCallersDefault) {
    // 5000000000 lies above the largest 32-bit int, 2147483647, but fits in a long long. That is
    // why "huge" falls back to the default in GetInt and is returned whole by GetLong.
    RuntimeConfig c({{"flag", true},
                     {"count", 45},
                     {"huge", 5000000000LL},
                     {"ratio", 0.5},
                     {"name", "forty"},
                     {"zero", 0}},
                    ConfigOrigin::Remote);
    EXPECT_TRUE(c.GetBool("flag", false));
    EXPECT_TRUE(c.GetBool("count", true));   // a number is no boolean
    EXPECT_FALSE(c.GetBool("zero", false));
    EXPECT_TRUE(c.GetBool("name", true));
    EXPECT_TRUE(c.GetBool("missing", true));

    // The default 7 differs from what a conversion would give: 0.5 would truncate to 0 and true
    // would become 1, so a getter that converted instead of refusing would be noticed.
    EXPECT_EQ(c.GetInt("count", 7), 45);
    EXPECT_EQ(c.GetInt("ratio", 7), 7);      // not a whole number
    EXPECT_EQ(c.GetInt("flag", 7), 7);
    EXPECT_EQ(c.GetInt("name", 7), 7);
    EXPECT_EQ(c.GetInt("huge", 7), 7);       // outside int
    EXPECT_EQ(c.GetLong("huge", 7), 5000000000LL);

    // 0.5 and 45 have exact float values, so plain equality works. Unlike GetInt with a fraction,
    // GetFloat does accept a whole number.
    EXPECT_EQ(c.GetFloat("ratio", 9), 0.5f);
    EXPECT_EQ(c.GetFloat("count", 9), 45.0f);
    EXPECT_EQ(c.GetFloat("name", 9), 9.0f);

    EXPECT_EQ(c.GetString("name", "d"), "forty");
    EXPECT_EQ(c.GetString("count", "d"), "d");
    EXPECT_EQ(c.GetString("missing", "d"), "d");
    // Presence is independent of the value: a key holding 0 still counts as present.
    EXPECT_TRUE(c.HasKey("zero"));
    EXPECT_FALSE(c.HasKey("missing"));
}

TEST_F(RemoteConfigTest, TheSimulatedServiceServesTheBundledFileThenTheCacheThenTheDefaults) {
    // The last two members have initialisers so that rows whose request succeeds can leave them
    // out.
    struct Case {
        const char* name;
        const char* server;  // nullptr: no bundled file
        const char* cache;   // nullptr: no cache file
        bool online;
        ConfigOrigin origin;
        int breakTime;       // "AdsBrakeTime", -1 when absent
        bool errorLine;
        const char* fetchError = nullptr;  // the request fails with it
        ConfigRequestStatus status = ConfigRequestStatus::Success;
    };
    // Two kinds of bad bundled file appear: one lacks its closing brace, and "[1, 2]" is valid
    // JSON but not an object. Both log an error and fall back, yet keep the status Success; only a
    // request that fails itself reports Failed. Being offline without a cache is an ordinary
    // outcome and logs no error.
    const Case cases[] = {
        {"online", R"({"AdsBrakeTime": 40, "unknown": [1]})", nullptr, true, ConfigOrigin::Remote, 40, false},
        {"online replaces the cache", R"({"AdsBrakeTime": 40})", R"({"AdsBrakeTime": 30})", true, ConfigOrigin::Remote,
         40, false},
        {"offline with cache", R"({"AdsBrakeTime": 40})", R"({"AdsBrakeTime": 30})", false, ConfigOrigin::Cached, 30,
         false},
        {"offline without cache", R"({"AdsBrakeTime": 40})", nullptr, false, ConfigOrigin::Default, -1, false},
        {"malformed bundled file, cache", R"({"AdsBrakeTime": 4)", R"({"AdsBrakeTime": 30})", true,
         ConfigOrigin::Cached, 30, true},
        {"malformed bundled file, no cache", "[1, 2]", nullptr, true, ConfigOrigin::Default, -1, true},
        {"missing bundled file", nullptr, nullptr, true, ConfigOrigin::Default, -1, true},
        {"malformed cache offline", R"({"AdsBrakeTime": 40})", "\x01garbage", false, ConfigOrigin::Default, -1, true},
        {"request fails, cache", R"({"AdsBrakeTime": 40})", R"({"AdsBrakeTime": 30})", true, ConfigOrigin::Cached, 30,
         true, "HTTP 503", ConfigRequestStatus::Failed},
        {"request fails, no cache", R"({"AdsBrakeTime": 40})", nullptr, true, ConfigOrigin::Default, -1, true,
         "HTTP 503", ConfigRequestStatus::Failed},
    };
    for (const Case& c : cases) {
        // The old engine goes first, then both directories are put into the state of the row.
        // Removing dataDir matters because a successful online row leaves a cache that the next
        // row would otherwise read.
        engine.reset();
        std::filesystem::remove_all(dataDir);
        std::filesystem::remove(assetsDir / "remote-config.json");
        if (c.server) WriteAsset("remote-config.json", c.server);
        std::filesystem::create_directories(dataDir);
        if (c.cache) std::ofstream(dataDir / "remote-config-cache.json") << c.cache;
        origins.clear();
        statuses.clear();
        SetUp();
        SimulationSettings oneSecond;
        oneSecond.fetchSeconds = 1;
        oneSecond.fetchError = c.fetchError ? c.fetchError : "";
        Services::Simulate(oneSecond);
        // Drops whatever starting up has logged, so the error check below sees only lines from the
        // fetch.
        Debug::ClearCapture();
        if (!c.online) Application::internetReachability = NetworkReachability::NotReachable;

        RemoteConfigService::FetchConfigs();
        // A frame is 1/64 s here: 63 frames reach 0.984 s, just short of the answer, and the two
        // below reach 1.016 s, just past it.
        Frame(63);  // the answer takes 1 s of real time
        EXPECT_TRUE(origins.empty()) << c.name;
        Time::timeScale = 0;  // a paused game still gets its answer
        Frame(2);
        EXPECT_EQ(origins, std::vector<ConfigOrigin>{c.origin}) << c.name;
        EXPECT_EQ(statuses, std::vector<ConfigRequestStatus>{c.status}) << c.name;
        EXPECT_EQ(RemoteConfigService::AppConfig().GetInt("AdsBrakeTime", -1), c.breakTime) << c.name;
        bool errorLine = false;
        for (const LogLine& l : Debug::Lines()) errorLine |= l.level == LogLevel::Error;
        EXPECT_EQ(errorLine, c.errorLine) << c.name;
    }
    // the last online answer was cached: a later offline start is served from it
    engine.reset();
    // From here the data directory is left alone until the end, since the cache written by the
    // online fetch is what the second start has to find.
    std::filesystem::remove_all(dataDir);
    WriteAsset("remote-config.json", R"({"AdsBrakeTime": 55})");
    SetUp();
    Services::Simulate({});
    RemoteConfigService::FetchConfigs();
    Frame(64);
    engine.reset();
    // With the bundled file gone and the network unreachable, the value 55 can come only from the
    // cache.
    std::filesystem::remove(assetsDir / "remote-config.json");
    SetUp();
    Services::Simulate({});
    Application::internetReachability = NetworkReachability::NotReachable;
    RemoteConfigService::FetchConfigs();
    Frame(64);
    EXPECT_EQ(RemoteConfigService::AppConfig().Origin(), ConfigOrigin::Cached);
    EXPECT_EQ(RemoteConfigService::AppConfig().GetInt("AdsBrakeTime"), 55);
}

TEST_F(RemoteConfigTest, TheServiceSettingsMakeTheSimulatedFetchAndSubscriptionFail) {
    WriteAsset("services.json", R"({"cloud": {"fetchError": "HTTP 503", "subscribeError": "not linked"}})");
    SimulationSettings settings = SimulationSettings::Load(assetsDir / "services.json");
    EXPECT_EQ(settings.fetchError, "HTTP 503");
    // The fixture subscribed in SetUp, before these settings applied, so only the Add below meets
    // the error.
    Services::Simulate(settings);
    EXPECT_THROW(RemoteConfigService::FetchCompleted.Add([](ConfigResponse) {}), CloudServicesError);

    // Simulating again with default settings must also lift the subscription failure, not just
    // replace the timings.
    Services::Simulate({});
    EXPECT_NO_THROW(RemoteConfigService::FetchCompleted.Add([](ConfigResponse) {}));
}
