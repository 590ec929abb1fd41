// The tool that the live-run benchmark fronts. "flood <kind> <megabytes>" writes that much as
// fast as it can: plain lines, a progress line redrawn with carriage returns, or both mixed;
// "flood paced <count>" redraws one line now and then with the time it wrote it. Any other
// call (the window's start-up queries) prints nothing.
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

std::string ProgressLine(long step)
{
    const int percent = int(step % 101);
    std::string bar(40, ' ');
    for (int i = 0; i < percent * 40 / 100; ++i)
        bar[size_t(i)] = '=';
    char line[128];
    std::snprintf(line, sizeof line, "\rpulling 3f1c8a  %3d%% [%s] %6.1f MB/s", percent,
                  bar.c_str(), double(step % 997) / 10.0);
    return line;
}

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4 || std::strcmp(argv[1], "flood") != 0)
        return 0;
    const std::string kind = argv[2];
    const long long amount = std::atoll(argv[3]);

    if (kind == "paced") {
        // A lone progress line now and then, stamped with the time it was written.
        for (long long i = 0; i < amount; ++i) {
            WriteAll("\r" + std::to_string(MonotonicNs()));
            ::usleep(20'000);
        }
        WriteAll("\n");
        return 0;
    }

    const long long total = amount * 1024 * 1024;
    std::string buffer;
    long long sent = 0;
    long step = 0;
    while (sent < total) {
        if (kind == "lines") {
            buffer += "layer " + std::to_string(step) +
                      ": copied 4096 blocks, checksum 9f2a61c0d4e8b7a5 verified\n";
        } else if (kind == "progress") {
            buffer += ProgressLine(step);
            if (step % 2000 == 1999)
                buffer += '\n';
        } else {
            buffer += ProgressLine(step);
            if (step % 20 == 19)
                buffer += "\nfile " + std::to_string(step) + " done\n";
        }
        ++step;
        if (buffer.size() >= 4096) {
            WriteAll(buffer);
            sent += (long long)buffer.size();
            buffer.clear();
        }
    }
    WriteAll(buffer + "\n");
    return 0;
}
