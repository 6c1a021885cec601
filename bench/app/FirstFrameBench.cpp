// main() to the first frame: the desktop app (brenvik --self-test) against bare Qt Quick programs,
// all offscreen, started in turns so that all see the same machine; medians of the runs of the
// time and of the peak resident memory at the first frame, and the app's ratios to the reference a
// user would pick: a window of the Universal style with one line of Korean text in the app's font.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double firstFrameMs;
    long peakKib;
};

// Starts `program` with `args` and reads the "first frame after N ms, peak resident K KiB" line
// it prints; what it printed goes to stderr when it fails.
std::optional<Run> RunOnce(const std::string& program, std::vector<std::string> args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    const bool exited =
        waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    constexpr std::string_view Marker = "first frame after ";
    const std::size_t at = output.find(Marker);
    const std::size_t peakAt = output.find("peak resident ", at);
    if (!exited || at == std::string::npos || peakAt == std::string::npos) {
        std::fputs(output.c_str(), stderr);
        return std::nullopt;
    }
    return Run{std::strtod(output.c_str() + at + Marker.size(), nullptr),
               std::strtol(output.c_str() + peakAt + 14, nullptr, 10)};
}

template <class T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The app's service on a closed loopback port: its self-test ends with the start page's first
    // load, which then fails at once instead of waiting on the network.
    setenv("BRENVIK_SERVER_URL", "http://127.0.0.1:9", 1);
    struct Program {
        const char* name;
        std::string path;
        std::vector<std::string> args;
        std::vector<double> ms;
        std::vector<long> kib;
    };
    Program programs[] = {
        {"bare Qt Quick window", BARE_QUICK_WINDOW, {}, {}, {}},
        {"the same with one control", BARE_QUICK_WINDOW, {"--controls"}, {}, {}},
        {"reference: Korean line", BARE_QUICK_WINDOW, {"--text"}, {}, {}},
        {"Brenvik desktop app", DESKTOP_APP, {"--self-test"}, {}, {}},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Program& program : programs) {
            const std::optional<Run> run = RunOnce(program.path, program.args);
            if (!run) {
                std::fprintf(stderr, "%s failed or printed no first frame\n", program.name);
                return 1;
            }
            program.ms.push_back(run->firstFrameMs);
            program.kib.push_back(run->peakKib);
        }
    }
    std::printf("main() to first frame, median of %d interleaved runs each (offscreen)\n", rounds);
    for (const Program& program : programs)
        std::printf("  %-26s %8.1f ms  peak %5.1f MiB\n", program.name, Median(program.ms),
                    double(Median(program.kib)) / 1024);
    const Program& reference = programs[2];
    const Program& app = programs[3];
    std::printf("  ratio app / reference      %8.2f x  (goal <= 1.3x)\n",
                Median(app.ms) / Median(reference.ms));
    std::printf("  peak app / reference       %8.2f x  (goal <= 1.5x)\n",
                double(Median(app.kib)) / double(Median(reference.kib)));
    std::printf("  ratio app / bare window    %8.2f x\n", Median(app.ms) / Median(programs[0].ms));
    return 0;
}
