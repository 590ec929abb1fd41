// The window's speed and memory figures, each measured beside a baseline that does the same
// visible work without the part being measured, in the same process run, so that a busy machine
// slows both alike. Short figures are medians of repeats, taken in turns with their baselines.
//
// Without arguments it runs every figure, each in a child process of its own (so a figure's
// memory is its own), and prints one line per figure and a summary; --quick runs each once and
// small, only to keep the programs working. "--run <figure> [--quick]" is one child.
#include "core/agents_text.h"
#include "core/invocations.h"
#include "core/language.h"
#include "core/models_text.h"
#include "core/run.h"
#include "core/settings_text.h"
#include "frame/mainform.h"
#include "pages/agents.h"
#include "pages/models.h"
#include "pages/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const QString kStandIn = QStringLiteral(BENCH_STANDIN);
bool gQuick = false;

double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 == 1 ? values.at(middle)
                                  : (values.at(middle - 1) + values.at(middle)) / 2;
}

void Value(const char *key, double value)
{
    std::printf("VALUE %s %.6f\n", key, value);
    std::fflush(stdout);
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE *file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

template <typename T> T *Find(QObject *form, const char *name)
{
    T *child = form->findChild<T *>(QString::fromLatin1(name));
    if (child == nullptr) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(2);
    }
    return child;
}

// Shows the window and returns once its first paint, children included, is done.
class TPaintWatch : public QObject
{
public:
    explicit TPaintWatch(QWidget *widget) : FWidget(widget) { widget->installEventFilter(this); }
    void ShowAndWait()
    {
        FWidget->show();
        while (!FPainted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            50);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FWidget && event->type() == QEvent::Paint)
            FPainted = true;
        return false;
    }

private:
    QWidget *FWidget;
    bool FPainted = false;
};

void ShowAndWait(QWidget *widget)
{
    TPaintWatch watch(widget);
    watch.ShowAndWait();
}

// A run of the stand-in with nothing of ours around it.
QByteArray BareRun(const QStringList &arguments)
{
    QProcess process;
    process.start(kStandIn, arguments);
    process.waitForFinished(-1);
    return process.readAll();
}

QStringList Args(std::initializer_list<const char *> words)
{
    QStringList list;
    for (const char *word : words)
        list.append(QString::fromLatin1(word));
    return list;
}

// --- start-up and Reload -----------------------------------------------------------------

struct TShownContent
{
    QString Title;
    QHash<QString, QString> Labels;
    QList<QStringList> Rows;
};

const char *const kContentLabels[] = {"FTitleLabel",       "FLocationLabel",    "FPrivateLabel",
                                      "FStatusLabel",      "FSettingNameLabel", "FSettingHelpLabel",
                                      "FSettingKindLabel", "FInstalledLabel"};

double StartOurs(TShownContent *content)
{
    const double start = NowMs();
    auto form = std::make_unique<TMainForm>(QStringList{QStringLiteral("--vesk"), kStandIn});
    ShowAndWait(form.get());
    const double took = NowMs() - start;
    if (content != nullptr) {
        content->Title = form->windowTitle();
        for (const char *name : kContentLabels)
            content->Labels.insert(QString::fromLatin1(name),
                                   Find<QLabel>(form.get(), name)->text());
        const QAbstractItemModel *rows = Find<QTreeView>(form.get(), "FSettingsList")->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < rows->columnCount(); ++column)
                texts.append(rows->index(row, column).data().toString());
            content->Rows.append(texts);
        }
    }
    return took;
}

// The same window with no tool, given the same content from memory, and the tool started as
// often as start-up starts it.
double StartBaseline(const TShownContent &content)
{
    const double start = NowMs();
    auto form = std::make_unique<TMainForm>(QStringList{QStringLiteral("--vesk"), QString()});
    BareRun(Args({"version"}));
    BareRun(Args({"config", "--raw"}));
    BareRun(Args({"private", "status"}));
    // The rows from memory in a plain item model in place of the page's own.
    auto *list = Find<QTreeView>(form.get(), "FSettingsList");
    auto *rows = new QStandardItemModel(0, list->model()->columnCount(), form.get());
    for (const QStringList &texts : content.Rows) {
        QList<QStandardItem *> cells;
        for (const QString &text : texts)
            cells.append(new QStandardItem(text));
        rows->appendRow(cells);
    }
    list->setModel(rows);
    list->setCurrentIndex(rows->index(0, 0));
    form->setWindowTitle(content.Title);
    for (auto it = content.Labels.cbegin(); it != content.Labels.cend(); ++it)
        Find<QLabel>(form.get(), it.key().toLatin1().constData())->setText(it.value());
    Find<QLineEdit>(form.get(), "FValueEdit")->setText(content.Rows.value(0).value(1));
    Find<QPushButton>(form.get(), "FSaveButton")->setEnabled(true);
    Find<QPushButton>(form.get(), "FResetButton")->setEnabled(true);
    ShowAndWait(form.get());
    return NowMs() - start;
}

