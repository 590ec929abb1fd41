// The window in German, against the demo vesk: every text it composes, on every page, in both
// colour sets, during a download and in its questions, is German, and every caption still fits
// its control. The English of the catalogue is what must not be seen.
#include "apart.h"
#include "await.h"
#include "core/language.h"
#include "frame/mainform.h"
#include "pages/pagetable.h"
#include "shown.h"
#include "widgets/confirm.h"
#include "widgets/fitlabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// The English the window could show: every text in the catalogue and every string in the
// sources (so that a text nobody wrapped for translation is found too), in pieces between their
// placeholders. A piece of several words is looked for inside every text shown; a single word
// only as a whole text, and only capitalised (the tool's own output, which is English, has
// lower-case words like "ollama" that the sources name too). Pieces the German keeps as they are
// (Status, Agent, Version) tell nothing.
struct TEnglish
{
    QStringList Phrases;
    QStringList Words;
};

QStringList Pieces(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%[0-9n]|\\s{2,}|\\n"));
    QStringList pieces;
    for (QString piece : text.split(placeholder)) {
        piece = piece.trimmed();
        while (!piece.isEmpty() && QStringLiteral(".:,;()\"?>").contains(piece.back()))
            piece.chop(1);
        while (!piece.isEmpty() && QStringLiteral(".:,;()\"> ").contains(piece.front()))
            piece.remove(0, 1);
        if (piece.count(QRegularExpression(QStringLiteral("[A-Za-z]"))) >= 3)
            pieces.append(piece);
    }
    return pieces;
}

// Each message of the catalogue: its source and its translations.
QList<QPair<QString, QStringList>> ReadCatalogue()
{
    QFile file(QStringLiteral(VESK_SOURCE_DIR "/translations/vesk-settings_de.ts"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no catalogue at %s", qPrintable(file.fileName()));
    QXmlStreamReader xml(&file);
    QList<QPair<QString, QStringList>> messages;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"message") {
            messages.append(QPair<QString, QStringList>());
        } else if (xml.isStartElement() && xml.name() == u"source") {
            messages.last().first = xml.readElementText();
        } else if (xml.isStartElement() &&
                   (xml.name() == u"translation" || xml.name() == u"numerusform")) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!text.isEmpty())
                messages.last().second.append(text);
        }
    }
    return messages;
}

// The string literals of a C++ source, adjacent ones joined as the compiler joins them;
// comments and character literals left out.
QStringList LiteralsIn(const QString &code)
{
    QStringList literals;
    bool joinNext = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (code.mid(i, 2) == u"//") {
            i = code.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (code.mid(i, 2) == u"/*") {
            i = code.indexOf(QStringLiteral("*/"), i);
            if (i < 0)
                break;
            ++i;
        } else if (c == u'\'' && (i == 0 || !code.at(i - 1).isLetterOrNumber())) {
            for (++i; i < code.size() && code.at(i) != u'\''; ++i) {
                if (code.at(i) == u'\\')
                    ++i;
            }
        } else if (c == u'"') {
            QString text;
            for (++i; i < code.size() && code.at(i) != u'"'; ++i) {
                if (code.at(i) == u'\\' && i + 1 < code.size()) {
                    ++i;
                    text += code.at(i) == u'n' ? QChar(u'\n') : code.at(i);
                } else {
                    text += code.at(i);
                }
            }
            if (joinNext)
                literals.last() += text;
            else
                literals.append(text);
            joinNext = true;
            continue;
        } else if (!c.isSpace()) {
            joinNext = false;
        }
        if (c.isSpace() && joinNext)
            continue;
    }
    return literals;
}

