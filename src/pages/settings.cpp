// The Settings page: its list and editor, reading the settings, saving and resetting one.
#include "pages/settings.h"

#include "core/invocations.h"
#include "core/rawoutput.h"
#include "core/run.h"
#include "core/toolfacts.h"
#include "pages/pagehost.h"
#include "widgets/builders.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>

namespace {

using TSettingColumn = TRecordModel<TSettingEntry>::TColumn;

const QList<TSettingColumn> &SettingColumns()
{
    static const QList<TSettingColumn> columns{
        {TSettingsPage::tr("Setting"), 170, [](const TSettingEntry &entry) { return entry.Key; }},
        {TSettingsPage::tr("Value"), 320, [](const TSettingEntry &entry) { return entry.Value; },
         TColumnShape::Fill},
        {TSettingsPage::tr("From"), 110,
         [](const TSettingEntry &entry) { return SettingFromWord(entry.Source); }},
        {TSettingsPage::tr("For"), 120,
         [](const TSettingEntry &entry) { return SettingForWord(entry.Scope); }},
    };
    return columns;
}

} // namespace

TSettingsPage::TSettingsPage(TPageHost &host, QWidget *parent) : TPage(parent), FHost(host)
{
    setObjectName(QStringLiteral("FSettingsTab"));
    setAccessibleName(tr("Settings"));
    auto *page = NewColumn(this, QMargins(4, 4, 4, 0), 4);

    FSettingsFilterEdit =
        NewFieldEdit(this, QStringLiteral("FSettingsFilterEdit"), tr("Filter settings"));
    FSettingsFilterEdit->setPlaceholderText(tr("Filter settings"));
    FSettingsFilterEdit->setClearButtonEnabled(true);
    // The toolkit's clear button has no name, and a screen reader would announce a bare button.
    for (QToolButton *clear : FSettingsFilterEdit->findChildren<QToolButton *>())
        clear->setAccessibleName(tr("Clear filter"));

    FSettings = new TRecordModel<TSettingEntry>(SettingColumns(), this);
    FSettingsList = NewReportList(this, QStringLiteral("FSettingsList"), tr("Settings"), FSettings,
                                  FSettings->Widths(), FSettings->FillColumn());

    // As high as its texts need; past the height it once had, the description is cut to a line.
    FEditorPanel = NewFittedPanel(this, QStringLiteral("FEditorPanel"), tr("Setting editor"), 150);
    auto *editor = NewColumn(FEditorPanel, QMargins(0, 6, 0, 0), 4);
    FSettingNameLabel =
        NewLabel(FEditorPanel, QStringLiteral("FSettingNameLabel"), tr("Setting name"), true);
    FSettingHelpLabel =
        NewLabel(FEditorPanel, QStringLiteral("FSettingHelpLabel"), tr("Setting description"));
    FSettingHelpLabel->setWordWrap(true);
    // Cut to one line when the editor has no room for it all, that line sits under the name.
    FSettingHelpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FSettingKindLabel =
        NewLabel(FEditorPanel, QStringLiteral("FSettingKindLabel"), tr("Values it takes"));
    FSettingKindLabel->setWordWrap(true); // a long list of choices or path must stay readable
    FEditRow = NewPanel(FEditorPanel, QStringLiteral("FEditRow"), tr("Value row"));
    FEditRow->setFixedHeight(32);
    NewRow(FEditRow);
    FResetButton = AddButton(FEditRow, QStringLiteral("FResetButton"), tr("Reset to default"), 140,
                             this, &TSettingsPage::ResetButtonClick);
    FSaveButton = AddButton(FEditRow, QStringLiteral("FSaveButton"), tr("Save"), 90, this,
                            &TSettingsPage::SaveButtonClick);
    FBrowseButton = AddButton(FEditRow, QStringLiteral("FBrowseButton"), tr("Browse..."), 90, this,
                              &TSettingsPage::BrowseButtonClick);
    FBrowseButton->setAccessibleDescription(tr("Choose a folder for the value"));
    FValueChoices = NewButton(FEditRow, QStringLiteral("FValueChoices"), tr("Choose"), 90);
    FValueChoices->setAccessibleDescription(tr("Pick one of the values this setting takes"));
    FValueChoicesMenu = new QMenu(FValueChoices);
    FValueChoicesMenu->setObjectName(QStringLiteral("FValueChoicesMenu"));
    FValueChoicesMenu->setAccessibleName(tr("Values"));
    FValueChoices->setMenu(FValueChoicesMenu);
    FValueChoices->hide();
    FBrowseButton->hide();
    FValueEdit = NewLineEdit(FEditRow, QStringLiteral("FValueEdit"), tr("Value"));
    editor->addWidget(FSettingNameLabel);
    editor->addWidget(FSettingHelpLabel);
    editor->addWidget(FSettingKindLabel);
    editor->addStretch(1);
    editor->addSpacing(2);
    editor->addWidget(FEditRow);

    page->addWidget(FSettingsFilterEdit);
    page->addWidget(NewListSplit(this, QStringLiteral("FSettingsSplitter"),
                                 tr("Divider between the settings and the editor"), FSettingsList,
                                 FEditorPanel),
                    1);

    FSettingsFilterEdit->installEventFilter(this);
    connect(FSettingsFilterEdit, &QLineEdit::textChanged, this, [this] { ApplySettingsFilter(); });
    ConnectSelectItem(FSettingsList, this,
                      [this](int row, bool selected) { SettingsListSelectItem(row, selected); });
    FValueEdit->installEventFilter(this);
    FSettingsList->installEventFilter(this);
    // A long list of choices is made into entries only when the menu opens.
    connect(FValueChoicesMenu, &QMenu::aboutToShow, this, [this] { FillValueChoices(); });
    connect(FValueChoicesMenu, &QMenu::triggered, this,
            [this](QAction *action) { ValueChoicesPick(action->data().toString()); });
    AddCopyEntry(FSettingsList, tr("Copy name"),
                 [this](int row) { return FSettings->Record(row).Key; });
    AddCopyEntry(FSettingsList, tr("Copy value"),
                 [this](int row) { return FSettings->Record(row).Value; });
    // Without a tool nothing is offered that would run it; the first read after one is found
    // sets them by the selection.
    if (!FHost.Facts().HasTool()) {
        FSaveButton->setEnabled(false);
        FResetButton->setEnabled(false);
    }
    SetTabOrder({FSettingsFilterEdit, FSettingsList, FValueEdit, FValueChoices, FBrowseButton,
                 FSaveButton, FResetButton});
}

