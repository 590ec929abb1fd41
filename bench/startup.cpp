// Start-up: a new process to its first paint against a plain program's, a later window of a
// warm process against the same window given its content, in German against C, and Reload.
#include "bench.h"

#include "core/invocations.h"
#include "core/language.h"
#include "frame/mainform.h"

#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTranslator>
#include <QTreeView>

#include <memory>

namespace {

// --- a new process -----------------------------------------------------------------------

// From the start of the process to the first paint it reports, in ms; 0 when it reported none.
// platform: the toolkit's platform it starts on, empty for the one the figure's own runs on.
double FirstPaintMs(const QString &program, const QStringList &arguments, const QString &platform)
{
    QProcess child;
    if (!platform.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        child.setProcessEnvironment(environment);
    }
    const double start = NowMs();
    child.start(program, arguments);
    child.waitForFinished(-1);
    const QByteArray said = child.readAllStandardOutput();
    // Its complaints go on, but for the offscreen platform's one about size hints.
    for (const QByteArray &line : child.readAllStandardError().split('\n')) {
        if (!line.isEmpty() && !line.contains("propagateSizeHints"))
            std::fprintf(stderr, "%s\n", line.constData());
    }
    const qsizetype at = said.indexOf("PAINTED ");
    if (at < 0)
        return 0;
    return said.mid(at + 8).trimmed().toDouble() - start;
}

// --- a later window ----------------------------------------------------------------------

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

} // namespace

int RunNewProcess(const QString &platform)
{
    qputenv("VESK_BENCH_SETTINGS", "30");
    const QString ours = QStringLiteral(BENCH_PROGRAM);
    const QString plain = QStringLiteral(BENCH_PLAIN);
    const QStringList ourArguments{QStringLiteral("--vesk"), kStandIn};
    // The first start of each reads the libraries and fonts from disk.
    FirstPaintMs(ours, ourArguments, platform);
    FirstPaintMs(plain, {kStandIn}, platform);
    QList<double> own;
    QList<double> baseline;
    for (int i = 0; i < (gQuick ? 1 : 21); ++i) {
        own.append(FirstPaintMs(ours, ourArguments, platform));
        baseline.append(FirstPaintMs(plain, {kStandIn}, platform));
    }
    if (own.contains(0.0) || baseline.contains(0.0))
        return 1;
    Value("process_ours", Median(own));
    Value("process_base", Median(baseline));
    return 0;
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
        Await(form.ReloadButtonClick());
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