QStringList ReadLiterals()
{
    QStringList literals;
    QDirIterator files(QStringLiteral(VESK_SOURCE_DIR "/src"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        literals += LiteralsIn(QString::fromUtf8(file.readAll()));
    }
    return literals;
}

// Words of the tool's own output that the sources look for, and which the window shows as the
// tool wrote them.
const QStringList kToolsWords{QStringLiteral("nothing is private")};

TEnglish ReadEnglish()
{
    const QList<QPair<QString, QStringList>> catalogue = ReadCatalogue();
    QStringList texts = ReadLiterals();
    for (const auto &message : catalogue)
        texts.append(message.first);
    // As a whole word or words: "Copyright" keeps no "Copy".
    const auto keptInGerman = [&catalogue](const QString &piece) {
        const QRegularExpression whole(QStringLiteral("(^|\\W)") +
                                       QRegularExpression::escape(piece) +
                                       QStringLiteral("($|\\W)"));
        for (const auto &[source, translations] : catalogue) {
            if (!source.contains(whole))
                continue;
            for (const QString &translation : translations) {
                if (translation.contains(whole))
                    return true;
            }
        }
        return false;
    };
    TEnglish english;
    for (const QString &text : texts) {
        for (const QString &piece : Pieces(text)) {
            if (keptInGerman(piece) || kToolsWords.contains(piece))
                continue;
            if (piece.contains(u' '))
                english.Phrases.append(piece);
            else if (piece.front().isUpper())
                english.Words.append(piece);
        }
    }
    english.Phrases.removeDuplicates();
    english.Words.removeDuplicates();
    return english;
}

// Every text a user or a screen reader meets in the window, each with where it was found.
QList<QPair<QString, QString>> TextsOf(QWidget *window)
{
    QList<QPair<QString, QString>> texts;
    const auto add = [&texts](const QObject *where, const QString &what, const QString &text) {
        if (!text.isEmpty())
            texts.append({where->objectName() + u' ' + what, text});
    };
    add(window, QStringLiteral("title"), window->windowTitle());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        add(widget, QStringLiteral("tooltip"), widget->toolTip());
        add(widget, QStringLiteral("name"), widget->accessibleName());
        add(widget, QStringLiteral("description"), widget->accessibleDescription());
        // Menus and context menus: the help button's, the command log's Copy.
        for (const QAction *action : widget->actions())
            add(widget, QStringLiteral("action"), action->text());
        if (auto *label = qobject_cast<QLabel *>(widget))
            add(widget, QStringLiteral("text"), label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add(widget, QStringLiteral("caption"), button->text());
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            add(widget, QStringLiteral("placeholder"), edit->placeholderText());
        if (auto *bar = qobject_cast<QProgressBar *>(widget); bar && bar->isVisible())
            add(widget, QStringLiteral("progress"), bar->text());
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(widget, QStringLiteral("tab"), tabs->tabText(i));
                add(widget, QStringLiteral("tab tooltip"), tabs->tabToolTip(i));
            }
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            const QAbstractItemModel *model = view->model();
            for (int column = 0; column < model->columnCount(); ++column) {
                add(widget, QStringLiteral("header"),
                    model->headerData(column, Qt::Horizontal).toString());
                for (int row = 0; row < model->rowCount(); ++row)
                    add(widget, QStringLiteral("cell"),
                        model->index(row, column).data().toString());
            }
        }
    }
    return texts;
}

// What the user would read in English, or an empty list.
QStringList EnglishIn(const QList<QPair<QString, QString>> &texts, const TEnglish &english)
{
    QStringList found;
    for (const auto &[where, text] : texts) {
        for (const QString &phrase : english.Phrases) {
            if (text.contains(phrase))
                found.append(where + QStringLiteral(": \"") + text + u'"');
        }
        for (const QString &word : english.Words) {
            if (text.trimmed() == word)
                found.append(where + QStringLiteral(": \"") + text + u'"');
        }
    }
    return found;
}

// The buttons whose caption is wider than the button, as the style draws it.
QStringList CutButtons(QWidget *window)
{
    QStringList cut;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        const QSize needed =
            button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
        // The window's own buttons leave room beside the caption too, at least a character's
        // width on each side; a box's keep the style's width.
        const int room =
            button->window() == window ? 2 * button->fontMetrics().averageCharWidth() : 0;
        if (needed.width() > button->width() || text.width() + room > button->width())
            cut.append(QStringLiteral("%1 \"%2\": %3 px for %4")
                           .arg(button->objectName(), button->text())
                           .arg(button->width())
                           .arg(needed.width()));
    }
    return cut;
}