int RunStartup()
{
    qputenv("VESK_BENCH_SETTINGS", "30");
    TShownContent content;
    StartOurs(&content); // the first window of a process pays for fonts and styles once
    StartBaseline(content);
    QList<double> ours;
    QList<double> baseline;
    for (int i = 0; i < (gQuick ? 1 : 21); ++i) {
        ours.append(StartOurs(nullptr));
        baseline.append(StartBaseline(content));
    }
    Value("startup_ours", Median(ours));
    Value("startup_base", Median(baseline));
    return 0;
}

int RunReload()
{
    qputenv("VESK_BENCH_SETTINGS", "30");
    TMainForm form({QStringLiteral("--vesk"), kStandIn});
    ShowAndWait(&form);
    QList<double> ours;
    QList<double> baseline;
    for (int i = 0; i < (gQuick ? 1 : 41); ++i) {
        double start = NowMs();
        form.ReloadButtonClick();
        ours.append(NowMs() - start);
        QCoreApplication::processEvents();
        start = NowMs();
        BareRun(VeskArgs::ConfigRaw());
        BareRun(VeskArgs::PrivateStatus());
        baseline.append(NowMs() - start);
    }
    Value("reload_ours", Median(ours));
    Value("reload_base", Median(baseline));
    return 0;
}

// --- start-up in German ------------------------------------------------------------------

// Loading our catalogue and the toolkit's, as main does, then the same start-up as above, in
// turns with a start-up under C.
int RunStartupGerman()
{
    qputenv("VESK_BENCH_SETTINGS", "30");
    bool loaded = true;
    const auto inGerman = [&loaded] {
        const double start = NowMs();
        loaded = !InstallCatalogues({QStringLiteral("de-DE"), QStringLiteral("de")},
                                    {QStringLiteral(BENCH_TRANSLATIONS)},
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                      .isEmpty() &&
                 loaded;
        const double took = NowMs() - start + StartOurs(nullptr);
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>());
        return took;
    };
    inGerman();
    StartOurs(nullptr);
    QList<double> ours;
    QList<double> baseline;
    for (int i = 0; i < (gQuick ? 1 : 21); ++i) {
        ours.append(inGerman());
        baseline.append(StartOurs(nullptr));
    }
    if (!loaded)
        return 1;
    Value("german_ours", Median(ours));
    Value("german_base", Median(baseline));
    return 0;
}

// --- capture -----------------------------------------------------------------------------

// The least a reader can do: read the pipe into one fixed buffer until it ends.
double CReaderMbPerS(long megabytes)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const QByteArray program = kStandIn.toLocal8Bit();
    const QByteArray amount = QByteArray::number(qlonglong(megabytes));
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("capture"),
                    const_cast<char *>(amount.constData()), nullptr};
    const double start = NowMs();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return 0;
    }
    static char buffer[64 * 1024];
    long long total = 0;
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        total += got;
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds = (NowMs() - start) / 1e3;
    return double(total) / (1024.0 * 1024.0) / seconds;
}

