// The baseline of the new-process start-up: a plain Qt program, as one would write it first,
// that runs the tool the same three times as the window's start-up and then shows a window of
// the same controls with the same texts: the header, four pages with their lists, fields, panes
// and buttons, and the bottom bar. The settings fill a plain item model.
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Starts the tool and blocks until it ends, since -1 sets no time limit. What comes back is its
// standard output alone, decoded as UTF-8 and with the outer white space cut, so a one-line answer
// can go straight into a label. The exit code is not looked at: a tool that cannot start just
// gives an empty string.
QString Run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAll()).trimmed();
}

// The page becomes the view's parent and frees it. The model stays with the owner it was created
// with, because setModel takes no ownership.
QTreeView *List(QWidget *page, QAbstractItemModel *model, const QList<int> &widths)
{
    auto *list = new QTreeView(page);
    list->setRootIsDecorated(false);
    // With equal heights the view need not measure each row to lay out the list.
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setModel(model);
    // The header has sections only once a model is set, so the widths must come after setModel;
    // before it they would be ignored.
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths.at(i));
    return list;
}

// Gives a model with no rows and one column for each caption. The owner frees it, so it has to
// live as long as the view showing it.
QStandardItemModel *Columns(QObject *owner, const QStringList &captions)
{
    auto *model = new QStandardItemModel(0, int(captions.size()), owner);
    model->setHorizontalHeaderLabels(captions);
    return model;
}

QPlainTextEdit *Pane(QWidget *page)
{
    auto *pane = new QPlainTextEdit(page);
    pane->setReadOnly(true);
    QFont font(QStringLiteral("Monospace"));
    // The hint makes the font matching fall back to a fixed-width face where no family of that
    // name is installed.
    font.setStyleHint(QFont::TypeWriter);
    pane->setFont(font);
    return pane;
}

// The text is copied into the label's string, so the caller's buffer need only last for the call.
QLabel *Help(QWidget *page, const char *text)
{
    auto *label = new QLabel(QString::fromLatin1(text), page);
    label->setWordWrap(true);
    return label;
}

