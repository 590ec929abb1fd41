// The Settings page: its list and editor, reading the settings, saving and resetting one.
#include "pages/settings.h"

#include "core/invocations.h"
#include "core/isolate.h"
#include "core/rawoutput.h"
#include "core/recordsort.h"
#include "core/run.h"
#include "core/toolfacts.h"
#include "pages/pagehost.h"
#include "platform/accessible.h"
#include "widgets/builders.h"
#include "widgets/keys.h"
#include "widgets/valuebehaviour.h"
#include "widgets/valuepicker.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

namespace {

// A kind that names more values than this offers them in a list to filter: a menu of thousands
// of entries takes seconds to open, and is read through one by one.
constexpr int kMenuMostValues = 30;

using TSettingColumn = TRecordModel<TSettingEntry>::TColumn;

constexpr int kValueColumn = 1;
constexpr int kFromColumn = 2;

// A screen reader hears how many settings the filter leaves once the typing pauses this long.
constexpr int kFilterPauseMs = 700;

const QList<TSettingColumn> &SettingColumns()
{
    static const QList<TSettingColumn> columns{
        {TSettingsPage::tr("Setting"), 170,
         [](const TRawRows &rows, qsizetype row) {
             return rows.Field(row, kSettingKey).toString();
         }},
        {TSettingsPage::tr("Value"), 320,
         [](const TRawRows &rows, qsizetype row) {
             return rows.Field(row, kSettingValue).toString();
         },
         TColumnShape::Fill},
        {TSettingsPage::tr("From"), 110,
         [](const TRawRows &rows, qsizetype row) {
             return SettingFromWord(rows.Field(row, kSettingSource));
         }},
        {TSettingsPage::tr("For"), 120,
         [](const TRawRows &rows, qsizetype row) {
             return SettingForWord(rows.Field(row, kSettingScope));
         }},
    };
    return columns;
}

} // namespace

