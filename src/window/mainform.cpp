#include "window/mainform.h"

#include "bridge/invocations.h"
#include "bridge/locate.h"
#include "bridge/version_text.h"
#include "pages/update_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Buttons, the tab strip and scroll bars keep the toolkit's look in both colour sets: pinning
// their palette stops them from inheriting the window's colours.
void KeepToolkitLook(QWidget *widget)
{
    widget->setPalette(QApplication::palette(widget));
}

QWidget *NewPanel(QWidget *parent, const QString &name, const QString &accessibleName)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setAccessibleName(accessibleName);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel *NewLabel(QWidget *parent, const QString &name, const QString &accessibleName,
                 bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
    label->setTextFormat(Qt::PlainText); // the tool's texts are shown as they are, never as HTML
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QVBoxLayout *NewColumn(QWidget *owner, const QMargins &margins, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout *NewRow(QWidget *owner)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

QLineEdit *NewLineEdit(QWidget *row, const QString &name, const QString &accessibleName)
{
    auto *edit = new QLineEdit(row);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    static_cast<QBoxLayout *>(row->layout())->insertWidget(0, edit, 1);
    return edit;
}

// The row's filling control takes the space the buttons leave to their left.
void FillRow(QWidget *row, QWidget *filler)
{
    static_cast<QBoxLayout *>(row->layout())->insertWidget(0, filler, 1);
}

// Tab goes as the screen reads: the page tabs, each page top down and left to right, then the
// bottom bar. Each row's buttons are made from its right edge inwards, so the order of making
// alone would send Tab backwards through every row, and the first focus would go to Close.
void SetTabOrder(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace

TMainForm::TMainForm(const QStringList &arguments, QWidget *parent) : QWidget(parent)
{
    FVeskPath = LocateVesk(arguments);
    FDarkTheme = true;
    FVeskVersion.clear();

    QString output;
    if (RunVesk(VeskArgs::Version(), output) == 0)
        FVeskVersion = VersionFromOutput(output);

    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(WindowTitleText(FVeskVersion));
    resize(940, 620);
    setMinimumSize(720, 480);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    BuildFrame();
    BuildSettingsPage();
    BuildModelsPage();
    BuildUpdatePage();
    BuildAgentsPage();
    SetTabOrder({FSettingsList,     FValueEdit,      FSaveButton,    FResetButton,
                 FModelEdit,        FDownloadButton, FRemoveButton,  FModelsRefreshButton,
                 FFindModelsButton, FModelsList,     FModelsOutput,  FCheckUpdateButton,
                 FUpdateNowButton,  FUpdateOutput,   FConnectButton, FAgentsRefreshButton,
                 FAgentsList,       FAgentsOutput,   FReloadButton,  FThemeButton,
                 FCloseButton});
    FPages->setFocus(); // the page tabs take the first focus, where Tab would begin

    // The first page from --tab: chosen with the signals blocked, so PagesChange does not run.
    QWidget *first = FSettingsTab;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) != u"--tab")
            continue;
        const QString &value = arguments.at(i + 1);
        if (value == u"models")
            first = FModelsTab;
        else if (value == u"update")
            first = FUpdateTab;
        else if (value == u"agents")
            first = FAgentsTab;
    }
    {
        const QSignalBlocker blocker(FPages);
        FPages->setCurrentWidget(first);
    }

    ApplyTheme();
    LoadSettings();
    if (first == FModelsTab)
        LoadModels();
    else if (first == FAgentsTab)
        LoadAgents();
}

TMainForm::~TMainForm() = default;

QPushButton *TMainForm::AddButton(QWidget *row, const QString &caption, int width,
                                  void (TMainForm::*handler)())
{
    auto *button = new QPushButton(caption, row);
    button->setAccessibleName(caption);
    button->setFixedWidth(width);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding); // the row's full height
    button->setAutoDefault(false);
    KeepToolkitLook(button);
    // Each new button goes against the right edge, left of those made before it.
    static_cast<QBoxLayout *>(row->layout())->insertWidget(0, button);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