int RunCapture()
{
    const long megabytes = gQuick ? 16 : 256;
    QList<double> ours;
    QList<double> baseline;
    QString output;
    for (int i = 0; i < (gQuick ? 1 : 3); ++i) {
        baseline.append(CReaderMbPerS(megabytes));
        const double start = NowMs();
        const int status =
            ::RunVesk(kStandIn, {QStringLiteral("capture"), QString::number(megabytes)}, output);
        const double seconds = (NowMs() - start) / 1e3;
        if (status != 0 || output.size() < megabytes * 1024 * 1024 - 1024) {
            std::fprintf(stderr, "capture: status %d, %lld characters\n", status,
                         (long long)output.size());
            return 1;
        }
        ours.append(double(megabytes) / seconds);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Value("capture_ours", Median(ours));
    Value("capture_base", Median(baseline));
    Value("capture_peak", double(usage.ru_maxrss) / 1024.0);
    Value("capture_size", double(megabytes));
    return 0;
}

// --- live runs ---------------------------------------------------------------------------

// The longest time the window handled no event: a 1 ms timer that comes late by that much.
class TStallWatch
{
public:
    TStallWatch()
    {
        FTick.setTimerType(Qt::PreciseTimer);
        FTick.setInterval(1);
        QObject::connect(&FTick, &QTimer::timeout, [this] {
            const double now = NowMs();
            FLongest = std::max(FLongest, now - FLast);
            FLast = now;
        });
        FLast = NowMs();
        FTick.start();
    }
    double Longest() const { return FLongest; }

private:
    QTimer FTick;
    double FLast = 0;
    double FLongest = 0;
};

QStringList LiveTab(const QString &vesk)
{
    return {QStringLiteral("--vesk"), vesk, QStringLiteral("--tab"), QStringLiteral("models")};
}

int RunLivePane()
{
    const QString lines = gQuick ? QStringLiteral("20000") : QStringLiteral("400000");
    const QString redraws = gQuick ? QStringLiteral("500") : QStringLiteral("10000");
    QList<double> ours;
    QList<double> baseline;
    QList<double> stalls;
    for (int i = 0; i < (gQuick ? 1 : 3); ++i) {
        QString shown;
        {
            TMainForm form(LiveTab(kStandIn));
            ShowAndWait(&form);
            auto *pane = Find<QPlainTextEdit>(&form, "FModelsOutput");
            const TStallWatch stall;
            const double start = NowMs();
            const int status = form.RunVeskLive({QStringLiteral("livepane"), lines, redraws}, pane);
            QCoreApplication::processEvents();
            ours.append((NowMs() - start) / 1e3);
            stalls.append(stall.Longest());
            if (status != 0)
                return 1;
            shown = pane->toPlainText();
        }
        {
            TMainForm form(LiveTab(QString()));
            ShowAndWait(&form);
            auto *pane = Find<QPlainTextEdit>(&form, "FModelsOutput");
            const double start = NowMs();
            pane->setPlainText(shown);
            pane->moveCursor(QTextCursor::End);
            pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            baseline.append((NowMs() - start) / 1e3);
        }
    }
    Value("live_ours", Median(ours));
    Value("live_base", Median(baseline));
    Value("live_stall", *std::max_element(stalls.cbegin(), stalls.cend()));
    return 0;
}

int RunIdle()
{
    TMainForm form(LiveTab(kStandIn));
    ShowAndWait(&form);
    auto *pane = Find<QPlainTextEdit>(&form, "FModelsOutput");
    const double before = CpuSeconds();
    const int status = form.RunVeskLive(
        {QStringLiteral("silent"), gQuick ? QStringLiteral("500") : QStringLiteral("5000")}, pane);
    Value("idle_cpu", CpuSeconds() - before);
    return status == 0 ? 0 : 1;
}

int RunLatency()
{
    TMainForm form(LiveTab(kStandIn));
    ShowAndWait(&form);
    auto *pane = Find<QPlainTextEdit>(&form, "FModelsOutput");
    QList<double> delays;
    QObject::connect(pane->document(), &QTextDocument::contentsChanged, [&] {
        bool ok = false;
        const long long stamp = pane->document()->lastBlock().text().toLongLong(&ok);
        if (!ok)
            return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        delays.append(double(now.tv_sec * 1'000'000'000LL + now.tv_nsec - stamp) / 1e6);
    });
    const int status = form.RunVeskLive(
        {QStringLiteral("paced"), gQuick ? QStringLiteral("10") : QStringLiteral("200")}, pane);
    if (status != 0 || delays.isEmpty())
        return 1;
    Value("latency_median", Median(delays));
    Value("latency_worst", *std::max_element(delays.cbegin(), delays.cend()));
    return 0;
}

// --- lists -------------------------------------------------------------------------------

struct TListCase
{
    const char *Variable;    // how many rows the stand-in lists
    const char *Tab;         // the page the list is on
    const char *ListName;    // the list's control
    QList<QStringList> Runs; // the tool's runs the load makes, timed to be subtracted
    std::function<void(TMainForm &)> Load;
    std::function<QList<QStringList>(const QString &)> Rows; // the rows a tool output gives
};

// A list of widget items in the place and of the shape of view, hidden until shown in its stead.
QTreeWidget *WidgetItemList(QTreeView *view)
{
    auto *list = new QTreeWidget(view->parentWidget());
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setStretchLastSection(true);
    const QAbstractItemModel *model = view->model();
    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions.append(model->headerData(column, Qt::Horizontal).toString());
    list->setHeaderLabels(captions);
    for (int column = 0; column < model->columnCount(); ++column)
        list->setColumnWidth(column, view->columnWidth(column));
    list->setPalette(view->palette());
    list->setGeometry(view->geometry());
    list->hide();
    return list;
}

// The one of the two lists that is shown, painted.
void ShowInstead(QWidget *shown, QWidget *hidden)
{
    hidden->hide();
    shown->show();
    QCoreApplication::processEvents();
}

// The median time of a load with the tool's runs taken away, and the same rows inserted from
// memory into a shown list of widget items of the same place and shape, the common way.
void TimeList(const TListCase &list, long count, int repeats, double *ours, double *baseline)
{
    qputenv(list.Variable, QByteArray::number(qlonglong(count)));
    TMainForm form({QStringLiteral("--vesk"), kStandIn, QStringLiteral("--tab"),
                    QString::fromLatin1(list.Tab)});
    ShowAndWait(&form);
    auto *view = Find<QTreeView>(&form, list.ListName);
    QTreeWidget *items = WidgetItemList(view);
    QString output;
    ::RunVesk(kStandIn, list.Runs.first(), output);
    const QList<QStringList> rows = list.Rows(output);

    const auto insertFromMemory = [&] {
        items->setUpdatesEnabled(false);
        items->clear();
        QList<QTreeWidgetItem *> made;
        made.reserve(rows.size());
        for (const QStringList &texts : rows)
            made.append(new QTreeWidgetItem(texts));
        items->addTopLevelItems(made);
        items->setUpdatesEnabled(true);
        QCoreApplication::processEvents();
    };
    QList<double> loads;
    QList<double> runs;
    QList<double> inserts;
    // Both begin with a full list, as a Refresh does.
    list.Load(form);
    ShowInstead(items, view);
    insertFromMemory();
    for (int i = 0; i < repeats; ++i) {
        ShowInstead(view, items);
        double start = NowMs();
        list.Load(form);
        QCoreApplication::processEvents();
        loads.append(NowMs() - start);
        if (view->model()->rowCount() != rows.size())
            std::exit(1);

        start = NowMs();
        for (const QStringList &arguments : list.Runs)
            ::RunVesk(kStandIn, arguments, output);
        runs.append(NowMs() - start);

        ShowInstead(items, view);
        start = NowMs();
        insertFromMemory();
        inserts.append(NowMs() - start);
    }
    *ours = Median(loads) - Median(runs);
    *baseline = Median(inserts);
}

int RunList(const TListCase &list, const char *key, long count)
{
    double ours = 0;
    double baseline = 0;
    // Long lists are timed fewer times; the short ones vary more from run to run.
    TimeList(list, count, gQuick ? 1 : count >= 100'000 ? 9 : 21, &ours, &baseline);
    Value((QByteArray(key) + "_ours").constData(), ours);
    Value((QByteArray(key) + "_base").constData(), baseline);
    if (qstrcmp(key, "models") == 0) {
        double small = 0;
        TimeList(list, count / 10, gQuick ? 1 : 21, &small, &baseline);
        Value("models_small", small);
    }
    return 0;
}

TListCase ModelsCase()
{
    return {"VESK_BENCH_MODELS",
            "models",
            "FModelsList",
            {VeskArgs::ModelsList()},
            [](TMainForm &form) { Find<TModelsPage>(&form, "FModelsTab")->LoadModels(); },
            [](const QString &output) {
                QList<QStringList> rows;
                for (const TModelRow &row : ReadModels(output))
                    rows.append({row.Runner, row.Name, row.Size});
                return rows;
            }};
}

TListCase AgentsCase()
{
    return {"VESK_BENCH_AGENTS",
            "agents",
            "FAgentsList",
            {VeskArgs::AgentsList()},
            [](TMainForm &form) { Find<TAgentsPage>(&form, "FAgentsTab")->LoadAgents(); },
            [](const QString &output) {
                QList<QStringList> rows;
                for (const TAgentRow &row : ReadAgents(output))
                    rows.append({row.Status, row.Name, row.Slug, row.Version, row.FoundAt});
                return rows;
            }};
}

TListCase SettingsCase()
{
    return {"VESK_BENCH_SETTINGS",
            "settings",
            "FSettingsList",
            {VeskArgs::ConfigRaw(), VeskArgs::PrivateStatus()},
            [](TMainForm &form) { Find<TSettingsPage>(&form, "FSettingsTab")->LoadSettings(); },
            [](const QString &output) {
                QList<QStringList> rows;
                for (const TSettingEntry &entry : ReadSettings(output))
                    rows.append(SettingRowTexts(entry));
                return rows;
            }};
}

// --- resident memory ---------------------------------------------------------------------

double SettledResidentMb(QWidget *window)
{
    ShowAndWait(window);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return ResidentMb();
}

int RunResidentOurs()
{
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
    Value("rss", SettledResidentMb(&window));
    return 0;
}

int RunChild(const QString &figure)
{
    const long listRows = gQuick ? 2'000 : 100'000;
    const long otherRows = gQuick ? 1'000 : 10'000;
    if (figure == u"startup")
        return RunStartup();
    if (figure == u"startup-german")
        return RunStartupGerman();
    if (figure == u"reload")
        return RunReload();
    if (figure == u"capture")
        return RunCapture();
    if (figure == u"livepane")
        return RunLivePane();
    if (figure == u"idle")
        return RunIdle();
    if (figure == u"latency")
        return RunLatency();
    if (figure == u"models")
        return RunList(ModelsCase(), "models", listRows);
    if (figure == u"settings")
        return RunList(SettingsCase(), "settings", otherRows);
    if (figure == u"agents")
        return RunList(AgentsCase(), "agents", otherRows);
    if (figure == u"rss-ours")
        return RunResidentOurs();
    if (figure == u"rss-base")
        return RunResidentBaseline();
    std::fprintf(stderr, "unknown figure %s\n", qPrintable(figure));
    return 2;
}

// --- the table ---------------------------------------------------------------------------

using TValues = QHash<QByteArray, double>;

bool RunFigure(const QString &figure, TValues &values)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--run"), figure};
    if (gQuick)
        arguments.append(QStringLiteral("--quick"));
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    bool any = false;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3 && fields.at(0) == "VALUE") {
            values.insert(fields.at(1), fields.at(2).toDouble());
            any = true;
        }
    }
    return any && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

struct TTable
{
    int Met = 0;
    int Total = 0;

    // ours against a baseline: the ratio ours/baseline is held to at most or at least goal.
    void Relative(const QByteArray &name, double ours, double baseline, const char *unit,
                  const char *op, double goal, int digits = 2)
    {
        const double ratio = baseline > 0 ? ours / baseline : 0;
        const bool met = qstrcmp(op, "<=") == 0 ? ratio <= goal : ratio >= goal;
        std::printf("%s  ours %.*f %s  baseline %.*f %s  ratio %.2f  goal %s %g\n",
                    name.constData(), digits, ours, unit, digits, baseline, unit, ratio, op, goal);
        Count(met);
    }
    // A figure held to a bound of its own: no baseline, so its baseline and ratio read "-".
    void Absolute(const QByteArray &name, double ours, const char *unit, double bound,
                  int digits = 2)
    {
        std::printf("%s  ours %.*f %s  baseline - %s  ratio -  goal < %g %s\n", name.constData(),
                    digits, ours, unit, unit, bound, unit);
        Count(ours < bound);
    }
    void Failed(const QByteArray &name)
    {
        std::printf("%s  failed\n", name.constData());
        Count(false);
    }
    void Count(bool met)
    {
        Met += met ? 1 : 0;
        ++Total;
        std::fflush(stdout);
    }
};

QByteArray Thousands(long number)
{
    QByteArray digits = QByteArray::number(qlonglong(number));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, ',');
    return digits;
}

int RunTable()
{
    const long listRows = gQuick ? 2'000 : 100'000;
    const long otherRows = gQuick ? 1'000 : 10'000;
    TTable table;
    bool allRan = true;
    const auto run = [&](const char *figure, TValues &values) {
        const bool ran = RunFigure(QString::fromLatin1(figure), values);
        allRan = allRan && ran;
        return ran;
    };

    TValues v;
    const QByteArray startup = "start-up to first paint, 30 settings";
    if (run("startup", v))
        table.Relative(startup, v["startup_ours"], v["startup_base"], "ms", "<=", 1.05);
    else
        table.Failed(startup);

    const QByteArray german = "start-up to first paint in German, 30 settings, against C";
    if (run("startup-german", v))
        table.Relative(german, v["german_ours"], v["german_base"], "ms", "<=", 1.05);
    else
        table.Failed(german);

    const QByteArray reload = "Reload, 30 settings";
    if (run("reload", v))
        table.Relative(reload, v["reload_ours"], v["reload_base"], "ms", "<=", 1.5);
    else
        table.Failed(reload);

    const QByteArray capture =
        "capture " + QByteArray::number(gQuick ? 16 : 256) + " MB through RunVesk";
    if (run("capture", v)) {
        table.Relative(capture + ", speed", v["capture_ours"], v["capture_base"], "MB/s", ">=", 0.5,
                       0);
        table.Relative(capture + ", peak memory against the output", v["capture_peak"],
                       v["capture_size"], "MB", "<=", 3.2, 0);
    } else {
        table.Failed(capture + ", speed");
        table.Failed(capture + ", peak memory against the output");
    }

    const QByteArray live = "live pane, " + QByteArray(gQuick ? "1" : "20") + " MB in " +
                            Thousands(gQuick ? 20'000 : 400'000) + " lines then " +
                            Thousands(gQuick ? 500 : 10'000) + " redraws";
    if (run("livepane", v)) {
        table.Relative(live, v["live_ours"], v["live_base"], "s", "<=", 1.5);
        table.Absolute(live + ", longest time without handling events", v["live_stall"], "ms", 20,
                       1);
    } else {
        table.Failed(live);
        table.Failed(live + ", longest time without handling events");
    }

    const QByteArray idle =
        "live idle CPU, a tool silent for " + QByteArray(gQuick ? "0.5" : "5") + " s";
    if (run("idle", v))
        table.Absolute(idle, v["idle_cpu"], "s", 0.02, 3);
    else
        table.Failed(idle);

    const QByteArray latency =
        "live latency, " + QByteArray::number(gQuick ? 10 : 200) + " lines 20 ms apart";
    if (run("latency", v)) {
        table.Absolute(latency + ", median", v["latency_median"], "ms", 2);
        table.Absolute(latency + ", worst", v["latency_worst"], "ms", 20);
    } else {
        table.Failed(latency + ", median");
        table.Failed(latency + ", worst");
    }

    const QByteArray models = "LoadModels with " + Thousands(listRows) + " models";
    const QByteArray scaling =
        "LoadModels " + Thousands(listRows / 10) + " -> " + Thousands(listRows) + " models";
    if (run("models", v)) {
        table.Relative(models, v["models_ours"], v["models_base"], "ms", "<=", 0.7, 1);
        table.Relative(scaling, v["models_ours"], v["models_small"], "ms", "<=", 10.5, 1);
    } else {
        table.Failed(models);
        table.Failed(scaling);
    }

    const QByteArray settings = "LoadSettings with " + Thousands(otherRows) + " settings";
    if (run("settings", v))
        table.Relative(settings, v["settings_ours"], v["settings_base"], "ms", "<=", 0.7, 1);
    else
        table.Failed(settings);

    const QByteArray agents = "LoadAgents with " + Thousands(otherRows) + " agents";
    if (run("agents", v))
        table.Relative(agents, v["agents_ours"], v["agents_base"], "ms", "<=", 0.7, 1);
    else
        table.Failed(agents);

    // Each window in a process of its own, in turns, as resident memory varies between runs.
    const QByteArray resident = "resident memory after start-up";
    QList<double> ours;
    QList<double> baseline;
    for (int i = 0; i < (gQuick ? 1 : 3); ++i) {
        TValues own;
        if (run("rss-ours", own))
            ours.append(own["rss"]);
        TValues plain;
        if (run("rss-base", plain))
            baseline.append(plain["rss"]);
    }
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
    if (!message.contains(u"propagateSizeHints"))
        std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "",
                     qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(QuietMessages);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    gQuick = arguments.contains(QStringLiteral("--quick"));
    const qsizetype run = arguments.indexOf(QStringLiteral("--run"));
    if (run >= 0 && run + 1 < arguments.size())
        return RunChild(arguments.at(run + 1));
    return RunTable();
}
