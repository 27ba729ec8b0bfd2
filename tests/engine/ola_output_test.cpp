// The OLA output against a real olad of the test's own: its own config folder, RPC port and no
// HTTP port, every plugin switched off so it reaches no device and no network. The universe
// is read back through OLA's client library.

#include "output/network_outputs.h"

#include <ola/Callback.h>
#include <ola/DmxBuffer.h>
#include <ola/client/OlaClient.h>
#include <ola/io/SelectServer.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace corvela {
namespace {

using namespace std::chrono_literals;

// The plugins of Debian's olad 0.10; each gets "enabled = false".
const char* const kOlaPlugins[] = {"artnet", "dummy", "e131", "espnet", "ftdidmx", "gpio", "karate", "kinet",
    "milinst", "opendmx", "openpixelcontrol", "osc", "pathport", "renard", "sandnet", "shownet", "spi", "stageprofi",
    "uartdmx", "usbdmx", "usbserial"};

// Binding to port 0 (sin_port is zeroed by the value-initialisation) on loopback makes the kernel
// choose an unused port; getsockname reads the choice back, and the probe is closed so that olad
// can bind the port later.
std::uint16_t freeTcpPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// A blocking connect to loopback succeeds only when something listens on the port; the probe is
// closed either way, so each call costs one short connection.
bool accepting(std::uint16_t port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// Tries each PATH folder in order, or /usr/bin then /bin when PATH is unset, and returns the first
// executable file named program; the empty result is what start() reports as not installed.
std::string whereIs(const std::string& program)
{
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    for (std::string folder; std::getline(path, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// The first folder on the way to `folder` that `user` may not pass through, or empty when none.
std::string folderBarring(const passwd& user, const std::filesystem::path& folder)
{
    std::filesystem::path walked;
    // Only the parents of folder are walked, not folder itself, rebuilding the path one component
    // at a time from the root; every component must grant user the search bit.
    for (const auto& part : std::filesystem::absolute(folder).parent_path()) {
        walked /= part;
        struct stat status {};
        if (::stat(walked.c_str(), &status) != 0)
            return walked.string() + " (missing)";
        // Picks the one permission class that applies: the owner bit when user owns the folder,
        // else the group bit when the folder's group is the user's primary group, else the bit for
        // others; supplementary groups are not looked at. Example: a folder of mode 0750 owned by
        // root:root is checked against S_IXOTH for the olad user and bars it.
        const mode_t needed = status.st_uid == user.pw_uid ? S_IXUSR : status.st_gid == user.pw_gid ? S_IXGRP : S_IXOTH;
        if (!(status.st_mode & needed))
            return walked.string();
    }
    return {};
}

// Where the private olad keeps its config: the temporary folder when olad can reach it (as the
// olad user when the test runs as root), otherwise /tmp, whose own mode lets everyone through.
std::filesystem::path oladFolder()
{
    // The process id in the name keeps tests running side by side from sharing a config folder.
    const std::string name = "corvela-olad-" + std::to_string(::getpid());
    const auto preferred = std::filesystem::temp_directory_path() / name;
    // The check matters only when running as root, since olad then runs as the olad user; without
    // such a user the preferred folder is kept, and start() reports the missing user.
    const passwd* user = ::geteuid() == 0 ? ::getpwnam("olad") : nullptr;
    if (!user || folderBarring(*user, preferred).empty())
        return preferred;
    return std::filesystem::path("/tmp") / name;
}

// olad in a folder of its own; as the olad user when the test runs as root (olad refuses root).
class PrivateOlad {
public:
    // Every listed plugin gets a config file that disables it before olad starts for the first
    // time, so no start ever sees a plugin switched on.
    PrivateOlad(std::filesystem::path folder, std::uint16_t port) : folder_(std::move(folder)), port_(port)
    {
        std::filesystem::create_directories(folder_);
        for (const char* plugin : kOlaPlugins)
            std::ofstream(folder_ / ("ola-" + std::string(plugin) + ".conf")) << "enabled = false\n";
    }
    // Stopping here as well means an assertion that ends a test early still does not leave olad
    // running.
    ~PrivateOlad() { stop(); }

    // Empty once olad answers on its port; otherwise why it could not start.
    std::string start()
    {
        // Each failure returns a reason instead of starting, so the tests can skip rather than
        // fail on machines without olad.
        const std::string program = whereIs("olad");
        if (program.empty())
            return "olad is not installed (scripts/install-deps installs Debian's ola package)";
        const passwd* user = nullptr;
        if (::geteuid() == 0) {
            user = ::getpwnam("olad");
            if (!user)
                return "running as root and there is no olad user to run olad as";
            // olad that cannot read its folder falls back to its defaults, every plugin on: never.
            if (const auto barred = folderBarring(*user, folder_); !barred.empty())
                return "the olad user cannot enter " + barred + " on the way to its config folder " + folder_.string();
            // The iterator yields only what lies below folder_, so the folder itself is handed
            // over separately; the olad user then owns its config files and can write its own
            // state next to them.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
                ::chown(entry.path().c_str(), user->pw_uid, user->pw_gid);
            ::chown(folder_.c_str(), user->pw_uid, user->pw_gid);
        }
        // Everything the child needs is turned into strings before the fork, so the child only
        // opens, switches user and executes.
        const std::string log = (folder_ / "olad.log").string();
        const std::string folder = folder_.string();
        const std::string port = std::to_string(port_);
        const uid_t uid = user ? user->pw_uid : 0;
        const gid_t gid = user ? user->pw_gid : 0;
        process_ = ::fork();
        // In the child, stdout and stderr go to the log file; supplementary groups, then the group
        // and finally the user are dropped, the user last because setgid needs the privileges that
        // setuid gives up. Exit code 126 means switching the user failed and 127 means the exec
        // failed.
        if (process_ == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            if (user && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                ::_exit(126);
            ::execl(program.c_str(), "olad", "--config-dir", folder.c_str(), "--rpc-port", port.c_str(), "--no-http",
                "--no-register-with-dns-sd", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Polls 200 times, 50 ms apart, so for about 10 s. An olad that has already exited is
        // reaped and its log becomes the reason; one that accepts connections on the port counts
        // as started.
        for (int attempt = 0; attempt < 200; ++attempt) {
            int status = 0;
            if (::waitpid(process_, &status, WNOHANG) == process_) {
                process_ = -1;
                std::ifstream in(log);
                return "olad ended at once: " + std::string(std::istreambuf_iterator<char>(in), {});
            }
            if (accepting(port_))
                return {};
            std::this_thread::sleep_for(50ms);
        }
        // Timing out still stops and reaps olad, so the next start() does not meet an old process
        // on the port.
        stop();
        return "olad did not open port " + port + " within 10 s";
    }

    // A hung olad: its socket stays open but nothing answers.
    void pause(bool paused) const { ::kill(process_, paused ? SIGSTOP : SIGCONT); }

    void stop()
    {
        // With no olad running the method returns at once, so TearDown and the destructor can both
        // call it. A paused olad is continued first so that it can act on SIGTERM, and waitpid
        // blocks until it has gone.
        if (process_ <= 0)
            return;
        ::kill(process_, SIGCONT);
        ::kill(process_, SIGTERM);
        int status = 0;
        ::waitpid(process_, &status, 0);
        process_ = -1;
    }

private:
    std::filesystem::path folder_;
    std::uint16_t port_;
    // -1 whenever no child is running; start() and stop() reset it after reaping.
    pid_t process_ = -1;
};

// A second OLA client, as a lighting program reading the universe would be.
class OlaReader {
public:
    // A plain TCP connection to the private olad. When it fails, client_ stays null; connected()
    // reports that, and the other public methods need a connected reader.
    explicit OlaReader(std::uint16_t port)
    {
        socket_.reset(ola::network::TCPSocket::Connect(
            ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), port)));
        if (!socket_)
            return;
        // Answers are read only while this reader's own select server runs, which happens only
        // inside waitForAnswer.
        selectServer_.AddReadDescriptor(socket_.get());
        client_ = std::make_unique<ola::client::OlaClient>(socket_.get());
        client_->Setup();
    }
    // client_ is stopped and the descriptor removed before the members go; client_ is declared
    // after socket_, so it is destroyed first.
    ~OlaReader()
    {
        if (client_)
            client_->Stop();
        if (socket_)
            selectServer_.RemoveReadDescriptor(socket_.get());
    }

    bool connected() const { return client_ != nullptr; }

    // olad keeps a universe only while something uses it: a registered reader does.
    bool registerUniverse(unsigned universe)
    {
        // done_ is cleared before every request so that an earlier answer cannot end this wait.
        done_ = false;
        client_->RegisterUniverse(universe, ola::client::REGISTER, ola::NewSingleCallback(this, &OlaReader::answered));
        // Registration counts only when an answer arrived in time and its error text is empty.
        return waitForAnswer() && error_.empty();
    }

    std::optional<std::vector<std::uint8_t>> fetch(unsigned universe)
    {
        done_ = false;
        client_->FetchDMX(universe, ola::NewSingleCallback(this, &OlaReader::fetched));
        // A timeout and an error from olad both give nullopt, which sameSlots never counts as
        // equal.
        if (!waitForAnswer() || !error_.empty())
            return std::nullopt;
        return values_;
    }

    std::vector<std::string> activePlugins()
    {
        done_ = false;
        client_->FetchPluginList(ola::NewSingleCallback(this, &OlaReader::listed));
        // The error text is not looked at here; after a timeout active_ still holds the previous
        // listing, empty at first.
        waitForAnswer();
        return active_;
    }

private:
    bool waitForAnswer()
    {
        // Runs the select server in slices of 50 ms, at most 100 of them, so for about 5 s;
        // RunOnce calls the callbacks, which set done_.
        for (int round = 0; round < 100 && !done_; ++round)
            selectServer_.RunOnce(ola::TimeInterval(0, 50'000));
        return done_;
    }
    void answered(const ola::client::Result& result)
    {
        error_ = result.Error();
        done_ = true;
    }
    void fetched(const ola::client::Result& result, const ola::client::DMXMetadata&, const ola::DmxBuffer& buffer)
    {
        error_ = result.Error();
        // The copy takes the buffer's own size, and sameSlots requires that size to equal the
        // frame's.
        values_.assign(buffer.GetRaw(), buffer.GetRaw() + buffer.Size());
        done_ = true;
    }
    void listed(const ola::client::Result& result, const std::vector<ola::client::OlaPlugin>& plugins)
    {
        error_ = result.Error();
        active_.clear();
        // Only active plugins are kept; with every plugin disabled in the config, the list is
        // expected to be empty.
        for (const auto& plugin : plugins) {
            if (plugin.IsActive())
                active_.push_back(plugin.Name());
        }
        done_ = true;
    }

    ola::io::SelectServer selectServer_;
    std::unique_ptr<ola::network::TCPSocket> socket_;
    std::unique_ptr<ola::client::OlaClient> client_;
    bool done_ = false;
    std::string error_;
    std::vector<std::uint8_t> values_;
    std::vector<std::string> active_;
};

class OlaOutputTest : public ::testing::Test {
protected:
    // Declaration order matters: folder and port are set before olad and network use them, and
    // network's OLA transport is given the private olad's port.
    std::filesystem::path folder = oladFolder();
    std::uint16_t port = freeTcpPort();
    PrivateOlad olad{folder, port};
    ManualClock clock;
    Desk desk;
    std::mutex mutex;
    std::vector<std::string> reported;
    NetworkOutputs network{clock, networkTransports({1, 1, port, 0})};

    void SetUp() override
    {
        // Problems are reported from the network output's side, hence the mutex. An empty problem
        // text marks a recovery, and lastReportIsRecovery relies on that.
        network.setProblemListener([this](NetworkProtocol, const std::string& problem) {
            std::lock_guard lock(mutex);
            reported.push_back(problem);
        });
    }
    void TearDown() override
    {
        // The output shuts down before olad stops, so nothing is sending while it goes; the folder
        // with its config and log is then removed.
        network.shutdown();
        olad.stop();
        std::filesystem::remove_all(folder);
    }

    DmxFrame levels(int seed)
    {
        // Channel c gets c*3 + seed, wrapped to a byte: with seed 1, channel 1 gets 4 and channel
        // 85 gets 256, which wraps to 0. Each seed changes every channel's level, so a frame left
        // over from before cannot pass for the new one.
        for (int channel = 1; channel <= kChannelCount; ++channel)
            desk.level[channel] = static_cast<std::uint8_t>(channel * 3 + seed);
        desk.computeOutputLevels();
        return frameFromLevels(desk.output);
    }

    // Output ticks a keep-alive apart (so each one sends) until the condition holds, at most 10 s.
    template <typename Condition>
    bool tickUntil(Condition condition)
    {
        // Each round moves the manual clock on by 1 s, hands the desk to the output and waits
        // until it is idle before checking. With 100 rounds and 100 ms of sleep each, the wait
        // ends after about 10 s of real time.
        for (int tick = 0; tick < 100; ++tick) {
            clock.advance(1s);
            network.levelsComputed(desk);
            network.waitIdle();
            if (condition())
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    bool reportedOne(const std::string& start)
    {
        std::lock_guard lock(mutex);
        // Matched by prefix, because the problem texts go on with details after their fixed start.
        return std::any_of(reported.begin(), reported.end(), [&](const auto& problem) { return problem.starts_with(start); });
    }

    bool lastReportIsRecovery()
    {
        std::lock_guard lock(mutex);
        // The last report is the one that counts: an empty one means nothing went wrong since the
        // recovery.
        return !reported.empty() && reported.back().empty();
    }

    static bool sameSlots(const std::optional<std::vector<std::uint8_t>>& read, const DmxFrame& frame)
    {
        // A missing answer never matches; otherwise the lengths must agree and every slot must be
        // equal.
        return read && read->size() == frame.size() && std::equal(frame.begin(), frame.end(), read->begin());
    }
};

TEST_F(OlaOutputTest, UniverseReadsBackAndTheDeskReconnectsWhenOladStartsLaterOrRestarts)
{
    // The OLA output is switched on before any olad exists, so the first report must be that olad
    // cannot be reached.
    auto settings = defaultNetworkSettings();
    settings.ola.enabled = true;
    settings.ola.universe = 7;
    network.apply(settings);

    // The desk first, olad later.
    auto frame = levels(1);
    ASSERT_TRUE(tickUntil([&] { return reportedOne("olad is not reachable on port " + std::to_string(port)); }));
    if (const auto problem = olad.start(); !problem.empty())
        GTEST_SKIP() << "olad cannot start here: " << problem;
    OlaReader reader(port);
    ASSERT_TRUE(reader.connected());
    // An empty list shows that the disabled-plugin configs took effect.
    ASSERT_EQ(reader.activePlugins(), std::vector<std::string>{}) << "the private olad must reach no device";

    // olad refuses a universe nothing uses; the desk says so once and goes on trying.
    ASSERT_TRUE(tickUntil([&] { return reportedOne("olad: "); }));
    // Once universe 7 is registered, olad keeps it, and the desk's sends to it are taken.
    ASSERT_TRUE(reader.registerUniverse(7));
    EXPECT_TRUE(tickUntil([&] { return sameSlots(reader.fetch(7), frame); })) << "the desk's levels never reached olad";
    EXPECT_TRUE(tickUntil([&] { return lastReportIsRecovery(); }));
    EXPECT_EQ(frame[510], 0);
    EXPECT_EQ(frame[511], 0);

    // olad restarts under the running desk.
    olad.stop();
    // Stopping olad closes the desk's connection, and that must be reported before the restart.
    ASSERT_TRUE(tickUntil([&] { return reportedOne("olad closed the connection"); }));
    // The restart reuses the same folder and port, with the config files already in place.
    ASSERT_EQ(olad.start(), "");
    // A new reader is needed because the first reader's connection ended with the old olad, and
    // the new olad has universe 7 only once it is registered again.
    OlaReader secondReader(port);
    ASSERT_TRUE(secondReader.connected());
    ASSERT_TRUE(secondReader.registerUniverse(7));
    // Seed 2 changes every level, so only a frame sent after the reconnect can match.
    frame = levels(2);
    EXPECT_TRUE(tickUntil([&] { return sameSlots(secondReader.fetch(7), frame); }))
        << "the desk did not reconnect to the restarted olad";
}

TEST_F(OlaOutputTest, AHungOladIsReportedWithoutHoldingUpTheDeskAndTheOutputGoesOnWhenItWakes)
{
    // Here olad and the universe are ready first, so the output connects at once.
    if (const auto problem = olad.start(); !problem.empty())
        GTEST_SKIP() << "olad cannot start here: " << problem;
    OlaReader reader(port);
    ASSERT_TRUE(reader.connected());
    ASSERT_TRUE(reader.registerUniverse(3));
    auto settings = defaultNetworkSettings();
    settings.ola.enabled = true;
    settings.ola.universe = 3;
    network.apply(settings);
    auto frame = levels(5);
    ASSERT_TRUE(tickUntil([&] { return sameSlots(reader.fetch(3), frame); }));

    // A stopped olad keeps its socket open but reads nothing, so the output's sends get no answer.
    olad.pause(true);
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longestTick{};
    bool hungReported = false;
    // At most 200 ticks, 30 ms of real time apart, until the hang is reported; each tick's own
    // duration is measured to show that levelsComputed returns without waiting for olad.
    for (int tick = 0; tick < 200 && !hungReported; ++tick) {
        clock.advance(1s);
        const auto before = std::chrono::steady_clock::now();
        network.levelsComputed(desk);
        longestTick = std::max(longestTick, std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(30ms);
        hungReported = reportedOne("olad does not answer");
    }
    EXPECT_TRUE(hungReported) << "a hung olad was never reported";
    // Detecting the hang must take less than 10 s of real time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_LT(longestTick, 5ms) << "the desk's tick waited for olad";

    // Once continued, olad works through what queued up; the new levels from seed 6 show that
    // fresh frames get through.
    olad.pause(false);
    frame = levels(6);
    EXPECT_TRUE(tickUntil([&] { return sameSlots(reader.fetch(3), frame); })) << "the output did not go on";
    EXPECT_TRUE(tickUntil([&] { return lastReportIsRecovery(); }));
}

} // namespace
} // namespace corvela