void TSettingsPage::LoadSettings()
{
    const int before = SelectedSettingIndex();
    const QString selectedKey = before >= 0 ? FSettings->Record(before).Key : QString();

    const TRunResult config = FHost.RunVesk(VeskArgs::ConfigRaw());
    const bool read = config.Succeeded();
    // The last read lends its strings to the entries that did not change.
    FSettings->Reset(read ? ReadSettings(config.Output, FSettings->Records())
                          : QList<TSettingEntry>());
    if (!read) {
        FHost.Facts().SetLocation(LocationNotFoundText());
        FHost.ShowProblem(config.Output);
        ApplySettingsFilter(); // the filter matches no row now
        return;
    }
    TakeUserAndLocation();
    ApplySettingsFilter();
    ReadPrivateMode();
    SelectByKey(selectedKey);
    ShowSelectedSetting();

    if (FHost.StatusMark() == TLineMark::Plain)
        FHost.ShowMessage(SettingsSummary(FSettings->Size(), FHost.Facts().UserName()));
}

// A later line with the same key wins; a read without one leaves what the last read gave.
void TSettingsPage::TakeUserAndLocation()
{
    for (const TSettingEntry &entry : FSettings->Records()) {
        if (entry.Key == u"user")
            FHost.Facts().SetUserName(entry.Value);
        if (entry.Key == u"location")
            FHost.Facts().SetLocation(LocationText(entry.Value));
    }
}

// A private status that fails leaves the line and its mark as they were, without a word.
void TSettingsPage::ReadPrivateMode()
{
    const TRunResult status = FHost.RunVesk(VeskArgs::PrivateStatus());
    if (!status.Succeeded())
        return;
    FHost.Facts().SetPrivateMode(PrivateLineText(status.Output), PrivateLineMark(status.Output) == 1
                                                                     ? TLineMark::Warning
                                                                     : TLineMark::Plain);
}

