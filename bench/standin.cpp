// The tool the benchmarks front: compiled, so its own cost stays small beside the window's, and
// fixed in what it prints, so every run of a figure sees the same work.
//
// The window's own queries answer as the real tool would; how many rows the lists get comes
// from VESK_BENCH_SETTINGS, VESK_BENCH_MODELS and VESK_BENCH_AGENTS, and VESK_BENCH_SHIFT=1
// moves every row of them one place up, as a list that changed in every row. The rest are the
// benchmarks' own workloads:
//   capture <megabytes>         plain lines as fast as the pipe takes them
//   livepane <lines> <redraws>  lines of about 52 bytes, then a progress line redrawn
//   silent <milliseconds>       nothing for that long, then one line
//   paced <count>               a lone progress line every 20 ms, stamped with its time
//   text <megabytes> <width>    words in lines of that many bytes, or with no line end before
//                               the last byte when the width is 0
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

void WriteAll(const std::string &text)
{
    const char *data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, left);
        if (written <= 0)
            std::exit(1);
        data += written;
        left -= size_t(written);
    }
}

// Writes in pieces of about 64 KB, as a tool's buffered output arrives.
class TWriter
{
public:
    void Add(const std::string &text)
    {
        FBuffer += text;
        if (FBuffer.size() >= 64 * 1024)
            Flush();
    }
    void Flush()
    {
        WriteAll(FBuffer);
        FBuffer.clear();
    }
    ~TWriter() { Flush(); }

private:
    std::string FBuffer;
};

long Count(const char *variable, long fallback)
{
    const char *value = std::getenv(variable);
    return value != nullptr && *value != 0 ? std::atol(value) : fallback;
}

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

bool Is(int argc, char *argv[], const char *a, const char *b = nullptr, const char *c = nullptr)
{
    const char *want[] = {a, b, c};
    const int count = c != nullptr ? 3 : b != nullptr ? 2 : 1;
    if (argc - 1 != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(argv[i + 1], want[i]) != 0)
            return false;
    }
    return true;
}

void Settings()
{
    static const char *const kinds[] = {
        "int:1-64", "choice:fast,balanced,thorough", "slug", "url", "list", "autoint:1-32", "name",
        "dir"};
    TWriter out;
    out.Add("user\tbench\tsettings.rec\tpersonal\tslug\t\tThe name you change settings as\n");
    out.Add("location\t/home/bench/veskara\tdefault\tshared\tpath\t\tWhere Veskara keeps its "
            "folder\n");
    const long count = Count("VESK_BENCH_SETTINGS", 30);
    const long shift = Count("VESK_BENCH_SHIFT", 0);
    for (long i = 2 + shift; i < count + shift; ++i) {
        const std::string n = std::to_string(i);
        out.Add("setting." + n + "\tvalue " + n + "\t" + (i % 3 == 0 ? "default" : "settings.rec") +
                "\t" + (i % 2 == 0 ? "shared" : "personal") + "\t" + kinds[i % 8] + "\t" +
                std::to_string(i % 17) + "\tWhat setting " + n + " changes, in a sentence\n");
    }
}

void Models()
{
    static const char *const runners[] = {"ollama", "llamacpp", "localai"};
    TWriter out;
    const long count = Count("VESK_BENCH_MODELS", 3);
    const long shift = Count("VESK_BENCH_SHIFT", 0);
    for (long i = shift; i < count + shift; ++i) {
        const std::string n = std::to_string(i);
        out.Add(std::string(runners[i % 3]) + "\tfamily-" + std::to_string(i % 97) + "/model-" + n +
                ":q4_k_m\t" + std::to_string(1'000'000LL + i * 7'919'113LL) + "\n");
    }
}

void Agents()
{
    static const char *const states[] = {"connected", "not connected", "not installed", "web"};
    TWriter out;
    const long count = Count("VESK_BENCH_AGENTS", 3);
    const long shift = Count("VESK_BENCH_SHIFT", 0);
    for (long i = shift; i < count + shift; ++i) {
        const std::string n = std::to_string(i);
        out.Add("agent" + n + "\tAgent number " + n + "\t" + states[i % 4] + "\t" +
                (i % 5 == 0 ? "" : "1." + std::to_string(i % 10)) + "\t/opt/agents/agent" + n +
                "\t" + (i % 7 == 0 ? "found by its folder" : "") + "\n");
    }
}