TSettingsPage::TSettingsPage(TPageHost &host, QWidget *parent) : TPage(parent), FHost(host)
{
    setObjectName(QStringLiteral("FSettingsTab"));
    auto *page = NewColumn(this, QMargins(4, 4, 4, 0), 4);

    FFilterRow = NewPanel(this, QStringLiteral("FFilterRow"), tr("Filter row"));
    FFilterRow->setFixedHeight(32);
    NewRow(FFilterRow);
    FChangedOnlyButton =
        NewButton(FFilterRow, QStringLiteral("FChangedOnlyButton"), tr("Changed only"), 120);
    FChangedOnlyButton->setCheckable(true);
    FChangedOnlyButton->setToolTip(tr("Changed only (Alt+G)"));
    FChangedOnlyButton->setAccessibleDescription(
        tr("Shows only the settings whose value does not come from the default"));
    FSettingsShownLabel = NewLabel(FFilterRow, QStringLiteral("FSettingsShownLabel"),
                                   tr("How many settings the filter shows"));
    static_cast<QBoxLayout *>(FFilterRow->layout())->insertWidget(0, FSettingsShownLabel);
    FSettingsShownLabel->hide();
    FSettingsFilterEdit =
        NewFieldEdit(FFilterRow, QStringLiteral("FSettingsFilterEdit"), tr("Filter settings"));
    FillRow(FFilterRow, FSettingsFilterEdit);
    FSettingsFilterEdit->setPlaceholderText(tr("Filter settings"));
    FSettingsFilterEdit->setClearButtonEnabled(true);
    // The toolkit's clear button has no name, and a screen reader would announce a bare button.
    for (QToolButton *clear : FSettingsFilterEdit->findChildren<QToolButton *>())
        clear->setAccessibleName(tr("Clear filter"));

    FSettings =
        new TRecordModel<TSettingEntry>(SettingColumns(), SettingAt, this, SettingSearchFields());
    FShownSettings = new TRecordFilter<TSettingEntry>(FSettings, this);
    FSettings->SetMarks(
        [this](int row, int column, int role) { return SettingMark(row, column, role); });
    // By the texts the cells show, not by a value typed and not saved that stands in one.
    FSortedSettings = new TRecordSort(
        FShownSettings,
        [this](int row, int column) {
            return QVariant(SettingColumns().at(column).Text(FSettings->Rows(),
                                                             FShownSettings->SourceRow(row)));
        },
        this);
    FSettingsList = NewReportList(this, QStringLiteral("FSettingsList"), tr("Settings"),
                                  FSortedSettings, FSettings->Widths(), FSettings->FillColumn());
    MakeSortable(FSettingsList, FSortedSettings);
    FSettingsList->setAccessibleDescription(
        tr("Every setting of vesk config; the one chosen is shown below, to change or reset"));
    FNoMatchLabel = NewLabel(FSettingsList->viewport(), QStringLiteral("FNoMatchLabel"),
                             tr("Why the list is empty"));
    FNoMatchLabel->setWordWrap(true);
    FNoMatchLabel->setAlignment(Qt::AlignCenter);
    auto *noMatchPlace = new QVBoxLayout(FSettingsList->viewport());
    noMatchPlace->addWidget(FNoMatchLabel, 0, Qt::AlignCenter);
    FNoMatchLabel->hide();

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
    ReadMenuOnOpening(FValueChoicesMenu);
    FValueChoices->setMenu(FValueChoicesMenu);
    FValueChoices->hide();
    FValueChoicesPopup = new TValuePicker(this);
    FBrowseButton->hide();
    FValueEdit = NewLineEdit(FEditRow, QStringLiteral("FValueEdit"), tr("Value"));
    editor->addWidget(FSettingNameLabel);
    editor->addWidget(FSettingHelpLabel);
    editor->addWidget(FSettingKindLabel);
    editor->addStretch(1);
    editor->addSpacing(2);
    editor->addWidget(FEditRow);

    page->addWidget(FFilterRow);
    page->addWidget(NewListSplit(this, QStringLiteral("FSettingsSplitter"),
                                 tr("Divider between the settings and the editor"), FSettingsList,
                                 FEditorPanel),
                    1);

    FSettingsFilterEdit->installEventFilter(this);
    auto *filterPause = new QTimer(this);
    filterPause->setSingleShot(true);
    filterPause->setInterval(kFilterPauseMs);
    connect(FSettingsFilterEdit, &QLineEdit::textChanged, this, [this, filterPause] {
        ApplySettingsFilter();
        filterPause->start();
    });
    connect(filterPause, &QTimer::timeout, this, [this] {
        if (!FSettingsFilterEdit->hasFocus())
            return; // the user has gone on, and hears where to
        AnnounceFilterOutcome();
    });
    connect(FChangedOnlyButton, &QPushButton::clicked, this, [this] { ChangedOnlyButtonClick(); });
    // The captions carry no mnemonics; this stands in for one.
    auto *changedOnlyKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_G), this);
    changedOnlyKey->setContext(Qt::WindowShortcut); // a hidden page's key does not act
    connect(changedOnlyKey, &QShortcut::activated, this, [this] { FChangedOnlyButton->click(); });
    ConnectSelectItem(FSettingsList, this,
                      [this](int row, bool selected) { SettingsListSelectItem(row, selected); });
    FValueEdit->installEventFilter(this);
    connect(FValueEdit, &QLineEdit::textChanged, this, [this] { ValueEditChanged(); });
    // The entries are made only when the menu opens.
    connect(FValueChoicesMenu, &QMenu::aboutToShow, this, [this] { FillValueChoices(); });
    connect(FValueChoicesMenu, &QMenu::triggered, this,
            [this](QAction *action) { ValueChoicesPick(action->data().toString()); });
    connect(FValueChoices, &QPushButton::clicked, this, [this] { ValueChoicesClick(); });
    connect(FValueChoicesPopup, &TValuePicker::Picked, this,
            [this](const QString &value) { ValueChoicesPick(value); });
    AddCopyEntry(FSettingsList, tr("Copy name"),
                 [this](int row) { return ShownKey(row).toString(); });
    AddCopyEntry(FSettingsList, tr("Copy value"), [this](int row) {
        return FSettings->Rows().Field(RecordRow(row), kSettingValue).toString();
    });
    // For a terminal or another machine: the values as stored, not as typed and not saved.
    AddCopyEntry(FSettingsList, tr("Copy as command"),
                 [this](int row) { return SettingAsCommand(FSettings->Record(RecordRow(row))); });
    AddCopyEntry(FSettingsList, tr("Copy changed settings as commands"),
                 [this](int) { return ChangedSettingsAsCommands(FSettings->Rows()); });
    // Without a tool nothing is offered that would run it; the first read after one is found
    // sets them by the selection. A tool that turns out not to start at all is gone too.
    const auto toolChanged = [this] {
        if (!FHost.Facts().HasTool()) {
            FSaveButton->setEnabled(false);
            FResetButton->setEnabled(false);
        }
    };
    connect(&FHost.Facts(), &TToolFacts::ToolChanged, this, toolChanged);
    toolChanged();
    SetTabOrder({FSettingsFilterEdit, FChangedOnlyButton, FSettingsList, FValueEdit, FValueChoices,
                 FBrowseButton, FSaveButton, FResetButton});
    DescribeFilterOutcome();
}