// The buttons shown that are not as high as the bottom bar's Close, which is one row's height:
// a button stretched to a high row, or squeezed into a low one.
QStringList UnevenButtons(QWidget *window)
{
    const int height = window->findChild<QPushButton *>(QStringLiteral("FCloseButton"))->height();
    QStringList uneven;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->isVisible() && button->window() == window && button->height() != height)
            uneven.append(QStringLiteral("%1: %2 px high, Close %3 px")
                              .arg(button->objectName())
                              .arg(button->height())
                              .arg(height));
    }
    return uneven;
}

// The column headers whose title is wider than its column; the last column takes the rest of
// the list's width.
QStringList CutHeaders(QWidget *window)
{
    QStringList cut;
    for (QHeaderView *header : window->findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || header->model() == nullptr)
            continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column + 1 < header->count(); ++column) {
            const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
            const int needed = header->fontMetrics().horizontalAdvance(title) + 2 * margin;
            if (needed > header->sectionSize(column))
                cut.append(QStringLiteral("%1 \"%2\": %3 px for %4")
                               .arg(header->parent()->objectName(), title)
                               .arg(header->sectionSize(column))
                               .arg(needed));
        }
    }
    return cut;
}

} // namespace

class TestGerman : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void everyPageInBothColourSets_data();
    void everyPageInBothColourSets();
    void aDownloadAndItsQuestion();
    void theBarWholeAtTheLeastSizeDuringADownload();
    void theOtherQuestions();
    void aboutBoxAndCommandLog();
    void coreTextsAreTheirOwn();