void TMainForm::BuildFrame()
{
    setAutoFillBackground(true);
    auto *window = NewColumn(this, QMargins(8, 8, 8, 8), 8);

    FHeaderPanel = NewPanel(this, QStringLiteral("FHeaderPanel"), QStringLiteral("Header"));
    FHeaderPanel->setFixedHeight(76);
    auto *header = NewColumn(FHeaderPanel, QMargins(0, 0, 0, 0), 4);
    FTitleLabel = NewLabel(FHeaderPanel, QStringLiteral("FTitleLabel"),
                           QStringLiteral("Veskara version"), true);
    FTitleLabel->setText(VersionHeaderText(FVeskVersion));
    FLocationLabel =
        NewLabel(FHeaderPanel, QStringLiteral("FLocationLabel"), QStringLiteral("Veskara folder"));
    FPrivateLabel =
        NewLabel(FHeaderPanel, QStringLiteral("FPrivateLabel"), QStringLiteral("Private mode"));
    FPrivateLabel->setProperty("mark", 0);
    header->addWidget(FTitleLabel);
    header->addWidget(FLocationLabel);
    header->addWidget(FPrivateLabel);
    header->addStretch(1);

    FBottomPanel = NewPanel(this, QStringLiteral("FBottomPanel"), QStringLiteral("Bottom bar"));
    FBottomPanel->setFixedHeight(30);
    NewRow(FBottomPanel);
    FCloseButton =
        AddButton(FBottomPanel, QStringLiteral("Close"), 90, &TMainForm::CloseButtonClick);
    FCloseButton->setObjectName(QStringLiteral("FCloseButton"));
    FThemeButton =
        AddButton(FBottomPanel, QStringLiteral("Light theme"), 110, &TMainForm::ThemeButtonClick);
    FThemeButton->setObjectName(QStringLiteral("FThemeButton"));
    FReloadButton =
        AddButton(FBottomPanel, QStringLiteral("Reload"), 90, &TMainForm::ReloadButtonClick);
    FReloadButton->setObjectName(QStringLiteral("FReloadButton"));
    FStatusLabel = NewLabel(FBottomPanel, QStringLiteral("FStatusLabel"), QStringLiteral("Status"));
    FStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FStatusLabel->setProperty("mark", 0);
    // A long message must not widen the window; it is cut at the bar's edge instead.
    FStatusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FillRow(FBottomPanel, FStatusLabel);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("FPages"));
    FPages->setAccessibleName(QStringLiteral("Pages"));
    KeepToolkitLook(FPages);
    FSettingsTab = NewPanel(nullptr, QStringLiteral("FSettingsTab"), QStringLiteral("Settings"));
    FModelsTab = NewPanel(nullptr, QStringLiteral("FModelsTab"), QStringLiteral("Local models"));
    FUpdateTab = NewPanel(nullptr, QStringLiteral("FUpdateTab"), QStringLiteral("Update"));
    FAgentsTab = NewPanel(nullptr, QStringLiteral("FAgentsTab"), QStringLiteral("Agents"));
    FPages->addTab(FSettingsTab, QStringLiteral("Settings"));
    FPages->addTab(FModelsTab, QStringLiteral("Local models"));
    FPages->addTab(FUpdateTab, QStringLiteral("Update"));
    FPages->addTab(FAgentsTab, QStringLiteral("Agents"));
    // currentChanged also fires when code picks the page; --tab blocks it, so this is the user.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { PagesChange(); });

    window->addWidget(FHeaderPanel);
    window->addWidget(FPages, 1);
    window->addWidget(FBottomPanel);
}

QTreeWidget *TMainForm::AddReportList(QWidget *page, const QString &name,
                                      const QList<QPair<QString, int>> &columns,
                                      void (TMainForm::*handler)(QTreeWidgetItem *, bool))
{
    auto *list = new QTreeWidget(page);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(false);
    list->header()->setStretchLastSection(true);
    QStringList headers;
    for (const auto &column : columns)
        headers.append(column.first);
    list->setHeaderLabels(headers);
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, columns.at(i).second);
    KeepToolkitLook(list->header());
    KeepToolkitLook(list->verticalScrollBar());
    KeepToolkitLook(list->horizontalScrollBar());
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list, handler] {
        const QList<QTreeWidgetItem *> selected = list->selectedItems();
        if (selected.isEmpty())
            (this->*handler)(list->currentItem(), false);
        else
            (this->*handler)(selected.first(), true);
    });
    return list;
}