TTask<> TSettingsPage::LoadSettings()
{
    const int before = SelectedSettingIndex();
    const QString selectedKey =
        before >= 0 ? FSettings->Rows().Field(before, kSettingKey).toString() : QString();

    const TRunResult config =
        co_await FHost.RunVesk(VeskArgs::ConfigRaw(), TRunWords(tr("Reading the settings"),
                                                                tr("the read of the settings")));
    const bool read = config.Succeeded();
    // The filter goes on showing the rows it finds among the new ones.
    FSettings->Reset(read ? ReadSettingRows(config.Output) : TRawRows());
    DescribeFilterOutcome();
    if (!read) {
        FHost.Facts().SetLocation(LocationNotFoundText());
        FHost.ShowProblem(config.Problem());
        co_return;
    }
    const QString pendingNote = TakeReadIntoPending();
    TakeUserAndLocation();
    co_await ReadPrivateMode();
    SelectByKey(selectedKey);
    ShowSelectedSetting();

    if (FHost.StatusMark() == TLineMark::Plain)
        FHost.ShowMessage(SettingsSummary(FSettings->Size(), CountNotAtDefault(FSettings->Rows()),
                                          FHost.Facts().UserName()));
    // Said once, for the read that found the change: the next reads find the edit over the value
    // it now stands against.
    if (!pendingNote.isEmpty())
        FHost.ShowMessage(pendingNote);
}

QString TSettingsPage::TakeReadIntoPending()
{
    if (FPending.isEmpty())
        return QString();
    QStringList changed;
    QStringList gone;
    for (auto edit = FPending.begin(); edit != FPending.end();) {
        const int i = EntryOf(edit.key());
        if (i < 0) {
            gone.append(edit.key());
            edit = FPending.erase(edit);
            continue;
        }
        const QString stored = FSettings->Rows().Field(i, kSettingValue).toString();
        if (stored != edit->Stored) {
            // Stored meanwhile as typed: nothing is left to save.
            if (edit->Typed == stored || TrimControl(edit->Typed) == stored) {
                edit = FPending.erase(edit);
                continue;
            }
            changed.append(edit.key());
            edit->Stored = stored;
        }
        ++edit;
    }
    changed.sort();
    gone.sort();
    for (QStringList *keys : {&changed, &gone}) {
        for (QString &key : *keys)
            key = Isolated(key);
    }
    QStringList notes;
    if (!changed.isEmpty())
        notes.append(tr("Changed meanwhile in vesk: %1. What you typed is kept, not saved.")
                         .arg(changed.join(QStringLiteral(", "))));
    if (!gone.isEmpty())
        notes.append(tr("No longer listed by vesk: %1. What you typed for it is dropped.")
                         .arg(gone.join(QStringLiteral(", "))));
    FSettings->MarksChanged();
    return notes.join(u' ');
}

int TSettingsPage::EntryOf(const QString &key) const
{
    const TRawRows &rows = FSettings->Rows();
    for (qsizetype i = 0; i < rows.Size(); ++i) {
        if (rows.Field(i, kSettingKey) == key)
            return int(i);
    }
    return -1;
}

int TSettingsPage::RecordRow(int shownRow) const
{
    const int filtered = FSortedSettings->SourceRow(shownRow);
    return filtered >= 0 ? FShownSettings->SourceRow(filtered) : -1;
}