private:
    template <typename T> T *Find(const char *name)
    {
        T *found = FForm->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QString Status() { return Find<QLabel>("FStatusLabel")->text(); }
    void Open(const QString &tab)
    {
        FForm = std::make_unique<TMainForm>(QStringList{QStringLiteral("--vesk"),
                                                        QStringLiteral(VESK_BUILD_DIR "/demo/vesk"),
                                                        QStringLiteral("--tab"), tab});
        AwaitRuns();
        QVERIFY(Shown(*FForm));
    }
    void CheckGerman(const char *when)
    {
        const QStringList english = EnglishIn(TextsOf(FForm.get()), FEnglish);
        QVERIFY2(english.isEmpty(),
                 qPrintable(QString::fromLatin1(when) + u'\n' + english.join(u'\n')));
    }
    void CheckFits()
    {
        const QStringList cut =
            CutButtons(FForm.get()) + UnevenButtons(FForm.get()) + CutHeaders(FForm.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    TEnglish FEnglish;
    std::unique_ptr<QTemporaryDir> FHome;
    std::unique_ptr<TMainForm> FForm;
};

void TestGerman::initTestCase()
{
    // Before the first window: the words of long lists are looked up once.
    QCOMPARE(InstallCatalogues({QStringLiteral("de-DE"), QStringLiteral("de")},
                               {QStringLiteral(VESK_BUILD_DIR "/translations")},
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
             QStringLiteral("de"));
    FEnglish = ReadEnglish();
    // The catalogue is read: the check below is not an empty one.
    QVERIFY(!FEnglish.Phrases.filter(QStringLiteral("Changes apply to the next vesk command"))
                 .isEmpty());
    QVERIFY(FEnglish.Words.contains(QStringLiteral("Reload")));
}

void TestGerman::init()
{
    FHome = std::make_unique<QTemporaryDir>();
    qputenv("VESK_DEMO_HOME", FHome->path().toLocal8Bit());
    qunsetenv("VESK_DEMO_FAST");
    ClearAskedConfirmations();
}

void TestGerman::cleanup()
{
    FForm.reset();
    SetConfirmAnswers({});
}

// The core library's texts are translated in contexts of its own: one named after a class of the
// window's would tie a plain function to a widget it never sees, and move with that class.
void TestGerman::coreTextsAreTheirOwn()
{
    const auto sources = [](const QString &folder) {
        QStringList texts;
        QDirIterator files(QStringLiteral(VESK_SOURCE_DIR "/src/") + folder,
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(file.fileName()));
            texts.append(QString::fromUtf8(file.readAll()));
        }
        return texts;
    };
    QStringList windowClasses;
    static const QRegularExpression declared(QStringLiteral(R"(\bclass (T\w+)\s*[:{])"));
    for (const char *folder : {"frame", "pages", "widgets", "platform"}) {
        for (const QString &text : sources(QString::fromLatin1(folder))) {
            for (const QRegularExpressionMatch &match : declared.globalMatch(text))
                windowClasses.append(match.captured(1));
        }
    }
    QVERIFY(windowClasses.contains(u"TSettingsPage"));
    QVERIFY(windowClasses.contains(u"TMainForm"));
    static const QRegularExpression context(
        QStringLiteral(R"re((?:translate|QT_TRANSLATE_NOOP|QT_TRANSLATE_N_NOOP)\(\s*"(\w+)")re"));
    QStringList contexts;
    for (const QString &text : sources(QStringLiteral("core"))) {
        for (const QRegularExpressionMatch &match : context.globalMatch(text))
            contexts.append(match.captured(1));
    }
    QVERIFY(!contexts.isEmpty());
    for (const QString &name : std::as_const(contexts))
        QVERIFY2(!windowClasses.contains(name), qPrintable(name));
}

void TestGerman::everyPageInBothColourSets_data()
{
    QTest::addColumn<QString>("tab");
    for (const TPageName &page : PageNames())
        QTest::newRow(page.Tab.toLatin1().constData()) << page.Tab;
}

void TestGerman::everyPageInBothColourSets()
{
    QFETCH(QString, tab);

    Open(tab);
    CheckGerman("dark");
    CheckFits();
    Find<QPushButton>("FThemeButton")->click();
    AwaitRuns();
    CheckGerman("light");
    CheckFits();
    // A problem in the status line, in the window's language too.
    Find<QPushButton>("FReloadButton")->click();
    AwaitRuns();
    CheckGerman("after Reload");
}

void TestGerman::aDownloadAndItsQuestion()
{
    Open(QStringLiteral("models"));
    Find<QLineEdit>("FModelEdit")->setText(QStringLiteral("gemma2:2b"));

    // The real question, its buttons from Qt's own catalogue, then the strip while it runs.
    QString question;
    QStringList buttons;
    QList<QPair<QString, QString>> running;
    bool queued = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (question.isEmpty()) {
                question = box->text();
                for (QAbstractButton *button : box->buttons())
                    buttons.append(button->text());
            }
            box->button(QMessageBox::Yes)->click();
        } else if (running.isEmpty() && Find<QProgressBar>("FRunProgress")->isVisible() &&
                   Find<QProgressBar>("FRunProgress")->text().contains(u'%')) {
            // A second model into the queue, which then shows under the strip; the click
            // comes after this turn, as its question's answer comes from here.
            if (!queued) {
                queued = true;
                Find<QLineEdit>("FModelEdit")->setText(QStringLiteral("qwen2.5:0.5b"));
                QTimer::singleShot(0, this,
                                   [this] { Find<QPushButton>("FDownloadButton")->click(); });
                return;
            }
            if (!Find<QWidget>("FDownloadQueuePanel")->isVisible())
                return;
            running = TextsOf(FForm.get());
            const QStringList cut = CutButtons(FForm.get());
            if (!cut.isEmpty())
                running.append({QStringLiteral("cut"), cut.join(u'\n')});
        }
    });
    poll.start();
    Find<QPushButton>("FDownloadButton")->click();
    AwaitRuns();
    poll.stop();

    QVERIFY2(question.startsWith(Apart("gemma2:2b") + " herunterladen?"), qPrintable(question));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    QVERIFY2(!running.isEmpty(), "the strip was never seen with its percentage");
    const QStringList english = EnglishIn(running, FEnglish);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
    for (const auto &[where, text] : running)
        QVERIFY2(where != u"cut", qPrintable(text));
    QCOMPARE(Status(), "Fertig: " + Apart("qwen2.5:0.5b"));
    CheckGerman("after the download");
}