// Adds the row to the column before returning it, so the row already belongs to the page. Callers
// then put something at index 0, left of the buttons, with stretch 1 so that it takes the spare
// width.
QHBoxLayout *Buttons(QVBoxLayout *column, std::initializer_list<const char *> captions)
{
    auto *row = new QHBoxLayout;
    for (const char *caption : captions)
        row->addWidget(new QPushButton(QString::fromLatin1(caption)));
    column->addLayout(row);
    return row;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString tool = QApplication::arguments().value(1);
    // The three runs follow one another, each waited for, so their whole time passes before any
    // widget is built.
    const QString version = Run(tool, {QStringLiteral("version")});
    const QString settings = Run(tool, {QStringLiteral("config"), QStringLiteral("--raw")});
    const QString privacy = Run(tool, {QStringLiteral("private"), QStringLiteral("status")});

    // Declared after the application, so it is destroyed first, as widgets must be. It takes its
    // child widgets and the models it owns with it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Veskara Settings - ") + version);
    window.resize(940, 620);
    auto *column = new QVBoxLayout(&window);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(QStringLiteral("Veskara Settings 1.5.0 - ") + version), 1);
    auto *help = new QToolButton;
    help->setText(QStringLiteral("?"));
    auto *helpMenu = new QMenu(help);
    // A tab in an action's text only sets the part after it in the shortcut column; it binds no
    // key.
    helpMenu->addAction(QStringLiteral("About Veskara Settings\tF1"));
    helpMenu->addAction(QStringLiteral("Command log\tCtrl+L"));
    help->setMenu(helpMenu);
    titleRow->addWidget(help);
    column->addLayout(titleRow);
    // Left empty here and filled in while the settings are read below.
    auto *location = new QLabel;
    column->addWidget(location);
    column->addWidget(new QLabel(QStringLiteral("Private mode: ") + privacy));

    auto *pages = new QTabWidget;
    column->addWidget(pages, 1);

    auto *settingsPage = new QWidget;
    auto *settingsColumn = new QVBoxLayout(settingsPage);
    auto *filter = new QLineEdit;
    filter->setPlaceholderText(QStringLiteral("Filter settings"));
    filter->setClearButtonEnabled(true);
    settingsColumn->addWidget(filter);
    QStandardItemModel *rows = Columns(&window, {QStringLiteral("Setting"), QStringLiteral("Value"),
                                                 QStringLiteral("From"), QStringLiteral("For")});
    // Kept from the first accepted row, to fill the name, help and value fields under the list.
    QString firstKey, firstValue, firstHelp;
    for (const QString &line : settings.split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        // The highest field read below is number 6, so a shorter line must be skipped. Empty
        // output splits into one line with one field and ends here too, leaving the list empty.
        if (fields.size() < 7)
            continue;
        // This row also sets the header label, then goes on into the list like the others.
        if (fields.at(0) == u"location")
            location->setText(QStringLiteral("Veskara at ") + fields.at(1));
        if (firstKey.isEmpty()) {
            firstKey = fields.at(0);
            firstValue = fields.at(1);
            firstHelp = fields.at(6);
        }
        // The first match wins: exactly "default", then a text starting with "environment", then
        // one naming settings.rec, and anything else counts as the user's file. A field
        // "environment X" thus shows as "environment", even if X held settings.rec.
        const QString from = fields.at(2) == u"default" ? QStringLiteral("default")
                             : fields.at(2).startsWith(u"environment")
                                 ? QStringLiteral("environment")
                             : fields.at(2).contains(u"settings.rec") ? QStringLiteral("changed")
                                                                      : QStringLiteral("your file");
        // The items stand in the order of the captions given to Columns, and the model takes
        // ownership of them.
        rows->appendRow(
            {new QStandardItem(fields.at(0)), new QStandardItem(fields.at(1)),
             new QStandardItem(from),
             new QStandardItem(fields.at(3) == u"shared" ? QStringLiteral("every agent")
                                                         : QStringLiteral("you only"))});
    }
    QTreeView *settingsList = List(settingsPage, rows, {170, 320, 110, 120});
    // Selects the row whose details are shown below. Without rows the index is invalid and nothing
    // is selected.
    settingsList->setCurrentIndex(rows->index(0, 0));
    settingsColumn->addWidget(settingsList, 1);
    auto *name = new QLabel(firstKey);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    settingsColumn->addWidget(name);
    // The temporary byte array lives until the end of this statement, long enough for Help to copy
    // it.
    settingsColumn->addWidget(Help(settingsPage, firstHelp.toUtf8().constData()));
    settingsColumn->addWidget(Help(settingsPage, "Lower case letters, digits, dot, dash, "
                                                 "underscore.   No default.   Stored in: "
                                                 "settings.rec"));
    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(new QLineEdit(firstValue), 1);
    // The first letter picks the buttons to hide: "Choose" and "Browse..." go, "Save" and "Reset
    // to default" stay. An explicit hide outlasts the later show of the window.
    for (const char *caption : {"Choose", "Browse...", "Save", "Reset to default"}) {
        auto *button = new QPushButton(QString::fromLatin1(caption));
        valueRow->addWidget(button);
        if (caption[0] == 'C' || caption[0] == 'B')
            button->hide();
    }
    settingsColumn->addLayout(valueRow);
    pages->addTab(settingsPage, QStringLiteral("Settings"));

    auto *modelsPage = new QWidget;
    auto *modelsColumn = new QVBoxLayout(modelsPage);
    modelsColumn->addWidget(
        Help(modelsPage,
             "Type a model and press Download. Ollama: a name such as llama3.2:3b or "
             "nomic-embed-text.  llama.cpp: hf:<user>/<repo> lists its .gguf files, "
             "hf:<user>/<repo>/<file>.gguf or a https link downloads one.  LocalAI: "
             "localai:<name>.  Big downloads take a while: the size is shown before and after."));
    Buttons(modelsColumn, {"Download", "Remove", "Refresh", "Where to find models"})
        ->insertWidget(0, new QLineEdit, 1);
    modelsColumn->addWidget(
        List(modelsPage,
             Columns(&window,
                     {QStringLiteral("Runner"), QStringLiteral("Model"), QStringLiteral("Size")}),
             {110, 480, 110}),
        1);
    modelsColumn->addWidget(Pane(modelsPage));
    pages->addTab(modelsPage, QStringLiteral("Local models"));

    auto *updatePage = new QWidget;
    auto *updateColumn = new QVBoxLayout(updatePage);
    Buttons(updateColumn, {"Check for updates", "Update now"})
        ->insertWidget(0, Help(updatePage, "Installed: vesk 2.4.1 (Veskara)"), 1);
    QPlainTextEdit *updateOutput = Pane(updatePage);
    updateOutput->setPlainText(
        QStringLiteral("The update downloads the new version, checks its sha256 and runs its "
                       "setup on this\nVeskara folder. Your files stay; only the program is "
                       "replaced (the old one is kept in vesk/old/).\n"));
    updateColumn->addWidget(updateOutput, 1);
    pages->addTab(updatePage, QStringLiteral("Update"));

    auto *agentsPage = new QWidget;
    auto *agentsColumn = new QVBoxLayout(agentsPage);
    agentsColumn->addWidget(Help(
        agentsPage,
        "The AI agents found on this computer. \"Connected\" = its own global instruction file "
        "points to this Veskara. Pick one that is not connected and press Connect: a terminal "
        "opens with the agent, which reads the setup kit, shows what it will write and waits "
        "for your yes."));
    // The stretch in front pushes both buttons to the right edge.
    Buttons(agentsColumn, {"Refresh", "Connect"})->insertStretch(0, 1);
    agentsColumn->addWidget(
        List(agentsPage,
             Columns(&window,
                     {QStringLiteral("Status"), QStringLiteral("Agent"), QStringLiteral("Slug"),
                      QStringLiteral("Version"), QStringLiteral("Found at / note")}),
             {150, 190, 90, 80, 360}),
        1);
    agentsColumn->addWidget(Pane(agentsPage));
    pages->addTab(agentsPage, QStringLiteral("Agents"));

    auto *bottom = new QHBoxLayout;
    // The count is taken after the loop has filled the model, so it covers just the accepted
    // lines.
    bottom->addWidget(new QLabel(QStringLiteral("%1 settings. Changes apply to the next vesk "
                                                "command. You change them as \"bench\".")
                                     .arg(rows->rowCount())),
                      1);
    for (const char *caption : {"Undo", "Stop"})
        bottom->addWidget(new QPushButton(QString::fromLatin1(caption)));
    auto *bar = new QProgressBar;
    bottom->addWidget(bar);
    // Index 0 is the label, so 1 and 2 are "Undo" and "Stop"; adding a widget before them would
    // shift these numbers. The cast gives the list one element type. Hidden widgets take no room
    // in the row.
    for (QWidget *hidden :
         {bottom->itemAt(1)->widget(), bottom->itemAt(2)->widget(), static_cast<QWidget *>(bar)})
        hidden->hide();
    for (const char *caption : {"Reload", "Light theme", "Close"})
        bottom->addWidget(new QPushButton(QString::fromLatin1(caption)));
    column->addLayout(bottom);

    // Showing only queues the first painting; it happens once exec runs the event loop, which ends
    // when the window is closed.
    window.show();
    return QApplication::exec();
}