QVariant TSettingsPage::SettingMark(int row, int column, int role) const
{
    if (column == kFromColumn && (role == Qt::FontRole || role == Qt::AccessibleDescriptionRole) &&
        !IsAtDefault(FSettings->Rows().Field(row, kSettingSource))) {
        if (role == Qt::AccessibleDescriptionRole)
            return tr("Not at its default");
        QFont font = FSettingsList->font();
        font.setWeight(QFont::DemiBold);
        return font;
    }
    if (FPending.isEmpty() || column != kValueColumn ||
        (role != Qt::DisplayRole && role != Qt::FontRole && role != Qt::AccessibleTextRole))
        return QVariant();
    const auto edit = FPending.constFind(FSettings->Rows().Field(row, kSettingKey).toString());
    if (edit == FPending.cend())
        return QVariant();
    if (role == Qt::FontRole) {
        QFont font = FSettingsList->font();
        font.setItalic(true);
        return font;
    }
    //: a value typed in the editor that is kept for the session but not sent to vesk
    if (role == Qt::DisplayRole)
        return tr("%1 (not saved)").arg(Isolated(edit->Typed));
    //: what a screen reader says of a value typed and not saved
    return CellReadAloud(SettingColumns().at(kValueColumn).Caption,
                         tr("%1, not saved").arg(Isolated(edit->Typed)));
}

void TSettingsPage::ValueEditChanged()
{
    if (FFillingEditor || FEditedKey.isEmpty())
        return;
    const int i = EntryOf(FEditedKey);
    if (i < 0)
        return;
    const QString stored = FSettings->Rows().Field(i, kSettingValue).toString();
    const QString typed = FValueEdit->text();
    // What Save would answer "No change." to is no edit.
    if (typed == stored || TrimControl(typed) == stored)
        FPending.remove(FEditedKey);
    else
        FPending.insert(FEditedKey, {typed, stored});
    FSettings->MarksChanged();
}

void TSettingsPage::DropPending(const QString &key)
{
    if (FPending.remove(key))
        FSettings->MarksChanged();
}

void TSettingsPage::DropUnsaved()
{
    FPending.clear();
    FSettings->MarksChanged();
    if (SelectedSettingIndex() >= 0)
        ShowSelectedSetting();
}

// In the list's order, as the user would save them one after the other; each save reads the
// settings again, so each is found by its key in the read before it.
TTask<bool> TSettingsPage::SaveUnsaved()
{
    QStringList keys;
    const TRawRows &rows = FSettings->Rows();
    for (qsizetype i = 0; i < rows.Size(); ++i) {
        const QString key = rows.Field(i, kSettingKey).toString();
        if (FPending.contains(key) && !keys.contains(key))
            keys.append(key);
    }
    for (const QString &key : keys) {
        const int i = EntryOf(key);
        const auto edit = FPending.constFind(key);
        if (i < 0 || edit == FPending.cend())
            continue;
        const bool saved = co_await SaveSetting(FSettings->Record(i), edit->Typed);
        if (!saved)
            co_return false;
    }
    co_return true;
}

// A later line with the same key wins; a read without one leaves what the last read gave.
void TSettingsPage::TakeUserAndLocation()
{
    const TRawRows &rows = FSettings->Rows();
    for (qsizetype row = 0; row < rows.Size(); ++row) {
        const QStringView key = rows.Field(row, kSettingKey);
        if (key == u"user")
            FHost.Facts().SetUserName(rows.Field(row, kSettingValue).toString());
        if (key == u"location")
            FHost.Facts().SetLocation(LocationText(rows.Field(row, kSettingValue).toString()));
    }
}

// A private status that fails leaves the line and its mark as they were, without a word.
TTask<> TSettingsPage::ReadPrivateMode()
{
    const TRunResult status = co_await FHost.RunVesk(
        VeskArgs::PrivateStatus(),
        TRunWords(tr("Reading private mode"), tr("the read of private mode")));
    if (!status.Succeeded())
        co_return;
    FHost.Facts().SetPrivateMode(PrivateLineText(status.Output), PrivateLineMark(status.Output));
}

// The setting selected before a read stays selected by its key, of two rows with that key the
// later, else the first row shown is; with none shown the editor stays empty. The list holds only
// the rows the filter shows, so Save and Enter never act on a setting the user cannot see.
void TSettingsPage::SelectByKey(const QString &key)
{
    int keep = -1;
    if (!key.isEmpty()) {
        for (int row = 0; row < FShownSettings->rowCount(); ++row) {
            if (ShownKey(row) == key)
                keep = row;
        }
    }
    SelectShownRow(qMax(keep, 0));
}

