// The window's speed and memory figures, each measured beside a baseline that does the same
// visible work without the part being measured, in the same process run, so that a busy machine
// slows both alike. Short figures are medians of repeats, taken in turns with their baselines.
//
// Without arguments it runs every figure, each in a child process of its own (so a figure's
// memory is its own), and prints one line per figure and a summary; --quick runs each once and
// small, only to keep the programs working. "--run <figure> [options] [--quick]" is one child.
#include "bench.h"

#include "frame/mainform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Gives the word after the option. An absent option and one that ends the command line both give
// an empty string, which toLong in RunChild turns into 0.
QString Option(const char *name)
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QString::fromLatin1(name));
    return at >= 0 ? arguments.value(at + 1) : QString();
}

// --- resident memory ---------------------------------------------------------------------

double SettledResidentMb(QWidget *window)
{
    // The events of the next 300 ms are still handled, so that work the window puts off until
    // after its first paint is in the reading too.
    ShowAndWait(window);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return ResidentMb();
}

} // namespace

int RunResidentOurs()
{
    // Set before the form exists, since the processes it starts inherit the environment as it is
    // at that moment.
    qputenv("VESK_BENCH_SETTINGS", "30");
    TMainForm form({QStringLiteral("--vesk"), kStandIn});
    Value("rss", SettledResidentMb(&form));
    return 0;
}

// A plain window of the same size with the same kinds of controls.
int RunResidentBaseline()
{
    QWidget window;
    window.resize(940, 620);
    auto *column = new QVBoxLayout(&window);
    auto *pages = new QTabWidget(&window);
    column->addWidget(pages);
    for (const char *name : {"Settings", "Local models", "Update", "Agents"}) {
        // Made without a parent: addTab below hands the page to the tab widget, which then deletes
        // it together with its controls.
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *list = new QTreeWidget(page);
        list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
        auto *pane = new QPlainTextEdit(page);
        QFont font(QStringLiteral("Monospace"));
        font.setStyleHint(QFont::TypeWriter);
        pane->setFont(font);
        layout->addWidget(list, 1);
        layout->addWidget(pane);
        layout->addWidget(new QLineEdit(page));
        layout->addWidget(new QPushButton(QStringLiteral("Button"), page));
        pages->addTab(page, QString::fromLatin1(name));
    }
    // The same key and the same settling as in RunResidentOurs, so the two children differ in the
    // window alone.
    Value("rss", SettledResidentMb(&window));
    return 0;
}

