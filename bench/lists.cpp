// The lists: a read of the tool's list on a first read (the list was empty), on a changed list
// (every row moved one place, as when a model is added at the top) and on the same list again,
// against the same rows inserted from memory into widget items, the common way, and against a
// lazy table model over a plain split of the output, what a Qt program would write first. Then
// the memory a long list holds, and the settings filter's slowest key.
#include "bench.h"

#include "core/agents_text.h"
#include "core/invocations.h"
#include "core/models_text.h"
#include "core/run.h"
#include "core/settings_text.h"
#include "frame/mainform.h"
#include "pages/agents.h"
#include "pages/models.h"
#include "pages/settings.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

struct TListCase
{
    const char *Variable;    // how many rows the stand-in lists
    const char *Tab;         // the page the list is on
    const char *ListName;    // the list's control
    QList<QStringList> Runs; // the tool's runs the load makes, timed to be subtracted
    std::function<void(TMainForm &)> Load;
    int Fields;  // the least fields of a line that is a row
    int Columns; // the list's
    // A row's cell as the list shows it, made from the line's fields.
    std::function<QString(const QStringList &fields, int column)> Text;
};

TListCase ModelsCase()
{
    return {"VESK_BENCH_MODELS",
            "models",
            "FModelsList",
            {VeskArgs::ModelsList()},
            [](TMainForm &form) { Await(Find<TModelsPage>(&form, "FModelsTab")->LoadModels()); },
            3,
            3,
            [](const QStringList &fields, int column) {
                return column == 2 ? ModelSizeText(fields.at(2).toLongLong()) : fields.at(column);
            }};
}

TListCase SettingsCase()
{
    return {
        "VESK_BENCH_SETTINGS",
        "settings",
        "FSettingsList",
        {VeskArgs::ConfigRaw(), VeskArgs::PrivateStatus()},
        [](TMainForm &form) { Await(Find<TSettingsPage>(&form, "FSettingsTab")->LoadSettings()); },
        7,
        4,
        [](const QStringList &fields, int column) {
            return column == 2   ? SettingFromWord(fields.at(2))
                   : column == 3 ? SettingForWord(fields.at(3))
                                 : fields.at(column);
        }};
}

TListCase AgentsCase()
{
    return {"VESK_BENCH_AGENTS",
            "agents",
            "FAgentsList",
            {VeskArgs::AgentsList()},
            [](TMainForm &form) { Await(Find<TAgentsPage>(&form, "FAgentsTab")->LoadAgents()); },
            3,
            5,
            [](const QStringList &fields, int column) {
                switch (column) {
                case 0:
                    return AgentStatusText(fields.at(2));
                case 1:
                    return fields.at(1);
                case 2:
                    return fields.at(0);
                case 3:
                    return fields.value(3).isEmpty() ? QStringLiteral("-") : fields.at(3);
                default:
                    return AgentFoundAtText(fields.value(4), fields.value(5));
                }
            }};
}

TListCase Case(const QString &name)
{
    if (name == u"settings")
        return SettingsCase();
    if (name == u"agents")
        return AgentsCase();
    return ModelsCase();
}

// The lazy baseline: the output split into lines and fields, kept; a cell's text is made when
// the view asks for it.
class TLazyModel : public QAbstractTableModel
{
public:
    TLazyModel(const TListCase &list, QStringList captions, QObject *parent)
        : QAbstractTableModel(parent), FList(list), FCaptions(std::move(captions))
    {}