QPlainTextEdit *TMainForm::AddOutputPane(QWidget *page, const QString &name,
                                         const QString &accessibleName)
{
    auto *pane = new QPlainTextEdit(page);
    pane->setObjectName(name);
    pane->setAccessibleName(accessibleName);
    pane->setReadOnly(true);
    pane->setUndoRedoEnabled(false); // a long download would otherwise keep every edit
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    pane->setFont(font);
    KeepToolkitLook(pane->verticalScrollBar());
    KeepToolkitLook(pane->horizontalScrollBar());
    return pane;
}

void TMainForm::BuildSettingsPage()
{
    auto *page = NewColumn(FSettingsTab, QMargins(4, 4, 4, 0), 4);

    FSettingsList = AddReportList(FSettingsTab, QStringLiteral("FSettingsList"),
                                  {{QStringLiteral("Setting"), 170},
                                   {QStringLiteral("Value"), 320},
                                   {QStringLiteral("From"), 110},
                                   {QStringLiteral("For"), 120}},
                                  &TMainForm::SettingsListSelectItem);
    FSettingsList->setAccessibleName(QStringLiteral("Settings"));

    FEditorPanel =
        NewPanel(FSettingsTab, QStringLiteral("FEditorPanel"), QStringLiteral("Setting editor"));
    FEditorPanel->setFixedHeight(150);
    auto *editor = NewColumn(FEditorPanel, QMargins(0, 6, 0, 0), 4);
    FSettingNameLabel = NewLabel(FEditorPanel, QStringLiteral("FSettingNameLabel"),
                                 QStringLiteral("Setting name"), true);
    FSettingHelpLabel = NewLabel(FEditorPanel, QStringLiteral("FSettingHelpLabel"),
                                 QStringLiteral("Setting description"));
    FSettingHelpLabel->setWordWrap(true);
    FSettingKindLabel = NewLabel(FEditorPanel, QStringLiteral("FSettingKindLabel"),
                                 QStringLiteral("Values it takes"));
    FSettingKindLabel->setWordWrap(true); // a long list of choices or path must stay readable
    FEditRow = NewPanel(FEditorPanel, QStringLiteral("FEditRow"), QStringLiteral("Value row"));
    FEditRow->setFixedHeight(32);
    NewRow(FEditRow);
    FResetButton =
        AddButton(FEditRow, QStringLiteral("Reset to default"), 140, &TMainForm::ResetButtonClick);
    FResetButton->setObjectName(QStringLiteral("FResetButton"));
    FSaveButton = AddButton(FEditRow, QStringLiteral("Save"), 90, &TMainForm::SaveButtonClick);
    FSaveButton->setObjectName(QStringLiteral("FSaveButton"));
    FValueEdit = NewLineEdit(FEditRow, QStringLiteral("FValueEdit"), QStringLiteral("Value"));
    FValueEdit->installEventFilter(this);
    editor->addWidget(FSettingNameLabel);
    editor->addWidget(FSettingHelpLabel);
    editor->addWidget(FSettingKindLabel);
    editor->addStretch(1);
    editor->addSpacing(2);
    editor->addWidget(FEditRow);

    page->addWidget(FSettingsList, 1);
    page->addWidget(FEditorPanel);
}