namespace {

// Maps the name after --run to its figure and passes that figure's exit code on to main. Options
// are read from the command line here, so the figures themselves get plain values. A new figure
// needs a branch here as well as its row in RunTable.
int RunChild(const QString &figure)
{
    if (figure == u"new-process")
        return RunNewProcess(Option("--programs-on"));
    if (figure == u"startup")
        return RunStartup();
    if (figure == u"startup-german")
        return RunStartupGerman();
    if (figure == u"reload")
        return RunReload();
    if (figure == u"capture")
        return RunCapture();
    if (figure == u"capture-peak")
        return RunCapturePeak();
    if (figure == u"captured-stall")
        return RunCapturedStall();
    if (figure == u"livepane")
        return RunLivePane();
    if (figure == u"live-large")
        return RunLiveLarge();
    if (figure == u"live-text")
        return RunLiveText();
    if (figure == u"idle")
        return RunIdle();
    if (figure == u"latency")
        return RunLatency();
    if (figure == u"list")
        return RunList(Option("--list"), Option("--read"), Option("--rows").toLong());
    if (figure == u"list-memory")
        return RunListMemory(Option("--list"), Option("--rows").toLong());
    if (figure == u"filter")
        return RunFilter(Option("--rows").toLong());
    if (figure == u"hover")
        return RunHover(Option("--shape"), Option("--chars").toLong());
    if (figure == u"rss-ours")
        return RunResidentOurs();
    if (figure == u"rss-base")
        return RunResidentBaseline();
    // Goes to standard error, which the parent forwards to the terminal. The code 2 makes
    // RunFigure report the figure as failed.
    std::fprintf(stderr, "unknown figure %s\n", qPrintable(figure));
    return 2;
}

// --- the table ---------------------------------------------------------------------------

using TValues = QHash<QByteArray, double>;

// wrapper: a program and its arguments that the child runs under, as xvfb-run gives it an X
// server of its own.
bool RunFigure(const QStringList &figure, TValues &values, const QStringList &wrapper = {})
{
    QProcess child;
    // Errors of the child show up at once on the terminal, while its standard output stays
    // readable here for the VALUE lines.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The wrapper's own arguments come first, then this program as the command to run. With a
    // wrapper of xvfb-run and -a the list becomes -a, this program, --run, the figure.
    QStringList arguments = wrapper.mid(1);
    arguments += {QCoreApplication::applicationFilePath(), QStringLiteral("--run")};
    arguments += figure;
    // A child reads gQuick from its own command line, so the flag has to be handed on.
    if (gQuick)
        arguments.append(QStringLiteral("--quick"));
    // Without a wrapper the first word, this program's path, is taken out and becomes the program.
    // start takes the list by reference, so it sees the list without that word.
    child.start(wrapper.isEmpty() ? arguments.takeFirst() : wrapper.first(), arguments);
    // Waits without a time limit, as a figure may take longer than the 30 seconds that
    // waitForFinished allows by default.
    child.waitForFinished(-1);
    bool any = false;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Other output of the child is passed over. A key printed twice keeps its last value.
        if (fields.size() == 3 && fields.at(0) == "VALUE") {
            values.insert(fields.at(1), fields.at(2).toDouble());
            any = true;
        }
    }
    // A child that printed values and then crashed or gave a nonzero code counts as failed, and so
    // does one that ended well without a value. A program that couldn't be started leaves no
    // output and fails the same way.
    return any && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// Prints the rows and counts them. Relative, Absolute and Failed each print one row and end in
// Count, so Total is the number of rows printed, not of children run: one child can fill several
// rows.
struct TTable
{
    int Met = 0;
    int Total = 0;