// The setting selected before a read stays selected by its key, of two rows with that key the
// later. Only a row the filter shows is selected, so that Save and Enter never act on a setting
// the user cannot see; with none shown the editor stays empty.
void TSettingsPage::SelectByKey(const QString &key)
{
    int keep = -1;
    if (!key.isEmpty()) {
        for (int row = 0; row < FSettings->Size(); ++row) {
            if (!FSettingsList->isRowHidden(row, QModelIndex()) &&
                FSettings->Record(row).Key == key)
                keep = row;
        }
    }
    if (keep < 0)
        keep = FirstShownSettingRow();
    if (keep >= 0)
        FSettingsList->setCurrentIndex(FSettings->index(keep, 0));
}

int TSettingsPage::SelectedSettingIndex() const
{
    // Asked of the selection itself, which also holds a row that the filter hides: the editor
    // goes on working on that row. The entry is the first with the row's key.
    const int row = SelectedListRow(FSettingsList);
    if (row < 0)
        return -1;
    const QString &key = FSettings->Record(row).Key;
    for (qsizetype i = 0; i < FSettings->Size(); ++i) {
        if (FSettings->Record(int(i)).Key == key)
            return int(i);
    }
    return -1;
}

void TSettingsPage::ShowSelectedSetting()
{
    const int i = SelectedSettingIndex();
    FSaveButton->setEnabled(i >= 0);
    FResetButton->setEnabled(i >= 0 && FSettings->Record(i).Key != u"location");
    if (i < 0) {
        FSettingNameLabel->clear();
        FSettingHelpLabel->clear();
        FSettingKindLabel->clear();
        FValueEdit->clear();
        ShowValuePicker(QString());
        return;
    }
    const TSettingEntry &entry = FSettings->Record(i);
    FSettingNameLabel->setText(entry.Key);
    FSettingHelpLabel->setText(entry.Description);
    FSettingKindLabel->setText(DescribeKind(entry));
    FValueEdit->setText(entry.Value);
    ShowValuePicker(entry.Kind);
}

void TSettingsPage::ShowValuePicker(const QString &kind)
{
    FChoiceValues = KindValues(kind);
    FValueChoices->setVisible(!FChoiceValues.isEmpty());
    FBrowseButton->setVisible(KindTakesFolder(kind));
}

void TSettingsPage::FillValueChoices()
{
    FValueChoicesMenu->clear();
    for (const QString &value : FChoiceValues) {
        // The entry reads as the value itself: a "&" would otherwise mark the next letter.
        QAction *action =
            FValueChoicesMenu->addAction(QString(value).replace(u'&', QStringLiteral("&&")));
        action->setData(value);
    }
}

void TSettingsPage::ValueChoicesPick(const QString &value)
{
    // As if typed over the field: nothing is saved, and the field's own undo takes it back.
    FValueEdit->setFocus(Qt::OtherFocusReason);
    FValueEdit->selectAll();
    FValueEdit->insert(value);
}

void TSettingsPage::BrowseButtonClick()
{
    const int i = SelectedSettingIndex();
    if (i < 0)
        return;
    // Qt's dialog goes through the desktop's portal or its own chooser where one runs. Opened
    // without a loop of its own, so that a live run going on ends when it ends.
    auto *dialog = new QFileDialog(this, tr("Choose a folder"),
                                   BrowseStartFolder(TrimControl(FValueEdit->text())));
    dialog->setObjectName(QStringLiteral("FBrowseDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, key = FSettings->Record(i).Key](const QString &folder) {
                BrowseFolderChosen(key, folder);
            });
    dialog->open();
}

// A read while the chooser was open may have left another setting in the editor; the folder
// was chosen for this one.
void TSettingsPage::BrowseFolderChosen(const QString &key, const QString &folder)
{
    const int i = SelectedSettingIndex();
    if (i >= 0 && FSettings->Record(i).Key == key && !folder.isEmpty())
        ValueChoicesPick(QDir::toNativeSeparators(folder));
}

int TSettingsPage::FirstShownSettingRow() const
{
    for (int row = 0; row < FSettings->Size(); ++row) {
        if (!FSettingsList->isRowHidden(row, QModelIndex()))
            return row;
    }
    return -1;
}