int TSettingsPage::ShownRowOf(const QString &key) const
{
    // Asked of every row shown as the user types, once the selected row has gone: only a row
    // whose key's hash has the key's byte is read, where the output holds it.
    const TRawRows &rows = FSettings->Rows();
    const QStringView text = rows.Text();
    const char keyByte = TSearchIndex::KeyByte(key);
    const int shown = FShownSettings->rowCount();
    for (int row = 0; row < shown; ++row) {
        const int source = FShownSettings->SourceRow(row);
        if (!FSettings->KeyByteMayBe(source, keyByte))
            continue;
        const QStringView rest = text.sliced(rows.LineStart(source));
        if (rest.size() > key.size() && rest.at(key.size()) == u'\t' && rest.startsWith(key))
            return FSortedSettings->ShownRow(row);
    }
    return -1;
}

QStringView TSettingsPage::ShownKey(int row) const
{
    return FSettings->Rows().Field(RecordRow(row), kSettingKey);
}

// A row past the end selects none.
void TSettingsPage::SelectShownRow(int row)
{
    if (row >= 0 && row < FSortedSettings->rowCount())
        FSettingsList->setCurrentIndex(FSortedSettings->index(row, 0));
}

int TSettingsPage::SelectedSettingIndex() const
{
    // The entry is the first with the selected row's key.
    const int row = SelectedListRow(FSettingsList);
    if (row < 0)
        return -1;
    const TRawRows &rows = FSettings->Rows();
    const QStringView key = ShownKey(row);
    for (qsizetype i = 0; i < rows.Size(); ++i) {
        if (rows.Field(i, kSettingKey) == key)
            return int(i);
    }
    return -1;
}

void TSettingsPage::ShowSelectedSetting()
{
    const int i = SelectedSettingIndex();
    FSaveButton->setEnabled(i >= 0);
    FResetButton->setEnabled(i >= 0 && FSettings->Rows().Field(i, kSettingKey) != u"location");
    FEditedKey = i >= 0 ? FSettings->Rows().Field(i, kSettingKey).toString() : QString();
    if (i < 0) {
        FSettingNameLabel->clear();
        FSettingHelpLabel->clear();
        FSettingKindLabel->clear();
        FFillingEditor = true;
        FValueEdit->clear();
        FFillingEditor = false;
        NameValueEdit(tr("Value"), QString());
        ShowValuePicker(QString());
        return;
    }
    const TSettingEntry entry = FSettings->Record(i);
    FSettingNameLabel->setText(entry.Key);
    FSettingHelpLabel->setText(entry.Description);
    FSettingKindLabel->setText(DescribeKind(entry));
    const auto edit = FPending.constFind(entry.Key);
    FFillingEditor = true;
    FValueEdit->setText(edit != FPending.cend() ? edit->Typed : entry.Value);
    FFillingEditor = false;
    // The field is reached by Tab past the labels above it, which a screen reader does not say.
    QStringList about{entry.Description, FSettingKindLabel->text()};
    about.removeAll(QString());
    NameValueEdit(tr("Value of %1").arg(Isolated(entry.Key)), about.join(u'\n'));
    ShowValuePicker(entry.Kind);
}

// Each change is an event a screen reader hears of, so only a change is made.
void TSettingsPage::NameValueEdit(const QString &name, const QString &description)
{
    if (FValueEdit->accessibleName() != name)
        FValueEdit->setAccessibleName(name);
    if (FValueEdit->accessibleDescription() != description)
        FValueEdit->setAccessibleDescription(description);
}

void TSettingsPage::ShowValuePicker(const QString &kind)
{
    // A read gives the kind of the setting in the editor again as the same text, and a kind may
    // name tens of thousands of values: they are made again only for another kind.
    if (kind != FChoiceKind) {
        FChoiceKind = kind;
        const TSettingKind read = TSettingKind::Read(kind);
        FChoiceValues = read.Values();
        FValueBehaviours = ValueBehaviours(read, [this] { OpenValueChoices(); });
    }
    FValueChoices->setVisible(!FChoiceValues.isEmpty());
    // Without a menu the button's click opens the list instead.
    FValueChoices->setMenu(FChoiceValues.size() <= kMenuMostValues ? FValueChoicesMenu : nullptr);
    FBrowseButton->setVisible(KindTakesFolder(kind));
}