// Each question the window asks, pre-answered No, in German.
// At 720 x 480 the status line and the run's name stand whole beside the run bar, each on two
// lines at most, and the bar's own text and the buttons' captions are not cut: the buttons and the
// bar give up their room first.
void TestGerman::theBarWholeAtTheLeastSizeDuringADownload()
{
    Open(QStringLiteral("models"));
    FForm->resize(720, 480);
    Find<QLineEdit>("FModelEdit")->setText(QStringLiteral("gemma2:2b"));
    SetConfirmAnswers({true});
    auto *progress = Find<QProgressBar>("FRunProgress");
    QStringList cut;
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (seen || !progress->isVisible() || !progress->text().contains(u'%'))
            return;
        seen = true;
        QApplication::processEvents(); // the bar laid out for the texts it now holds
        for (const char *name : {"FStatusLabel", "FRunLabel"}) {
            auto *label = Find<TFitLabel>(name);
            if (label->text().isEmpty() || label->ShownText() != label->text())
                cut.append(QStringLiteral("%1 \"%2\" shown as \"%3\"")
                               .arg(QString::fromLatin1(name), label->text(), label->ShownText()));
        }
        const int text = progress->fontMetrics().horizontalAdvance(progress->text());
        if (text > progress->width())
            cut.append(QStringLiteral("the bar's \"%1\" in %2 px")
                           .arg(progress->text())
                           .arg(progress->width()));
        cut += CutButtons(FForm.get());
    });
    poll.start();
    Find<QPushButton>("FDownloadButton")->click();
    AwaitRuns();
    poll.stop();
    QVERIFY(seen);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    QCOMPARE(FForm->width(), 720);
}

void TestGerman::theOtherQuestions()
{
    qputenv("VESK_DEMO_FAST", "1");
    Open(QStringLiteral("models"));
    auto *list = Find<QAbstractItemView>("FModelsList");
    list->setCurrentIndex(list->model()->index(0, 0));
    AwaitRuns();
    SetConfirmAnswers({false});
    Find<QPushButton>("FRemoveButton")->click();
    AwaitRuns();

    FForm->findChild<QTabWidget *>(QStringLiteral("FPages"))
        ->setCurrentWidget(Find<QWidget>("FUpdateTab"));
    AwaitRuns();
    Find<QPushButton>("FCheckUpdateButton")->click();
    AwaitRuns();
    SetConfirmAnswers({false});
    Find<QPushButton>("FUpdateNowButton")->click();
    AwaitRuns();

    const QStringList asked = AskedConfirmations();
    QCOMPARE(asked.size(), 2);
    const QStringList english = EnglishIn(
        {{QStringLiteral("remove"), asked.at(0)}, {QStringLiteral("update"), asked.at(1)}},
        FEnglish);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u'\n')));
    QVERIFY2(asked.at(0).endsWith(QStringLiteral(" von diesem Rechner entfernen?")),
             qPrintable(asked.at(0)));
    QVERIFY2(asked.at(1).startsWith(QStringLiteral("Veskara jetzt aktualisieren?")),
             qPrintable(asked.at(1)));
    CheckGerman("after the questions");
}

void TestGerman::aboutBoxAndCommandLog()
{
    qputenv("VESK_DEMO_FAST", "1");
    Open(QStringLiteral("models"));
    FForm->ShowAbout();
    FForm->ShowCommandLog();
    QTRY_VERIFY(Find<QWidget>("FAboutBox")->isVisible());
    QTRY_VERIFY(Find<QWidget>("FCommandLogWindow")->isVisible());
    CheckGerman("with the About box and the command log");
    CheckFits();
    QVERIFY2(Find<QWidget>("FAboutBox")->windowTitle().startsWith(QStringLiteral("Über ")),
             qPrintable(Find<QWidget>("FAboutBox")->windowTitle()));
}

QTEST_MAIN(TestGerman)
#include "test_german.moc"