    void Read(const QString &output)
    {
        beginResetModel();
        FRows.clear();
        for (const QString &line : output.split(u'\n')) {
            QStringList fields = line.split(u'\t');
            if (fields.size() >= FList.Fields)
                FRows.append(std::move(fields));
        }
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(FRows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(FCaptions.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return FList.Text(FRows.at(index.row()), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QVariant();
        return FCaptions.value(section);
    }

private:
    const TListCase &FList;
    QStringList FCaptions;
    QList<QStringList> FRows;
};

QStringList Captions(const QTreeView *view)
{
    QStringList captions;
    const QAbstractItemModel *model = view->model();
    for (int column = 0; column < model->columnCount(); ++column)
        captions.append(model->headerData(column, Qt::Horizontal).toString());
    return captions;
}

// A list in the place and of the shape of view, hidden until shown in its stead.
template <typename TView> TView *ListLike(QTreeView *view)
{
    auto *list = new TView(view->parentWidget());
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setStretchLastSection(true);
    list->setPalette(view->palette());
    list->setGeometry(view->geometry());
    list->hide();
    return list;
}

void Shape(QTreeView *list, const QTreeView *view)
{
    for (int column = 0; column < view->model()->columnCount(); ++column)
        list->setColumnWidth(column, view->columnWidth(column));
}

// The one of the lists that is shown, painted.
void ShowOnly(QWidget *shown, std::initializer_list<QWidget *> hidden)
{
    for (QWidget *widget : hidden)
        widget->hide();
    shown->show();
    Settle();
}

QString Output(const TListCase &list, long count, int shift)
{
    qputenv(list.Variable, QByteArray::number(qlonglong(count)));
    qputenv("VESK_BENCH_SHIFT", QByteArray::number(shift));
    return Captured(kStandIn, list.Runs.first()).Output;
}

QList<QStringList> RowTexts(const TListCase &list, const QString &output)
{
    QList<QStringList> rows;
    for (const QString &line : output.split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() < list.Fields)
            continue;
        QStringList texts;
        for (int column = 0; column < list.Columns; ++column)
            texts.append(list.Text(fields, column));
        rows.append(texts);
    }
    return rows;
}

// The rows the list holds before the read that is timed, and those it reads then.
struct TReadCase
{
    long Before = 0;
    int BeforeShift = 0;
    long Count = 0;
};

TReadCase ReadCase(const QString &read, long count)
{
    if (read == u"first")
        return {0, 0, count};
    if (read == u"changed")
        return {count, 1, count};
    return {count, 0, count};
}

// The medians of each way to fill the list, in ms, ours with the tool's runs taken away: a
// difference for each turn, the runs timed right after the read, and the middle half of those
// differences, for how far they spread.
struct TListTimes
{
    double Ours = 0;
    double OursLow = 0;
    double OursHigh = 0;
    double Widgets = 0;
    double Lazy = 0;
};

TListTimes TimeList(const TListCase &list, const TReadCase &read, int repeats)
{
    qputenv(list.Variable, "0");
    TMainForm form({QStringLiteral("--vesk"), kStandIn, QStringLiteral("--tab"),
                    QString::fromLatin1(list.Tab)});
    ShowAndWait(&form);
    auto *view = Find<QTreeView>(&form, list.ListName);
    auto *items = ListLike<QTreeWidget>(view);
    items->setHeaderLabels(Captions(view));
    Shape(items, view);
    auto *lazyView = ListLike<QTreeView>(view);
    auto *lazy = new TLazyModel(list, Captions(view), lazyView);
    lazyView->setModel(lazy);
    Shape(lazyView, view);

    const QString beforeOutput = Output(list, read.Before, read.BeforeShift);
    const QString output = Output(list, read.Count, 0);
    const QList<QStringList> beforeRows = RowTexts(list, beforeOutput);
    const QList<QStringList> rows = RowTexts(list, output);

    const auto load = [&](long count, int shift) {
        qputenv(list.Variable, QByteArray::number(qlonglong(count)));
        qputenv("VESK_BENCH_SHIFT", QByteArray::number(shift));
        list.Load(form);
        Settle();
    };
    const auto insert = [&](const QList<QStringList> &texts) {
        items->setUpdatesEnabled(false);
        items->clear();
        QList<QTreeWidgetItem *> made;
        made.reserve(texts.size());
        for (const QStringList &row : texts)
            made.append(new QTreeWidgetItem(row));
        items->addTopLevelItems(made);
        items->setUpdatesEnabled(true);
        Settle();
    };
    const auto split = [&](const QString &text) {
        lazy->Read(text);
        Settle();
    };

    QList<double> ours, inserts, splits;
    for (int i = 0; i < repeats; ++i) {
        ShowOnly(view, {items, lazyView});
        load(read.Before, read.BeforeShift);
        double start = NowMs();
        load(read.Count, 0);
        const double loaded = NowMs() - start;
        if (view->model()->rowCount() != rows.size())
            std::exit(1);

        start = NowMs();
        for (const QStringList &arguments : list.Runs)
            Captured(kStandIn, arguments);
        ours.append(loaded - (NowMs() - start));

        ShowOnly(items, {view, lazyView});
        insert(beforeRows);
        start = NowMs();
        insert(rows);
        inserts.append(NowMs() - start);

        ShowOnly(lazyView, {view, items});
        split(beforeOutput);
        start = NowMs();
        split(output);
        splits.append(NowMs() - start);
        if (lazy->rowCount() != rows.size())
            std::exit(1);
    }
    std::sort(ours.begin(), ours.end());
    return {Median(ours), ours.at(ours.size() / 4), ours.at((ours.size() * 3) / 4), Median(inserts),
            Median(splits)};
}

} // namespace

int RunList(const QString &name, const QString &read, long count)
{
    const TListCase list = Case(name);
    // Long lists are timed fewer times; the short ones vary more from run to run.
    const int repeats = gQuick ? 1 : count >= 100'000 ? 9 : 21;
    const TListTimes times = TimeList(list, ReadCase(read, count), repeats);
    Value("list_ours", times.Ours);
    Value("list_ours_low", times.OursLow);
    Value("list_ours_high", times.OursHigh);
    Value("list_widgets", times.Widgets);
    Value("list_lazy", times.Lazy);
    return 0;
}

namespace {

// Types one key into the field and gives the time until the list has been laid out and painted.
double KeyMs(QLineEdit *field, QChar key)
{
    // The key's code as a keyboard gives it: the page takes a key of code 0 for one it used.
    const int code = key.isLetter() ? Qt::Key_A + (key.toLower().unicode() - u'a') : key.unicode();
    Settle();
    const double start = NowMs();
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(field, &release);
    Settle();
    return NowMs() - start;
}

// Ten keys: the first match nearly every row, the later ones fewer and fewer.
const QString kFilterKeys = QStringLiteral("value 1234");

} // namespace

// The memory the list holds after a first read of count rows, after a changed read and, for the
// settings, after a key typed into the filter, against the bytes of the tool's output.
int RunListMemory(const QString &name, long count)
{
    const TListCase list = Case(name);
    qputenv(list.Variable, "0");
    TMainForm form({QStringLiteral("--vesk"), kStandIn, QStringLiteral("--tab"),
                    QString::fromLatin1(list.Tab)});
    ShowAndWait(&form);
    qputenv(list.Variable, QByteArray::number(qlonglong(count)));
    qputenv("VESK_BENCH_SHIFT", "0");
    const double bytes = double(BareRun(list.Runs.first()).size()) / (1024.0 * 1024.0);
    Settle();
    const double before = ResidentMb();
    list.Load(form);
    Settle();
    const double first = ResidentMb() - before;
    qputenv("VESK_BENCH_SHIFT", "1");
    list.Load(form);
    Settle();
    const double changed = ResidentMb() - before;
    Value("memory_first", first);
    Value("memory_changed", changed);
    Value("memory_bytes", bytes);
    if (name == u"settings") {
        // Then the first key of the filter's figure, as a user types after a read.
        auto *filter = Find<QLineEdit>(&form, "FSettingsFilterEdit");
        filter->setFocus();
        Value("memory_key_ms", KeyMs(filter, kFilterKeys.front()));
        Value("memory_key", ResidentMb() - before);
    }
    return 0;
}

int RunFilter(long count)
{
    const TListCase list = SettingsCase();
    qputenv(list.Variable, QByteArray::number(qlonglong(count)));
    qputenv("VESK_BENCH_SHIFT", "0");
    TMainForm form({QStringLiteral("--vesk"), kStandIn});
    ShowAndWait(&form);
    auto *view = Find<QTreeView>(&form, list.ListName);
    auto *filter = Find<QLineEdit>(&form, "FSettingsFilterEdit");

    // The baseline: the toolkit's own filter proxy over the lazy model, matching any column.
    auto *plainView = ListLike<QTreeView>(view);
    auto *lazy = new TLazyModel(list, Captions(view), plainView);
    lazy->Read(Output(list, count, 0));
    auto *proxy = new QSortFilterProxyModel(plainView);
    proxy->setSourceModel(lazy);
    proxy->setFilterKeyColumn(-1);
    proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    plainView->setModel(proxy);
    Shape(plainView, view);
    auto *plainFilter = new QLineEdit(filter->parentWidget());
    plainFilter->setGeometry(filter->geometry());
    QObject::connect(plainFilter, &QLineEdit::textChanged, proxy,
                     &QSortFilterProxyModel::setFilterFixedString);

    // The slowest key of each turn, from a fresh read, as the user types after the list came;
    // the median of the turns.
    auto *page = Find<TSettingsPage>(&form, "FSettingsTab");
    const auto slowest = [page, &lazy, &list, count](QLineEdit *field) {
        field->setFocus();
        field->clear();
        Await(page->LoadSettings());
        lazy->Read(Output(list, count, 0));
        Settle();
        double longest = 0;
        for (const QChar key : kFilterKeys)
            longest = std::max(longest, KeyMs(field, key));
        if (field->text() != kFilterKeys)
            std::exit(1);
        field->clear();
        Settle();
        return longest;
    };
    QList<double> ours;
    QList<double> baseline;
    for (int turn = 0; turn < (gQuick ? 1 : 5); ++turn) {
        plainFilter->hide();
        ShowOnly(view, {plainView});
        ours.append(slowest(filter));
        plainFilter->show();
        plainFilter->raise();
        ShowOnly(plainView, {view});
        baseline.append(slowest(plainFilter));
    }
    Value("filter_ours", Median(ours));
    Value("filter_base", Median(baseline));
    return 0;
}