// The value in the field, as Save would send it, is the one marked.
void TSettingsPage::FillValueChoices()
{
    FValueChoicesMenu->clear();
    FValueChoicesMenu->setAccessibleName(tr("Values of %1").arg(Isolated(FEditedKey)));
    const QString current = TrimControl(FValueEdit->text());
    for (const QString &value : FChoiceValues) {
        // The entry reads as the value itself: a "&" would otherwise mark the next letter.
        QAction *action =
            FValueChoicesMenu->addAction(QString(value).replace(u'&', QStringLiteral("&&")));
        action->setData(value);
        // Only the value marked is checkable, so that the menu reads as a list of values, not
        // of boxes to tick.
        action->setCheckable(value == current);
        action->setChecked(value == current);
    }
}

void TSettingsPage::OpenValueChoices()
{
    if (FValueChoices->isHidden())
        return;
    if (FValueChoices->menu() != nullptr)
        FValueChoices->showMenu();
    else
        ValueChoicesClick();
}

void TSettingsPage::ValueChoicesClick()
{
    if (FValueChoices->menu() == nullptr && !FChoiceValues.isEmpty())
        FValueChoicesPopup->Open(FValueChoices, FChoiceValues, TrimControl(FValueEdit->text()));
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
    // A Veskara folder is looked for where the one in use is, when there is one.
    QString start = BrowseStartFolder(TrimControl(FValueEdit->text()));
    if (const int location = EntryOf(QStringLiteral("location"));
        TSettingKind::Read(FSettings->Record(i).Kind).Sort == TSettingKind::TSort::Path &&
        location >= 0) {
        const QString folder = FSettings->Rows().Field(location, kSettingValue).toString();
        if (QDir::isAbsolutePath(folder) && QDir(folder).exists())
            start = folder;
    }
    auto *dialog = new QFileDialog(this, tr("Choose a folder"), start);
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
    if (i >= 0 && FSettings->Rows().Field(i, kSettingKey) == key && !folder.isEmpty())
        ValueChoicesPick(QDir::toNativeSeparators(folder));
}

void TSettingsPage::SettingsListSelectItem(int, bool selected)
{
    if (selected && !FFilteringList)
        ShowSelectedSetting();
}

TTask<> TSettingsPage::SaveButtonClick()
{
    const int i = SelectedSettingIndex();
    if (i < 0)
        co_return;
    co_await SaveSetting(FSettings->Record(i), FValueEdit->text());
}

TTask<bool> TSettingsPage::SaveSetting(TSettingEntry before, QString typed)
{
    const QString &key = before.Key;
    const QString value = TrimControl(typed);
    if (value == before.Value) {
        DropPending(key);
        FHost.ShowMessage(tr("No change."));
        co_return true;
    }

    // The window's own message, shown whole rather than as a refusal of the tool's.
    if (const QString problem = NotOneLineText(value); !problem.isEmpty()) {
        FHost.ShowProblem(problem);
        co_return false;
    }
    const std::optional<QString> answer = co_await SendChange(
        VeskArgs::ConfigSet(FHost.Facts().UserName(), key, value),
        TRunWords(tr("Saving %1").arg(Isolated(key)), tr("the saving of %1").arg(Isolated(key))));
    if (!answer)
        co_return false;
    DropPending(key);
    const QString saved = tr("Saved: %1").arg(Isolated(*answer));
    FHost.ShowMessage(saved);
    co_await LoadSettings();
    FHost.ShowMessage(saved);
    OfferUndoOf(before);
    co_return true;
}

TTask<> TSettingsPage::ResetButtonClick()
{
    const int i = SelectedSettingIndex();
    if (i < 0)
        co_return;

    const TSettingEntry before = FSettings->Record(i);
    const std::optional<QString> answer =
        co_await SendChange(VeskArgs::ConfigReset(FHost.Facts().UserName(), before.Key),
                            TRunWords(tr("Resetting %1").arg(Isolated(before.Key)),
                                      tr("the reset of %1").arg(Isolated(before.Key))));
    if (!answer)
        co_return;
    // The default was asked for in place of what was typed.
    DropPending(before.Key);
    co_await LoadSettings();
    FHost.ShowMessage(tr("Reset: %1").arg(Isolated(*answer)));
    OfferUndoOf(before);
}