    // ours against a baseline: the ratio ours/baseline is held to at most or at least goal.
    // spread: the middle half of ours over its turns, when it has one.
    void Relative(const QByteArray &name, double ours, double baseline, const char *unit,
                  const char *op, double goal, int digits = 2,
                  std::pair<double, double> spread = {0, 0})
    {
        const double ratio = baseline > 0 ? ours / baseline : 0;
        // An op other than "<=" is taken as "at least". Ours 10.5 against 10 is a ratio of 1.05
        // and meets "<=" 1.10; a speed of 300 against 500 is 0.6 and meets ">=" 0.5.
        const bool met = qstrcmp(op, "<=") == 0 ? ratio <= goal : ratio >= goal;
        // The default pair of zeros, or a low end equal to the high one, prints nothing. With one
        // digit, 4.1 and 4.6 print as "(4.1 to 4.6)" after ours.
        const QByteArray between = spread.first < spread.second
                                       ? " (" + QByteArray::number(spread.first, 'f', digits) +
                                             " to " +
                                             QByteArray::number(spread.second, 'f', digits) + ")"
                                       : QByteArray();
        // The ratio is rounded for print only, after met was decided: 1.104 shows as 1.10 and
        // still misses a goal of 1.10.
        std::printf("%s  ours %.*f %s%s  baseline %.*f %s  ratio %.2f  goal %s %g\n",
                    name.constData(), digits, ours, unit, between.constData(), digits, baseline,
                    unit, ratio, op, goal);
        Count(met);
    }
    // A figure held to a bound of its own, shown beside a baseline for scale when it has one;
    // without, its baseline and ratio read "-".
    void Absolute(const QByteArray &name, double ours, const char *unit, double bound,
                  int digits = 2, double baseline = -1)
    {
        // The default of -1 stands for no baseline. A baseline only adds to the row; it has no
        // part in whether the bound is met.
        if (baseline > 0)
            std::printf("%s  ours %.*f %s  baseline %.*f %s  ratio %.2f  goal < %g %s\n",
                        name.constData(), digits, ours, unit, digits, baseline, unit,
                        ours / baseline, bound, unit);
        else
            std::printf("%s  ours %.*f %s  baseline - %s  ratio -  goal < %g %s\n",
                        name.constData(), digits, ours, unit, unit, bound, unit);
        // A strict comparison, as the printed "goal <" says: a figure exactly at its bound misses
        // it.
        Count(ours < bound);
    }
    // A failed row raises Total but not Met, so it shows in the summary as a goal not met.
    void Failed(const QByteArray &name)
    {
        std::printf("%s  failed\n", name.constData());
        Count(false);
    }
    void Count(bool met)
    {
        Met += met ? 1 : 0;
        ++Total;
        // Children can run for a long time, so each row is pushed out as soon as it is known, even
        // when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
};

// The figure's name has to be the first word, because RunFigure puts these words straight after
// --run and main takes the next one as the name.
QStringList Figure(std::initializer_list<const char *> words)
{
    return Args(words);
}

// Runs the children one after another and turns their values into rows. The pattern throughout is
// to run a figure, add its rows when that worked, and otherwise add a failed row under each of the
// same names, so that a failure doesn't shorten the table.
int RunTable()
{
    TTable table;
    bool allRan = true;
    // Wraps RunFigure for the whole table. Clearing first keeps the values of an earlier figure
    // from being read as this one's, since most figures share v. One failure leaves allRan false
    // for good, and with it the exit code.
    const auto run = [&](const QStringList &figure, TValues &values,
                         const QStringList &wrapper = {}) {
        values.clear();
        const bool ran = RunFigure(figure, values, wrapper);
        allRan = allRan && ran;
        return ran;
    };
    // Reading a missing key with [] gives 0 and adds the key, so the values are read after a run
    // has succeeded or are tested first.
    TValues v;

    const QByteArray process = "start-up of a new process to its first paint, 30 settings, "
                               "against a plain window of the same controls";
    if (run(Figure({"new-process"}), v))
        table.Relative(process, v["process_ours"], v["process_base"], "ms", "<=", 1.10);
    else
        table.Failed(process);

    // The same under a real X server, where the window's icon and its first paint go through
    // the display: a private Xvfb, made for the figure and gone after it.
    const QByteArray x11 = "start-up of a new process to its first paint under Xvfb, 30 "
                           "settings, against a plain window of the same controls";
    // Empty when xvfb-run isn't on the search path. The && below then starts no child, and the row
    // reads failed.
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    // The -a option lets xvfb-run pick a free display number. The words after -s are a single
    // argument on purpose, as xvfb-run takes all of the server's options in one string.
    if (!xvfbRun.isEmpty() && run(Figure({"new-process", "--programs-on", "xcb"}), v,
                                  {xvfbRun, QStringLiteral("-a"), QStringLiteral("-s"),
                                   QStringLiteral("-screen 0 1280x1024x24 -nolisten tcp")}))
        table.Relative(x11, v["process_ours"], v["process_base"], "ms", "<=", 1.10);
    else
        table.Failed(x11);

    const QByteArray startup = "start-up of a later window of the process, 30 settings, against "
                               "the same window given its content";
    // One child measures both sides, so a slow spell of the machine touches ours and the baseline
    // alike. The 1.05 allows 5 percent on top: 42 ms against 40.
    if (run(Figure({"startup"}), v))
        table.Relative(startup, v["startup_ours"], v["startup_base"], "ms", "<=", 1.05);
    else
        table.Failed(startup);

    const QByteArray german = "start-up of a later window in German, 30 settings, against C";
    if (run(Figure({"startup-german"}), v))
        table.Relative(german, v["german_ours"], v["german_base"], "ms", "<=", 1.05);
    else
        table.Failed(german);

    const QByteArray reload = "Reload, 30 settings, against the two runs bare";
    // The goal is looser than for the start-ups: with bare runs of 20 ms together, Reload may take
    // 30 ms.
    if (run(Figure({"reload"}), v))
        table.Relative(reload, v["reload_ours"], v["reload_base"], "ms", "<=", 1.5);
    else
        table.Failed(reload);

    // The lists.
    const long rows = gQuick ? 2'000 : 100'000;
    const QString rowText = QString::number(rows);
    // Name goes to the child as the value of --list; Load and Rows are used only in the printed
    // labels.
    struct TList
    {
        const char *Name;
        const char *Load;
        const char *Rows;
    };
    for (const TList &list :
         {TList{"models", "LoadModels", "models"}, TList{"settings", "LoadSettings", "settings"},
          TList{"agents", "LoadAgents", "agents"}}) {
        const QByteArray what = QByteArray(list.Load) + ", " + Thousands(rows) + " " + list.Rows;
        // Ends with --read and no value. The kind of read is appended for each run, so nothing may
        // be added after that last word here.
        const QStringList figure{QStringLiteral("list"),
                                 QStringLiteral("--list"),
                                 QString::fromLatin1(list.Name),
                                 QStringLiteral("--rows"),
                                 rowText,
                                 QStringLiteral("--read")};
        // A read against both baselines: widget items and the lazy model.
        const auto againstBoth = [&](const QString &read, const QByteArray &label) {
            const QByteArray widgets = what + ", " + label + ", against widget items";
            const QByteArray lazy = what + ", " + label + ", against a lazy model";
            if (run(figure + QStringList{read}, v)) {
                // One child measures ours and both baselines, so the two rows below share the same
                // ours and the same spread.
                const std::pair<double, double> spread{v["list_ours_low"], v["list_ours_high"]};
                table.Relative(widgets, v["list_ours"], v["list_widgets"], "ms", "<=", 0.5, 1,
                               spread);
                table.Relative(lazy, v["list_ours"], v["list_lazy"], "ms", "<=", 0.8, 1, spread);
            } else {
                table.Failed(widgets);
                table.Failed(lazy);
            }
        };
        againstBoth(QStringLiteral("first"), "first read");
        // Copied now, because the run with a tenth of the rows overwrites v.
        const double first = v["list_ours"];
        if (qstrcmp(list.Name, "models") == 0) {
            const QByteArray scaling = "LoadModels, first read, " + Thousands(rows / 10) + " -> " +
                                       Thousands(rows) + " models";
            const QStringList small{QStringLiteral("list"),     QStringLiteral("--list"),
                                    QStringLiteral("models"),   QStringLiteral("--rows"),
                                    QString::number(rows / 10), QStringLiteral("--read"),
                                    QStringLiteral("first")};
            // The > 0 test skips the smaller run when the first read left no value. Ten times the
            // rows may take 10.5 times as long, 5 percent above straight growth: 2 ms for 10,000
            // models allows 21 ms for 100,000.
            if (first > 0 && run(small, v))
                table.Relative(scaling, first, v["list_ours"], "ms", "<=", 10.5, 1);
            else
                table.Failed(scaling);
        }
        againstBoth(QStringLiteral("changed"), "every row changed");
        // This read has no row against the lazy model, so it doesn't go through againstBoth.
        if (run(figure + QStringList{QStringLiteral("same")}, v))
            table.Relative(what + ", the same list again, against widget items", v["list_ours"],
                           v["list_widgets"], "ms", "<=", 0.7, 1,
                           {v["list_ours_low"], v["list_ours_high"]});
        else
            table.Failed(what + ", the same list again, against widget items");
    }

    // Ten times the rows of the timed lists. These children report memory, so each list gets a
    // process to itself.
    const long memoryRows = gQuick ? 20'000 : 1'000'000;
    for (const TList &list :
         {TList{"models", "LoadModels", "models"}, TList{"settings", "LoadSettings", "settings"},
          TList{"agents", "LoadAgents", "agents"}}) {
        const QByteArray what = QByteArray(list.Load) + ", " + Thousands(memoryRows) + " " +
                                list.Rows + ", memory held against the output's bytes";
        const QStringList figure{QStringLiteral("list-memory"), QStringLiteral("--list"),
                                 QString::fromLatin1(list.Name), QStringLiteral("--rows"),
                                 QString::number(memoryRows)};
        if (run(figure, v)) {
            // Both rows divide by the size of the output: 40 MB of output allows up to 120 MB
            // held.
            table.Relative(what + ", after a first read", v["memory_first"], v["memory_bytes"],
                           "MB", "<=", 3, 1);
            table.Relative(what + ", after every row changed", v["memory_changed"],
                           v["memory_bytes"], "MB", "<=", 3, 1);
        } else {
            table.Failed(what + ", after a first read");
            table.Failed(what + ", after every row changed");
        }
        // Only the settings list has the two rows for a typed key. They come from the child that
        // has just run, so no further one is started.
        if (qstrcmp(list.Name, "settings") == 0) {
            const QByteArray key = what + ", then a key typed into the filter";
            const QByteArray keyTime =
                "settings filter, " + Thousands(memoryRows) + " settings, that key, after a read";
            // contains, unlike [], doesn't add the key, so a child that gave no such value leads
            // to failed rows instead of zeros that would meet both goals.
            if (v.contains("memory_key")) {
                table.Relative(key, v["memory_key"], v["memory_bytes"], "MB", "<=", 3, 1);
                table.Absolute(keyTime, v["memory_key_ms"], "ms", 40, 1);
            } else {
                table.Failed(key);
                table.Failed(keyTime);
            }
        }
    }

    // The filter's slowest key at ten times the rows, and how it grows with them.
    QList<double> slowest;
    const long fewer = gQuick ? 1'000L : 10'000L;
    // The smaller size has to run first: the growth row takes slowest.at(0) as its baseline and
    // slowest.at(1) as ours.
    for (const long settings : {fewer, fewer * 10}) {
        const QByteArray filter = "settings filter, " + Thousands(settings) +
                                  " settings, slowest of 10 keys, beside a plain filter proxy";
        if (run(Figure({"filter", "--rows"}) + QStringList{QString::number(settings)}, v)) {
            // The bound depends on the size: 2 ms for the smaller list and 4 ms for the one ten
            // times as long. The plain proxy's time is shown for scale only.
            table.Absolute(filter, v["filter_ours"], "ms", settings > fewer ? 4 : 2, 1,
                           v["filter_base"]);
            slowest.append(v["filter_ours"]);
        } else {
            table.Failed(filter);
        }
    }
    const QByteArray growth = "settings filter, slowest of 10 keys, " + Thousands(fewer) + " -> " +
                              Thousands(fewer * 10) + " settings";
    // Two entries mean that both sizes were measured. After one failure the single entry could
    // belong to either size, so no ratio is formed.
    if (slowest.size() == 2)
        table.Relative(growth, slowest.at(1), slowest.at(0), "ms", "<=", 10.5, 1);
    else
        table.Failed(growth);

    // A move of the pointer is handled within a frame at 60 Hz, however the word is made.
    const long hoverChars = gQuick ? 10'000 : 100'000;
    // Shape is the word the child understands; Word is its description in the printed label.
    struct THoverShape
    {
        const char *Shape;
        const char *Word;
    };
    for (const THoverShape &shape :
         {THoverShape{"closers", "an address then )"},
          THoverShape{"closers-and-stops", "an address then ). in turns"},
          THoverShape{"unclosed-hosts", "https://[ again and again"}}) {
        const QByteArray hover = "pointer moved over a word of " + Thousands(hoverChars) +
                                 " characters, " + shape.Word +
                                 ", per move, beside an address of letters as long";
        // The fixed words end with --chars so that the number added next becomes its value.
        if (run(Figure({"hover", "--shape", shape.Shape, "--chars"}) +
                    QStringList{QString::number(hoverChars)},
                v))
            table.Absolute(hover, v["hover_ours"], "ms", 16, 2, v["hover_base"]);
        else
            table.Failed(hover);
    }

    const QByteArray capture = "capture " + QByteArray::number(gQuick ? 16 : 256) +
                               " MB through a captured run, speed, against a reader that keeps it";
    const QByteArray capturePeak = "capture " + QByteArray::number(gQuick ? 16 : 256) +
                                   " MB through a captured run, peak memory against the output";
    // The one row here where more is better, hence ">=": ours has to reach at least half the
    // baseline's speed.
    if (run(Figure({"capture"}), v))
        table.Relative(capture, v["capture_ours"], v["capture_base"], "MB/s", ">=", 0.5, 0);
    else
        table.Failed(capture);
    // A child apart from the speed figure, because a process's peak memory doesn't go down again
    // and would include whatever was measured before. For 256 MB of output the goal allows 819.2
    // MB.
    if (run(Figure({"capture-peak"}), v))
        table.Relative(capturePeak, v["capture_peak"], v["capture_size"], "MB", "<=", 3.2, 0);
    else
        table.Failed(capturePeak);

    const QByteArray stall = "Reload while the settings read takes " +
                             QByteArray(gQuick ? "0.3" : "5") +
                             " s, longest time without handling events, beside the window idle";
    // Held to 20 ms whatever the idle window shows; the idle time tells how much of the pause is
    // there without a Reload.
    if (run(Figure({"captured-stall"}), v))
        table.Absolute(stall, v["stall_ours"], "ms", 20, 1, v["stall_idle"]);
    else
        table.Failed(stall);

    const QByteArray live = "live pane, " + QByteArray(gQuick ? "1" : "20") + " MB in " +
                            Thousands(gQuick ? 20'000 : 400'000) + " lines then " +
                            Thousands(gQuick ? 500 : 10'000) + " redraws";
    // Both rows come from one run, so the time and the longest pause describe the same output.
    // When it fails, both are marked failed.
    if (run(Figure({"livepane"}), v)) {
        table.Relative(live + ", against one setPlainText of a plain-text edit", v["live_ours"],
                       v["live_base"], "s", "<=", 1.5);
        table.Absolute(live + ", longest time without handling events", v["live_stall"], "ms", 20,
                       1);
    } else {
        table.Failed(live + ", against one setPlainText of a plain-text edit");
        table.Failed(live + ", longest time without handling events");
    }

    // Ten times the output, each size in a process of its own, in turns.
    const long smallLines = gQuick ? 10'000 : 400'000;
    // The label's size is worked out from 52 bytes a line: 4,000,000 lines make 208 MB. With
    // --quick it is 100,000 lines, and 5.2 is cut to 5.
    const QByteArray large = "live pane, " + Thousands(smallLines * 10 * 52 / 1'000'000) +
                             " MB in " + Thousands(smallLines * 10) + " lines";
    // largeTimes, largePeaks and largeStalls grow together, one entry for each large run that
    // succeeded, so testing one of them for content covers all three.
    QList<double> smallTimes, largeTimes, largePeaks, largeStalls;
    double largeBytes = 0;
    // Small and large runs alternate, so a machine that slows down over time weighs on both sizes.
    // A turn that fails adds nothing, and the rows use the turns that remain.
    for (int turn = 0; turn < (gQuick ? 1 : 2); ++turn) {
        if (run(Figure({"live-large", "--lines"}) + QStringList{QString::number(smallLines)}, v))
            smallTimes.append(v["large_time"]);
        if (run(Figure({"live-large", "--lines"}) + QStringList{QString::number(smallLines * 10)},
                v)) {
            largeTimes.append(v["large_time"]);
            largePeaks.append(v["large_peak"]);
            largeStalls.append(v["large_stall"]);
            largeBytes = v["large_bytes"];
        }
    }
    // Needs at least one run of each size. It also keeps max_element below from being read on an
    // empty list.
    if (!largeTimes.isEmpty() && !smallTimes.isEmpty()) {
        table.Relative(large + ", peak memory against the bytes", Median(largePeaks), largeBytes,
                       "MB", "<=", 3, 0);
        // The worst turn counts here, not the median: one long pause is enough to miss the goal.
        table.Absolute(large + ", longest time without handling events",
                       *std::max_element(largeStalls.cbegin(), largeStalls.cend()), "ms", 20, 1);
        // Ten times the output may take 11 times as long: 2 s for the small size allows 22 s for
        // the large one.
        table.Relative(large + ", time against a tenth of the output", Median(largeTimes),
                       Median(smallTimes), "s", "<=", 11);
    } else {
        table.Failed(large + ", peak memory against the bytes");
        table.Failed(large + ", longest time without handling events");
        table.Failed(large + ", time against a tenth of the output");
    }

    // A tool that never ends a line: the line its progress is read from is the whole output.
    // Twice the output costs about twice the time, and not far above the same words in lines.
    const long unbroken = gQuick ? 4 : 32;
    const QByteArray text =
        "live pane, " + QByteArray::number(qlonglong(unbroken)) + " MB without a line end";
    // Runs one size and adds its time to the given list. A failed run adds none, so the list is
    // empty only when each of its turns failed. A width of 0 asks for output without line ends.
    const auto textRun = [&](long megabytes, long width, QList<double> &times) {
        if (run(Figure({"live-text", "--megabytes"}) + QStringList{QString::number(megabytes),
                                                                   QStringLiteral("--width"),
                                                                   QString::number(width)},
                v))
            times.append(v["text_time"]);
    };
    QList<double> unbrokenTimes, halfTimes, linedTimes;
    // Each turn runs all three kinds once, so that their medians come from the same stretch of
    // time.
    for (int turn = 0; turn < (gQuick ? 1 : 3); ++turn) {
        textRun(unbroken, 0, unbrokenTimes);
        textRun(unbroken / 2, 0, halfTimes);
        textRun(unbroken, 80, linedTimes);
    }
    if (!unbrokenTimes.isEmpty() && !halfTimes.isEmpty() && !linedTimes.isEmpty()) {
        // Half the output should take about half the time, a ratio of 2; the goal of 2.5 leaves
        // room for noise but not for time that grows with the square, which would give 4.
        table.Relative(text + ", time against half of it", Median(unbrokenTimes), Median(halfTimes),
                       "s", "<=", 2.5);
        table.Relative(text + ", time against the same bytes in lines of 80", Median(unbrokenTimes),
                       Median(linedTimes), "s", "<=", 2);
    } else {
        table.Failed(text + ", time against half of it");
        table.Failed(text + ", time against the same bytes in lines of 80");
    }

    const QByteArray idle =
        "live idle CPU, a tool silent for " + QByteArray(gQuick ? "0.5" : "5") + " s";
    // Three digits, because the bound is so small. Over the full 5 s of silence, 0.02 s is 0.4
    // percent of one processor.
    if (run(Figure({"idle"}), v))
        table.Absolute(idle, v["idle_cpu"], "s", 0.02, 3);
    else
        table.Failed(idle);

    const QByteArray latency =
        "live latency, " + QByteArray::number(gQuick ? 10 : 200) + " lines 20 ms apart";
    if (run(Figure({"latency"}), v)) {
        // The median shows the usual delay and has the tight bound; the worst line may take ten
        // times as long, up to the 20 ms that lie between two lines.
        table.Absolute(latency + ", median", v["latency_median"], "ms", 2);
        table.Absolute(latency + ", worst", v["latency_worst"], "ms", 20);
    } else {
        table.Failed(latency + ", median");
        table.Failed(latency + ", worst");
    }

    // Each window in a process of its own, in turns, as resident memory varies between runs.
    const QByteArray resident = "resident memory after start-up, against a plain window";
    QList<double> ours;
    QList<double> baseline;
    for (int i = 0; i < (gQuick ? 1 : 3); ++i) {
        // A map for each child inside the turn, so v isn't touched here.
        TValues own;
        if (run(Figure({"rss-ours"}), own))
            ours.append(own["rss"]);
        TValues plain;
        if (run(Figure({"rss-base"}), plain))
            baseline.append(plain["rss"]);
    }
    // Either side may have lost a turn; the medians are taken over what each has, as long as
    // neither is empty.
    if (!ours.isEmpty() && !baseline.isEmpty())
        table.Relative(resident, Median(ours), Median(baseline), "MB", "<=", 1.05, 1);
    else
        table.Failed(resident);

    std::printf("%d of %d figures meet their goals\n", table.Met, table.Total);
    // Goals met or not, the run succeeded; only a figure that could not be measured fails it.
    return allRan ? 0 : 1;
}

// The offscreen platform says on every window that it cannot pass size hints on; the table
// stays readable without that line.
void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The rest goes to standard error, so that toolkit messages don't mix with the rows or with
    // the VALUE lines a parent reads.
    if (!message.contains(u"propagateSizeHints"))
        std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "",
                     qPrintable(message));
}

} // namespace

// The same program is the table and each of its children. With --run and a name it measures that
// one figure and ends with its code; otherwise it runs the table, which starts this program again
// for each figure.
int main(int argc, char *argv[])
{
    // Installed before the application object, so messages from the toolkit's own start-up pass
    // through it as well.
    qInstallMessageHandler(QuietMessages);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // Set before either path is taken, since the figures and the table both read it for their
    // sizes.
    gQuick = arguments.contains(QStringLiteral("--quick"));
    const qsizetype run = arguments.indexOf(QStringLiteral("--run"));
    // A --run at the very end has no name after it and falls through to the whole table.
    if (run >= 0 && run + 1 < arguments.size())
        return RunChild(arguments.at(run + 1));
    return RunTable();
}