void TSettingsPage::SettingsListKeyDown(int &key)
{
    // From a hidden current row the list's own Down counts as if it stood on the first row
    // shown and moves on to the second, skipping the first; Up, Home and End already land on a
    // row shown.
    const QModelIndex current = FSettingsList->currentIndex();
    if (key != Qt::Key_Down || !current.isValid() ||
        !FSettingsList->isRowHidden(current.row(), QModelIndex()))
        return;
    const int first = FirstShownSettingRow();
    if (first >= 0)
        FSettingsList->setCurrentIndex(FSettings->index(first, 0));
    key = kKeyConsumed;
}

void TSettingsPage::SettingsListSelectItem(int, bool selected)
{
    if (selected)
        ShowSelectedSetting();
}

void TSettingsPage::SaveButtonClick()
{
    const int i = SelectedSettingIndex();
    if (i < 0)
        return;
    const TSettingEntry before = FSettings->Record(i);
    const QString &key = before.Key;
    const QString value = TrimControl(FValueEdit->text());
    if (value == before.Value) {
        FHost.ShowMessage(tr("No change."));
        return;
    }

    // The window's own message, shown whole rather than as a refusal of the tool's.
    if (const QString problem = NotOneLineText(value); !problem.isEmpty()) {
        FHost.ShowProblem(problem);
        return;
    }
    const std::optional<QString> answer =
        SendChange(VeskArgs::ConfigSet(FHost.Facts().UserName(), key, value));
    if (!answer)
        return;
    const QString saved = tr("Saved: %1").arg(*answer);
    FHost.ShowMessage(saved);
    LoadSettings();
    FHost.ShowMessage(saved);
    OfferUndoOf(before);
}

void TSettingsPage::ResetButtonClick()
{
    const int i = SelectedSettingIndex();
    if (i < 0)
        return;

    const TSettingEntry before = FSettings->Record(i);
    const std::optional<QString> answer =
        SendChange(VeskArgs::ConfigReset(FHost.Facts().UserName(), before.Key));
    if (!answer)
        return;
    LoadSettings();
    FHost.ShowMessage(tr("Reset: %1").arg(*answer));
    OfferUndoOf(before);
}

// The one way a change reaches the tool: nothing is run when an argument could not reach it as
// it is, and the tool's refusal is the problem shown. Gives the tool's answer to a change it
// accepted.
std::optional<QString> TSettingsPage::SendChange(const QStringList &arguments)
{
    if (FHost.RefuseNotPassable(arguments))
        return std::nullopt;
    const TRunResult result = FHost.RunVesk(arguments);
    if (!result.Succeeded()) {
        FHost.ShowProblem(RefusalText(result.Output));
        return std::nullopt;
    }
    return result.Output;
}

void TSettingsPage::OfferUndoOf(const TSettingEntry &before)
{
    // Pressed, an undo that cannot be sent would only show the refusal.
    if (!NotPassableText(UndoArguments(FHost.Facts().UserName(), before)).isEmpty())
        return;
    FHost.OfferUndo([this, before] { UndoChange(before); });
}

void TSettingsPage::UndoChange(const TSettingEntry &before)
{
    const std::optional<QString> answer =
        SendChange(UndoArguments(FHost.Facts().UserName(), before));
    if (!answer) {
        OfferUndoOf(before); // nothing was put back, so it may be tried again
        return;
    }
    const QString undone = tr("Undone: %1").arg(*answer);
    FHost.ShowMessage(undone);
    // The setting put back is the one the editor shows, when the filter leaves it in view.
    for (int row = 0; row < FSettings->Size(); ++row) {
        if (FSettings->Record(row).Key == before.Key &&
            !FSettingsList->isRowHidden(row, QModelIndex())) {
            FSettingsList->setCurrentIndex(FSettings->index(row, 0));
            break;
        }
    }
    LoadSettings();
    // A read that failed says so, and leaves nothing to tell whether the setting is back.
    if (FHost.StatusMark() != TLineMark::Plain)
        return;
    if (const QString notBack = NotPutBackText(before, FSettings->Records()); !notBack.isEmpty())
        FHost.ShowProblem(notBack);
    else
        FHost.ShowMessage(undone);
}

void TSettingsPage::ValueEditKeyDown(int &key)
{
    if (key == Qt::Key_Return) {
        SaveButtonClick();
        key = kKeyConsumed;
    } else if (key == Qt::Key_Escape) {
        ShowSelectedSetting();
        key = kKeyConsumed;
    }
}

