// Start-up to the first window the operator can use (the station setup window), as a whole process on
// a real X server, against a bare Qt Widgets program that links the same Qt modules and shows one
// window, paired: each pair starts both programs (in turn, which goes first alternating) and times each
// from the spawn to its exit, which comes once that window's first frame is on the X server
// (bench/FirstFrame.h). The logo's designed display time is not in it: the probe closes the logo once
// it is drawn. The X server is an Xvfb of the run's own (tools/deps.sh bench installs it), with a
// screen of the size most operators have.
#include "bench/Paired.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string g_folder;  // the scratch home and program folder the programs start in
std::string g_display; // ":N" of the run's X server; empty when there is none
std::string g_noServer;

// Starts a program with its output thrown away (it inherits the open descriptors).
pid_t Spawn(const std::string& program, std::vector<std::string> args, const std::vector<std::string>& env,
            const std::string& folder) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The run's X server: started before the first pair, ended with the run.
class XServer {
public:
    XServer() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) {
            g_noServer = "no Xvfb to start the programs on (bash tools/deps.sh bench installs it)";
            return;
        }
        int ready[2];
        if (pipe(ready) != 0) std::abort();
        pid_ = Spawn(xvfb.toStdString(),
                     {"-displayfd", std::to_string(ready[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                      "-ac"},
                     {"PATH=/usr/bin:/bin"}, "");
        close(ready[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty()) g_noServer = "Xvfb did not start";
        else g_display = ":" + number;
    }
    ~XServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

// Runs the program to its exit; the processor time it took (user and system, all its threads), in
// seconds.
double Start(const std::string& program) {
    const pid_t pid = Spawn(program, {},
                            {"DISPLAY=" + g_display, "QT_QPA_PLATFORM=xcb", "HOME=" + g_folder,
                             "XDG_RUNTIME_DIR=" + g_folder, "PATH=/usr/bin:/bin"},
                            g_folder);
    int status = 0;
    rusage used{};
    if (pid < 0 || wait4(pid, &status, 0, &used) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

// The Qt libraries a program loads as it starts.
QSet<QString> QtLibrariesOf(const QString& program) {
    QProcess ldd;
    ldd.start("ldd", {program});
    ldd.waitForFinished();
    QSet<QString> names;
    for (const QByteArray& line : ldd.readAllStandardOutput().split('\n')) {
        const QByteArray name = line.trimmed().split(' ').value(0);
        if (name.startsWith("libQt6")) names.insert(QString::fromLatin1(name));
    }
    return names;
}

void StartupToStationSetup(benchmark::State& state) {
    if (!g_noServer.empty()) {
        state.SkipWithError(g_noServer.c_str());
        return;
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const QString bare = dir + "/tylog_bench_bare_window", probe = dir + "/tylog_bench_startup_probe";
    // The pair differs in the program's own start alone: the bare window loads the Qt modules the
    // program loads (bench/CMakeLists.txt names them).
    const QSet<QString> program = QtLibrariesOf(dir + "/../tylog");
    if (program.isEmpty() || QtLibrariesOf(probe) != program || QtLibrariesOf(bare) != program) {
        const QStringList names(program.begin(), program.end());
        state.SkipWithError(("the bare window or the probe loads other Qt libraries than the program (" +
                             names.join(' ') + ")")
                                .toStdString()
                                .c_str());
        return;
    }
    // Beside the time waited, the processor time each took: what the load of a shared machine does not
    // stretch (though the probe's threads add theirs up where they ran side by side).
    std::vector<double> bareCpu, probeCpu;
    tylog::bench::RunPaired(state, {{}, [&] { bareCpu.push_back(Start(bare.toStdString())); }},
                            {{}, [&] { probeCpu.push_back(Start(probe.toStdString())); }}, 2.0);
    std::vector<double> ratio;
    for (size_t i = 0; i < bareCpu.size() && i < probeCpu.size(); ++i) ratio.push_back(probeCpu[i] / bareCpu[i]);
    state.counters["floor_cpu_us"] = tylog::bench::Quantile(bareCpu, 0.5) * 1e6;
    state.counters["measure_cpu_us"] = tylog::bench::Quantile(probeCpu, 0.5) * 1e6;
    state.counters["cpu_ratio"] = tylog::bench::Quantile(ratio, 0.5);
    state.SetLabel("on Xvfb, 1920x1080");
}
BENCHMARK(StartupToStationSetup)->UseManualTime()->Iterations(tylog::bench::Pairs(40))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    g_folder = scratch.path().toStdString();
    // The program folder as installed: the shipped data files, so the setup window loads as it does
    // for an operator (a missing file would open a message box first).
    const QDir data(QStringLiteral(TYLOG_SOURCE_DIR "/data"));
    for (const QString& name : data.entryList(QDir::Files)) QFile::copy(data.filePath(name), scratch.filePath(name));
    // The home as a desktop makes it, with its documents folder: in a bare home the program cannot make
    // its folders and says so in a message box before the setup window.
    QDir(scratch.path()).mkdir(QStringLiteral("Documents"));
    XServer server;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