void TMainForm::BuildModelsPage()
{
    auto *page = NewColumn(FModelsTab, QMargins(4, 4, 4, 4), 4);

    FModelsTopPanel = NewPanel(FModelsTab, QStringLiteral("FModelsTopPanel"),
                               QStringLiteral("About local models"));
    FModelsTopPanel->setFixedHeight(70);
    auto *top = NewColumn(FModelsTopPanel, QMargins(0, 0, 0, 0), 0);
    FModelsHelpLabel =
        NewLabel(FModelsTopPanel, QStringLiteral("FModelsHelpLabel"), QStringLiteral("Help"));
    FModelsHelpLabel->setWordWrap(true);
    FModelsHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FModelsHelpLabel->setText(QStringLiteral(
        "Type a model and press Download. Ollama: a name such as llama3.2:3b or "
        "nomic-embed-text.  llama.cpp: hf:<user>/<repo> lists its .gguf files, "
        "hf:<user>/<repo>/<file>.gguf or a https link downloads one.  LocalAI: localai:<name>.  "
        "Big downloads take a while: the size is shown before and after."));
    top->addWidget(FModelsHelpLabel, 1);

    FModelsButtonRow =
        NewPanel(FModelsTab, QStringLiteral("FModelsButtonRow"), QStringLiteral("Model actions"));
    FModelsButtonRow->setFixedHeight(32);
    NewRow(FModelsButtonRow);
    FFindModelsButton = AddButton(FModelsButtonRow, QStringLiteral("Where to find models"), 170,
                                  &TMainForm::FindModelsButtonClick);
    FFindModelsButton->setObjectName(QStringLiteral("FFindModelsButton"));
    FModelsRefreshButton = AddButton(FModelsButtonRow, QStringLiteral("Refresh"), 90,
                                     &TMainForm::ModelsRefreshButtonClick);
    FModelsRefreshButton->setObjectName(QStringLiteral("FModelsRefreshButton"));
    FModelsRefreshButton->setAccessibleName(QStringLiteral("Refresh models"));
    FRemoveButton =
        AddButton(FModelsButtonRow, QStringLiteral("Remove"), 90, &TMainForm::RemoveButtonClick);
    FRemoveButton->setObjectName(QStringLiteral("FRemoveButton"));
    FDownloadButton = AddButton(FModelsButtonRow, QStringLiteral("Download"), 100,
                                &TMainForm::DownloadButtonClick);
    FDownloadButton->setObjectName(QStringLiteral("FDownloadButton"));
    FModelEdit =
        NewLineEdit(FModelsButtonRow, QStringLiteral("FModelEdit"), QStringLiteral("Model"));

    FModelsList = AddReportList(FModelsTab, QStringLiteral("FModelsList"),
                                {{QStringLiteral("Runner"), 110},
                                 {QStringLiteral("Model"), 480},
                                 {QStringLiteral("Size"), 110}},
                                &TMainForm::ModelsListSelectItem);
    FModelsList->setAccessibleName(QStringLiteral("Local models"));
    FModelsOutput =
        AddOutputPane(FModelsTab, QStringLiteral("FModelsOutput"), QStringLiteral("Models output"));
    FModelsOutput->setFixedHeight(150);

    page->addWidget(FModelsTopPanel);
    page->addWidget(FModelsButtonRow);
    page->addWidget(FModelsList, 1);
    page->addWidget(FModelsOutput);
}

void TMainForm::BuildUpdatePage()
{
    auto *page = NewColumn(FUpdateTab, QMargins(4, 4, 4, 4), 4);

    FUpdateTopPanel = NewPanel(FUpdateTab, QStringLiteral("FUpdateTopPanel"),
                               QStringLiteral("Installed version"));
    FUpdateTopPanel->setFixedHeight(64);
    NewRow(FUpdateTopPanel);
    FUpdateNowButton = AddButton(FUpdateTopPanel, QStringLiteral("Update now"), 120,
                                 &TMainForm::UpdateNowButtonClick);
    FUpdateNowButton->setObjectName(QStringLiteral("FUpdateNowButton"));
    FUpdateNowButton->setEnabled(false);
    FCheckUpdateButton = AddButton(FUpdateTopPanel, QStringLiteral("Check for updates"), 150,
                                   &TMainForm::CheckUpdateButtonClick);
    FCheckUpdateButton->setObjectName(QStringLiteral("FCheckUpdateButton"));
    FInstalledLabel = NewLabel(FUpdateTopPanel, QStringLiteral("FInstalledLabel"),
                               QStringLiteral("Installed version"), true);
    FInstalledLabel->setWordWrap(true);
    FInstalledLabel->setText(InstalledText(FVeskVersion));
    FillRow(FUpdateTopPanel, FInstalledLabel);

    FUpdateOutput =
        AddOutputPane(FUpdateTab, QStringLiteral("FUpdateOutput"), QStringLiteral("Update output"));
    FUpdateOutput->setPlainText(
        QStringLiteral("The update downloads the new version, checks its sha256 and runs its "
                       "setup on this\nVeskara folder. Your files stay; only the program is "
                       "replaced (the old one is kept in vesk/old/).\n"));

    page->addWidget(FUpdateTopPanel);
    page->addWidget(FUpdateOutput, 1);
}