// The one way a change reaches the tool: nothing is run when an argument could not reach it as
// it is, and the tool's refusal is the problem shown. Gives the tool's answer to a change it
// accepted.
TTask<std::optional<QString>> TSettingsPage::SendChange(QStringList arguments, TRunWords words)
{
    if (FHost.RefuseNotPassable(arguments))
        co_return std::nullopt;
    const TRunResult result = co_await FHost.RunVesk(arguments, words);
    if (!result.Succeeded()) {
        FHost.ShowProblem(RefusalText(result.Problem()));
        co_return std::nullopt;
    }
    co_return result.Output;
}

void TSettingsPage::OfferUndoOf(const TSettingEntry &before)
{
    // Pressed, an undo that cannot be sent would only show the refusal.
    if (!NotPassableText(UndoArguments(FHost.Facts().UserName(), before)).isEmpty())
        return;
    FHost.OfferUndo([this, before] { UndoChange(before); });
}

TTask<> TSettingsPage::UndoChange(TSettingEntry before)
{
    const std::optional<QString> answer = co_await SendChange(
        UndoArguments(FHost.Facts().UserName(), before),
        TRunWords(tr("Undoing the change of %1").arg(Isolated(before.Key)),
                  tr("the undoing of the change of %1").arg(Isolated(before.Key))));
    if (!answer) {
        OfferUndoOf(before); // nothing was put back, so it may be tried again
        co_return;
    }
    const QString undone = tr("Undone: %1").arg(Isolated(*answer));
    FHost.ShowMessage(undone);
    // The setting put back is the one the editor shows, when the filter leaves it in view.
    SelectShownRow(ShownRowOf(before.Key));
    co_await LoadSettings();
    // A read that failed says so, and leaves nothing to tell whether the setting is back.
    if (FHost.StatusMark() != TLineMark::Plain)
        co_return;
    if (const QString notBack = NotPutBackText(before, FSettings->Rows()); !notBack.isEmpty())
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
        const QString typed = FValueEdit->text();
        DropPending(FEditedKey);
        ShowSelectedSetting();
        // The field changes under the caret without a word: the reader hears what it holds now.
        if (FValueEdit->text() != typed)
            Announce(FValueEdit, tr("Put back: %1").arg(Isolated(FValueEdit->text())));
        key = kKeyConsumed;
    }
}

// The editor never works on a setting the filter hides: when the selected row goes, the first
// row shown takes its place, or with none shown the editor empties. A setting left in the editor
// by a click that only took the selection away stays while the filter shows it.
void TSettingsPage::ApplySettingsFilter()
{
    const bool wasSelected = SelectedListRow(FSettingsList) >= 0;
    // A view whose current row goes makes the next one current and selected, where the first
    // row shown is to take its place; what the view does meanwhile is not shown in the editor.
    FFilteringList = true;
    FShownSettings->SetFilter(FSettingsFilterEdit->text());
    if (FChangedOnlyButton->isChecked() != FChangedOnly) {
        FChangedOnly = FChangedOnlyButton->isChecked();
        if (FChangedOnly)
            FShownSettings->SetRowTest([this](int row) {
                return !IsAtDefault(FSettings->Rows().Field(row, kSettingSource));
            });
        else
            FShownSettings->SetRowTest(nullptr);
    }
    FFilteringList = false;
    DescribeFilterOutcome();
    const int selected = SelectedListRow(FSettingsList);
    const bool selectedEdited = selected >= 0 && ShownKey(selected) == FEditedKey;
    if (!FEditedKey.isEmpty() && ShownRowOf(FEditedKey) >= 0) {
        if (wasSelected && !selectedEdited)
            SelectShownRow(ShownRowOf(FEditedKey));
        else if (!wasSelected && selected >= 0)
            FSettingsList->clearSelection();
        return;
    }
    SelectShownRow(0);
    const int first = SelectedListRow(FSettingsList);
    if (first < 0 || ShownKey(first) != FEditedKey)
        ShowSelectedSetting();
}

void TSettingsPage::ChangedOnlyButtonClick()
{
    ApplySettingsFilter();
    AnnounceFilterOutcome();
}