void Capture(long megabytes)
{
    // One block written again and again: the figure is the reader's cost, not the writer's.
    std::string block;
    for (long i = 0; block.size() < 64 * 1024 - 80; ++i)
        block += "layer " + std::to_string(i) + ": copied 4096 blocks, checksum 9f2a61c0 ok\n";
    block.resize(64 * 1024 - 1, ' ');
    block += '\n';
    for (long i = 0; i < megabytes * 16; ++i)
        WriteAll(block);
}

void LivePane(long lines, long redraws)
{
    TWriter out;
    for (long i = 0; i < lines; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "layer %07ld: copied 4096 blocks, sum 9f2a61c0d ok\n", i);
        out.Add(line);
    }
    for (long i = 0; i < redraws; ++i) {
        char line[96];
        const int percent = int(i * 100 / (redraws > 0 ? redraws : 1));
        std::snprintf(line, sizeof line, "\rpulling 3f1c8a  %3d%%  %8ld of %8ld parts", percent, i,
                      redraws);
        out.Add(line);
    }
    out.Add("\n");
}

void Text(long megabytes, long width)
{
    // No percentage and no rate in it, so a reader that looks for them finds none and looks
    // through everything it is given.
    const std::string words = "copied 4096 blocks, sum 9f2a61c0d ok ";
    TWriter out;
    std::string block;
    const long total = megabytes * 1024 * 1024;
    for (long written = 0, column = 0; written < total - 1; ++written) {
        if (width > 0 && column == width - 1) {
            block += '\n';
            column = 0;
        } else {
            block += words[size_t(written) % words.size()];
            ++column;
        }
        if (block.size() == 64 * 1024) {
            out.Add(block);
            block.clear();
        }
    }
    out.Add(block);
    out.Add("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    if (Is(argc, argv, "version")) {
        WriteAll("vesk 2.4.1 (Veskara)\n");
    } else if (Is(argc, argv, "config", "--raw")) {
        // A slow disk or network, for the window that waits meanwhile.
        ::usleep(useconds_t(Count("VESK_BENCH_CONFIG_DELAY_MS", 0) * 1000));
        Settings();
    } else if (Is(argc, argv, "private", "status")) {
        WriteAll("vesking: off, nothing is private\n");
    } else if (Is(argc, argv, "models", "list", "--raw")) {
        Models();
    } else if (Is(argc, argv, "agents", "--all", "--raw")) {
        Agents();
    } else if (Is(argc, argv, "capture", argc > 2 ? argv[2] : "")) {
        Capture(std::atol(argv[2]));
    } else if (argc == 4 && std::strcmp(argv[1], "livepane") == 0) {
        LivePane(std::atol(argv[2]), std::atol(argv[3]));
    } else if (argc == 4 && std::strcmp(argv[1], "text") == 0) {
        Text(std::atol(argv[2]), std::atol(argv[3]));
    } else if (Is(argc, argv, "silent", argc > 2 ? argv[2] : "")) {
        ::usleep(useconds_t(std::atol(argv[2]) * 1000));
        WriteAll("done\n");
    } else if (Is(argc, argv, "paced", argc > 2 ? argv[2] : "")) {
        const long count = std::atol(argv[2]);
        for (long i = 0; i < count; ++i) {
            // Not "\r" + std::to_string(...): GCC 12 at -O3 warns of an overlap there that
            // cannot happen (-Wrestrict), and warnings fail the build.
            std::string line = std::to_string(MonotonicNs());
            line.insert(0, 1, '\r');
            WriteAll(line);
            ::usleep(20'000);
        }
        WriteAll("\n");
    } else {
        std::fprintf(stderr, "vesk: unknown command\n");
        return 2;
    }
    return 0;
}