void TMainForm::BuildAgentsPage()
{
    auto *page = NewColumn(FAgentsTab, QMargins(4, 4, 4, 4), 4);

    FAgentsTopPanel =
        NewPanel(FAgentsTab, QStringLiteral("FAgentsTopPanel"), QStringLiteral("About agents"));
    FAgentsTopPanel->setFixedHeight(56);
    auto *top = NewColumn(FAgentsTopPanel, QMargins(0, 0, 0, 0), 0);
    FAgentsHelpLabel =
        NewLabel(FAgentsTopPanel, QStringLiteral("FAgentsHelpLabel"), QStringLiteral("Help"));
    FAgentsHelpLabel->setWordWrap(true);
    FAgentsHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FAgentsHelpLabel->setText(QStringLiteral(
        "The AI agents found on this computer. \"Connected\" = its own global instruction file "
        "points to this Veskara. Pick one that is not connected and press Connect: a terminal "
        "opens with the agent, which reads the setup kit, shows what it will write and waits "
        "for your yes."));
    top->addWidget(FAgentsHelpLabel, 1);

    FAgentsButtonRow =
        NewPanel(FAgentsTab, QStringLiteral("FAgentsButtonRow"), QStringLiteral("Agent actions"));
    FAgentsButtonRow->setFixedHeight(32);
    NewRow(FAgentsButtonRow);
    FAgentsRefreshButton = AddButton(FAgentsButtonRow, QStringLiteral("Refresh"), 90,
                                     &TMainForm::AgentsRefreshButtonClick);
    FAgentsRefreshButton->setObjectName(QStringLiteral("FAgentsRefreshButton"));
    FAgentsRefreshButton->setAccessibleName(QStringLiteral("Refresh agents"));
    FConnectButton =
        AddButton(FAgentsButtonRow, QStringLiteral("Connect"), 110, &TMainForm::ConnectButtonClick);
    FConnectButton->setObjectName(QStringLiteral("FConnectButton"));
    FConnectButton->setEnabled(false);
    static_cast<QBoxLayout *>(FAgentsButtonRow->layout())->insertStretch(0, 1);

    FAgentsList = AddReportList(FAgentsTab, QStringLiteral("FAgentsList"),
                                {{QStringLiteral("Status"), 150},
                                 {QStringLiteral("Agent"), 190},
                                 {QStringLiteral("Slug"), 90},
                                 {QStringLiteral("Version"), 80},
                                 {QStringLiteral("Found at / note"), 360}},
                                &TMainForm::AgentsListSelectItem);
    FAgentsList->setAccessibleName(QStringLiteral("Agents"));
    FAgentsOutput =
        AddOutputPane(FAgentsTab, QStringLiteral("FAgentsOutput"), QStringLiteral("Agents output"));
    FAgentsOutput->setFixedHeight(130);

    page->addWidget(FAgentsTopPanel);
    page->addWidget(FAgentsButtonRow);
    page->addWidget(FAgentsList, 1);
    page->addWidget(FAgentsOutput);
}

void TMainForm::ShowProblem(const QString &text, bool problem)
{
    FStatusLabel->setText(problem ? QStringLiteral("Problem: ") + text : text);
    FStatusLabel->setToolTip(FStatusLabel->text()); // the whole text, when the bar cuts it
    FStatusLabel->setProperty("mark", problem ? 1 : 0);
    ApplyTheme();
}

void TMainForm::ReloadButtonClick()
{
    FStatusLabel->setProperty("mark", 0);
    QWidget *shown = FPages->currentWidget();
    if (shown == FModelsTab)
        LoadModels();
    else if (shown == FAgentsTab)
        LoadAgents();
    else
        LoadSettings();
}

void TMainForm::CloseButtonClick()
{
    close();
}

void TMainForm::PagesChange()
{
    QWidget *shown = FPages->currentWidget();
    if (shown == FModelsTab) {
        if (FModelsList->topLevelItemCount() == 0)
            LoadModels();
    } else if (shown == FAgentsTab) {
        if (FAgentsList->topLevelItemCount() == 0)
            LoadAgents();
    } else if (shown == FSettingsTab) {
        LoadSettings();
    }
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FValueEdit && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        // Enter on the keypad arrives as its own key; the tool's users mean the same by it.
        int key = press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter ? 13
                  : press->key() == Qt::Key_Escape                                ? 27
                                                                                  : press->key();
        ValueEditKeyDown(key);
        if (key == 0)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