void TSettingsPage::ApplySettingsFilter()
{
    const QString filter = FSettingsFilterEdit->text();
    bool anyShown = false;
    // Rows are only hidden, never taken out: row i stays entry i, and a hidden row that is
    // selected stays selected, so the editor and its buttons go on working on it. A row is
    // touched only when it changes, so a read with no filter costs nothing here.
    for (int row = 0; row < FSettings->Size(); ++row) {
        const bool shown = SettingMatchesFilter(FSettings->Record(row), filter);
        if (FSettingsList->isRowHidden(row, QModelIndex()) == shown)
            FSettingsList->setRowHidden(row, QModelIndex(), !shown);
        anyShown = anyShown || shown;
    }
    // Without this a screen reader hears nothing when the list empties under the typing.
    FSettingsFilterEdit->setAccessibleDescription(
        anyShown || filter.isEmpty() ? QString() : tr("No setting matches the filter"));
}

void TSettingsPage::SettingsFilterEditKeyDown(int &key)
{
    if (key == Qt::Key_Return) {
        const int first = FirstShownSettingRow();
        if (first >= 0) {
            FSettingsList->setCurrentIndex(FSettings->index(first, 0));
            FValueEdit->setFocus(Qt::ShortcutFocusReason);
            FValueEdit->selectAll();
        }
        key = kKeyConsumed;
    } else if (key == Qt::Key_Down) {
        // The list is entered at a row the user can see: the selected one when the filter shows
        // it, else the first one shown, selected and in the editor as a click would put it.
        const int selected = SelectedListRow(FSettingsList);
        if (selected < 0 || FSettingsList->isRowHidden(selected, QModelIndex())) {
            const int first = FirstShownSettingRow();
            if (first >= 0)
                FSettingsList->setCurrentIndex(FSettings->index(first, 0));
        }
        FSettingsList->setFocus(Qt::TabFocusReason);
        key = kKeyConsumed;
    } else if (key == Qt::Key_Escape) {
        FSettingsFilterEdit->clear();
        key = kKeyConsumed;
    }
}

QString TSettingsPage::TabName() const
{
    return QStringLiteral("settings");
}

void TSettingsPage::Load()
{
    LoadSettings();
}

// The settings may have changed behind the window's back; they are read each time.
void TSettingsPage::Shown()
{
    LoadSettings();
}

void TSettingsPage::FocusFind()
{
    FocusFilter();
}

void TSettingsPage::FocusFilter()
{
    FSettingsFilterEdit->setFocus(Qt::ShortcutFocusReason);
    FSettingsFilterEdit->selectAll();
}

void TSettingsPage::ApplyColours(const TColourSet &colours)
{
    for (QWidget *widget : {static_cast<QWidget *>(this), FEditorPanel, FEditRow})
        PaintBackground(widget, colours.Background);
    PaintField(FSettingsList, colours);
    PaintField(FSettingsFilterEdit, colours);
    PaintField(FValueEdit, colours);
    // The filter's hint: the toolkit's grey would be lost on the dark field.
    PaintHint(FSettingsFilterEdit, colours.Muted);
    PaintText(FSettingNameLabel, colours.Text);
    PaintText(FSettingHelpLabel, colours.Text);
    PaintText(FSettingKindLabel, colours.Muted);
}

bool TSettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == FSettingsList) {
        int key = static_cast<QKeyEvent *>(event)->key();
        SettingsListKeyDown(key);
        if (key == kKeyConsumed)
            return true;
    }
    // Once the field has none of its own to undo (a Save by Enter leaves it so), Ctrl+Z goes on
    // to the window's undo of the last Save or Reset.
    if (event->type() == QEvent::ShortcutOverride && watched == FValueEdit &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo) &&
        !FValueEdit->isUndoAvailable())
        return true;
    if (event->type() == QEvent::KeyPress &&
        (watched == FValueEdit || watched == FSettingsFilterEdit)) {
        const auto *press = static_cast<QKeyEvent *>(event);
        // Enter on the keypad arrives as its own key; the tool's users mean the same by it.
        int key = press->key() == Qt::Key_Enter ? int(Qt::Key_Return) : press->key();
        if (watched == FValueEdit)
            ValueEditKeyDown(key);
        else
            SettingsFilterEditKeyDown(key);
        if (key == kKeyConsumed)
            return true;
    }
    return TPage::eventFilter(watched, event);
}