void TSettingsPage::AnnounceFilterOutcome()
{
    QString heard = SettingsShownText(FShownSettings->rowCount(), FSettings->Size());
    // The list's place says it on the screen, where a reader does not look.
    if (!FNoMatchLabel->isHidden())
        heard += QStringLiteral(". ") + FNoMatchLabel->text();
    Announce(FSettingsFilterEdit, heard);
}

void TSettingsPage::DescribeFilterOutcome()
{
    // What the field is for, and that nothing matches when the list empties under the typing.
    QString description = tr("Shows only the settings that hold this text in their name, value, "
                             "description, kind, From or For");
    if (FShownSettings->rowCount() == 0 && !FSettingsFilterEdit->text().isEmpty())
        description += u'\n' + tr("No setting matches the filter");
    if (FSettingsFilterEdit->accessibleDescription() != description)
        FSettingsFilterEdit->setAccessibleDescription(description);

    const bool narrowing = !FSettingsFilterEdit->text().isEmpty() || FChangedOnly;
    const int shown = FShownSettings->rowCount();
    FSettingsShownLabel->setVisible(narrowing);
    if (narrowing)
        FSettingsShownLabel->setText(SettingsShownText(shown, FSettings->Size()));
    const bool none = narrowing && shown == 0 && FSettings->Size() > 0;
    if (none)
        FNoMatchLabel->setText(
            FSettingsFilterEdit->text().isEmpty()
                ? tr("No setting differs from its default.")
                : tr("No setting matches \"%1\".").arg(Isolated(FSettingsFilterEdit->text())));
    FNoMatchLabel->setVisible(none);
}

void TSettingsPage::SettingsFilterEditKeyDown(int &key)
{
    if (key == Qt::Key_Return) {
        if (FShownSettings->rowCount() > 0) {
            SelectShownRow(0);
            FValueEdit->setFocus(Qt::ShortcutFocusReason);
            // Taking the focus selects the whole text; a second selection would hide from a
            // screen reader the value the first one made it say.
            if (FValueEdit->selectedText() != FValueEdit->text())
                FValueEdit->selectAll();
        }
        key = kKeyConsumed;
    } else if (key == Qt::Key_Down) {
        // The list is entered at the selected row, else at the first, selected and in the editor
        // as a click would put it.
        if (SelectedListRow(FSettingsList) < 0)
            SelectShownRow(0);
        FSettingsList->setFocus(Qt::TabFocusReason);
        key = kKeyConsumed;
    } else if (key == Qt::Key_Escape) {
        FSettingsFilterEdit->clear();
        key = kKeyConsumed;
    }
}

TTask<> TSettingsPage::Load()
{
    return LoadSettings();
}

// The settings may have changed behind the window's back; they are read each time.
TTask<> TSettingsPage::Shown()
{
    return LoadSettings();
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
    FValueChoicesPopup->ApplyColours(colours);
    PaintText(FSettingNameLabel, colours.Text);
    PaintText(FSettingHelpLabel, colours.Text);
    PaintText(FSettingKindLabel, colours.Muted);
    PaintText(FSettingsShownLabel, colours.Muted);
    PaintText(FNoMatchLabel, colours.Muted);
}

bool TSettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Once the field has none of its own to undo (a Save by Enter leaves it so), Ctrl+Z goes on
    // to the window's undo of the last Save or Reset.
    if (event->type() == QEvent::ShortcutOverride && watched == FValueEdit &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo) &&
        !FValueEdit->isUndoAvailable())
        return true;
    if (watched == FValueEdit &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel)) {
        for (const auto &behaviour : FValueBehaviours) {
            if (event->type() == QEvent::KeyPress
                    ? behaviour->KeyPress(*FValueEdit, *static_cast<QKeyEvent *>(event))
                    : behaviour->Wheel(*FValueEdit, *static_cast<QWheelEvent *>(event)))
                return true;
        }
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == FValueEdit || watched == FSettingsFilterEdit)) {
        int key = KeyMeant(static_cast<QKeyEvent *>(event));
        if (watched == FValueEdit)
            ValueEditKeyDown(key);
        else
            SettingsFilterEditKeyDown(key);
        if (key == kKeyConsumed)
            return true;
    }
    return TPage::eventFilter(watched, event);
}
