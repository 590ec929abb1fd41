// What a user of the Orca screen reader hears: tests/under-orca starts a private desktop session
// with Orca listening and runs this program in it, which starts the real window on the demo
// vesk, drives it by keys alone as a blind user would (xdotool), and reads what Orca said from
// its debug log. Each step waits for the words it expects, with bounds generous enough for a
// loaded machine and the sanitizer build, never for a fixed time.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A wait for Orca: it handles the window's events at its own pace, after the window's.
constexpr int kHeardMs = 60'000;

// Orca's utterances, read from its debug log as it grows. Each is a "SPEECH OUTPUT: '...'" line;
// one with line breaks goes on over lines indented by 18 spaces, and ends at the quote before
// the voice that Orca gives it, if any.
class TOrcaLog
{
public:
    explicit TOrcaLog(const QString &path) : FFile(path) {}

    bool Open() { return FFile.open(QIODevice::ReadOnly); }

    // The keys that Orca has seen pressed or let go, by their names, in turn.
    const QStringList &Keys()
    {
        Said();
        return FKeys;
    }

    // The controls that Orca has seen take the focus, each as its name and role ("Save push
    // button"), in turn.
    const QStringList &Focused()
    {
        Said();
        return FFocused;
    }

    const QStringList &Said()
    {
        FRest += FFile.readAll();
        qsizetype end;
        while ((end = FRest.indexOf('\n')) >= 0) {
            Take(QString::fromUtf8(FRest.first(end)));
            FRest.remove(0, end + 1);
        }
        return FSaid;
    }

private:
    void Take(const QString &line)
    {
        static const QRegularExpression head(
            QStringLiteral(R"(^[0-9:.]+ - SPEECH OUTPUT: '(.*)$)"));
        static const QRegularExpression tail(QStringLiteral(R"(^(.*)' ?(\{.*\})?$)"));
        static const QRegularExpression key(
            QStringLiteral(R"(^vvvvv PROCESS ATSPI_KEY_(PRESSED|RELEASED)_EVENT: '(.*)' \()"));
        static const QRegularExpression focused(QStringLiteral(
            R"(OBJECT EVENT: object:state-changed:focused \(1, 0, \[([^|]*) \| (.*)\]\)$)"));
        if (const QRegularExpressionMatch seen = key.match(line); seen.hasMatch())
            FKeys.append(seen.captured(2));
        if (const QRegularExpressionMatch seen = focused.match(line); seen.hasMatch())
            FFocused.append(seen.captured(2) + u' ' + seen.captured(1));
        QString text;
        if (FOpen) {
            if (!line.startsWith(QString(18, u' '))) {
                FSaid.append(FPart.join(u' '));
                FOpen = false;
                Take(line);
                return;
            }
            text = line.mid(18);
        } else {
            const QRegularExpressionMatch match = head.match(line);
            if (!match.hasMatch())
                return;
            text = match.captured(1);
        }
        const QRegularExpressionMatch last = tail.match(text);
        if (last.hasMatch()) {
            FPart.append(last.captured(1));
            FSaid.append(FPart.join(u' '));
            FPart.clear();
            FOpen = false;
        } else {
            FPart.append(text);
            FOpen = true;
        }
    }

    QFile FFile;
    QByteArray FRest;
    QStringList FSaid;
    QStringList FKeys;
    QStringList FFocused;
    QStringList FPart;
    bool FOpen = false;
};

} // namespace

class TestOrca : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void heardByKeysAlone();

private:
    // Keys as xdotool names them, pressed in turn.
    void Press(const QStringList &keys);
    void Type(const QString &text);
    // Tab that many times; the caller then waits for Orca to say where the focus went.
    void Tabs(int count);
    // Tab until Orca has seen the control take the focus ("Light theme push button"). Each Tab
    // waits for Orca to have seen the focus move, not to have said something: Orca may say
    // where one Tab went only after the next was pressed.
    void TabTo(const QString &control);
    // The utterances since the mark, and whether one holds the phrase.
    QStringList SaidSince(qsizetype mark);
    bool Heard(qsizetype mark, const QString &phrase);
    // The first utterance since the mark that holds the phrase; -1: none.
    qsizetype HeardAt(qsizetype mark, const QString &phrase);
    // Whether one utterance is that and nothing more.
    bool HeardAlone(qsizetype mark, const QString &utterance);
    qsizetype Mark() { return FLog->Said().size(); }

    std::unique_ptr<TOrcaLog> FLog;
    QTemporaryDir FHome;
};

void TestOrca::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("ORCA_LOG") && !qEnvironmentVariableIsEmpty("DISPLAY"),
             "run through tests/under-orca");
    FLog = std::make_unique<TOrcaLog>(qEnvironmentVariable("ORCA_LOG"));
    QVERIFY(FLog->Open());
    QVERIFY(FHome.isValid());
}

// Each key is pressed once Orca has seen the one before it, pressed or let go. The toolkit hands
// a key to the window when Orca has not answered for it within 100 ms; a key that the window has
// handled before Orca heard of it is one whose effect Orca takes for another key's. Either is
// enough: a key that a shortcut takes is never seen pressed, and the letting go of one that
// closes a menu or a box can go to the window that has gone.
void TestOrca::Press(const QStringList &keys)
{
    for (const QString &key : keys) {
        const qsizetype seen = FLog->Keys().size();
        const qsizetype said = Mark();
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), QStringList{"key", "--delay", "80", key});
        QVERIFY(xdotool.waitForFinished(30'000));
        QCOMPARE(xdotool.exitCode(), 0);
        const QString name = key == u"KP_Add" ? QStringLiteral("+") : key.section(u'+', -1);
        QTRY_VERIFY2_WITH_TIMEOUT(
            FLog->Keys().mid(seen).contains(name),
            qPrintable(QStringLiteral("Orca never saw %1; it saw since: %2; it said since: %3")
                           .arg(key, FLog->Keys().mid(seen).join(u' '),
                                SaidSince(said).join(QStringLiteral(" | ")))),
            kHeardMs);
    }
}

void TestOrca::Type(const QString &text)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {"type", "--delay", "120", text});
    QVERIFY(xdotool.waitForFinished(60'000));
    QCOMPARE(xdotool.exitCode(), 0);
}

QStringList TestOrca::SaidSince(qsizetype mark)
{
    return FLog->Said().mid(mark);
}

bool TestOrca::HeardAlone(qsizetype mark, const QString &utterance)
{
    const QStringList said = SaidSince(mark);
    return std::any_of(said.cbegin(), said.cend(), [&utterance](QString text) {
        return text.remove(QChar(0x2068)).remove(QChar(0x2069)).trimmed() == utterance;
    });
}

qsizetype TestOrca::HeardAt(qsizetype mark, const QString &phrase)
{
    const QStringList said = SaidSince(mark);
    for (qsizetype at = 0; at < said.size(); ++at) {
        if (QString(said.at(at)).remove(QChar(0x2068)).remove(QChar(0x2069)).contains(phrase))
            return at;
    }
    return -1;
}

bool TestOrca::Heard(qsizetype mark, const QString &phrase)
{
    // The isolates that set the tool's text apart in the window's sentences are not sounds: a
    // voice says nothing for them.
    const QStringList said = SaidSince(mark);
    return std::any_of(said.cbegin(), said.cend(), [&phrase](QString text) {
        return text.remove(QChar(0x2068)).remove(QChar(0x2069)).contains(phrase);
    });
}

#define HEARD_ALONE(mark, utterance)                                                               \
    QTRY_VERIFY2_WITH_TIMEOUT(                                                                     \
        HeardAlone(mark, QStringLiteral(utterance)),                                               \
        qPrintable(QStringLiteral("not heard alone: \"" utterance "\"; heard: ") +                 \
                   SaidSince(mark).join(QStringLiteral(" | "))),                                   \
        kHeardMs)

void TestOrca::Tabs(int count)
{
    Press(QStringList(count, QStringLiteral("Tab")));
}

void TestOrca::TabTo(const QString &control)
{
    for (int tabs = 0; tabs < 30; ++tabs) {
        const qsizetype moves = FLog->Focused().size();
        Press({"Tab"});
        QTRY_VERIFY_WITH_TIMEOUT(FLog->Focused().size() > moves, kHeardMs);
        QString focused = FLog->Focused().last();
        if (focused.remove(QChar(0x2068)).remove(QChar(0x2069)) == control)
            return;
    }
    QFAIL(qPrintable(QStringLiteral("Tab never reached \"%1\"").arg(control)));
}

#define HEARD(mark, phrase)                                                                        \
    QTRY_VERIFY2_WITH_TIMEOUT(Heard(mark, QStringLiteral(phrase)),                                 \
                              qPrintable(QStringLiteral("not heard: \"" phrase "\"; heard: ") +    \
                                         SaidSince(mark).join(QStringLiteral(" | "))),             \
                              kHeardMs)

void TestOrca::heardByKeysAlone()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VESK_DEMO_HOME"), FHome.filePath(QStringLiteral("demo")));
    // The download's new caption is said while it runs: on a slow machine Orca says it seconds
    // after the window shows it, and the demo's three seconds can be over by then.
    environment.insert(QStringLiteral("VESK_DEMO_PACE"), QStringLiteral("4"));
    // As a desktop with a screen reader on tells the program.
    environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    QProcess window;
    window.setProcessEnvironment(environment);
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    qsizetype mark = Mark();
    window.start(QStringLiteral(VESK_BUILD_DIR "/vesk-settings"),
                 {QStringLiteral("--vesk"), QStringLiteral(VESK_BUILD_DIR "/demo/vesk")});
    QVERIFY2(window.waitForStarted(30'000), qPrintable(window.errorString()));
    const auto stop = qScopeGuard([&window] {
        window.terminate();
        if (!window.waitForFinished(30'000)) {
            window.kill();
            window.waitForFinished(-1);
        }
    });

    // The window comes up with the page tabs holding the focus, its name said before the
    // summary of the settings.
    HEARD(mark, "Settings page tab list");
    HEARD(mark, "15 settings, ");
    QVERIFY(HeardAt(mark, QStringLiteral("Veskara Settings")) <
            HeardAt(mark, QStringLiteral("15 settings, ")));

    // The filter, and a pause in the typing; Down into the list reads the row with its columns.
    mark = Mark();
    Press({"ctrl+f"});
    HEARD(mark, "Filter settings text");
    mark = Mark();
    Type(QStringLiteral("thr"));
    HEARD(mark, "1 of 15 settings shown");
    mark = Mark();
    Press({"Down"});
    HEARD(mark, "Setting: threads");
    HEARD(mark, "Value: 8");

    // The value field says which setting it edits and what that setting takes.
    mark = Mark();
    Press({"Tab"});
    HEARD(mark, "Value of threads text");
    HEARD(mark, "CPU threads that a local model may use.");

    // Save by Enter: the message is said once, and the focus stays in the field.
    Press({"ctrl+a"});
    Type(QStringLiteral("4"));
    const qsizetype saved = Mark();
    Press({"Return"});
    HEARD(saved, "Saved: threads is now 4");

    // A page by its key says its name; a problem is said as a notification.
    mark = Mark();
    Press({"alt+2"});
    HEARD(mark, "Local models page tab");
    HEARD(mark, "Model text");
    mark = Mark();
    Press({"Tab"});
    HEARD(mark, "Download push button");
    // Enter presses the focused button, as Space does.
    mark = Mark();
    Press({"Return"});
    HEARD(mark, "notification Problem: Type a model name first");

    // A download, asked and answered by keys; its end is said.
    mark = Mark();
    Press({"shift+Tab"});
    HEARD(mark, "Model text");
    Type(QStringLiteral("llama3.2:1b"));
    mark = Mark();
    Press({"Tab"});
    HEARD(mark, "Download push button");
    mark = Mark();
    Press({"space"});
    HEARD(mark, "Download llama3.2:1b?");
    HEARD(mark, "Yes push button");
    // During its own run Download stays, to add to the queue, and keeps the focus: its new
    // caption is said, and that the download began. Its end is said at once on the page in
    // front, though the status line keeps it for its own page.
    mark = Mark();
    Press({"alt+y"});
    HEARD(mark, "Add to queue push button");
    HEARD(mark, "Downloading llama3.2:1b");
    Press({"alt+1"});
    HEARD(mark, "Settings page tab");
    HEARD(mark, "Done: llama3.2:1b");

    // The output pane, its text after a download and "Where to find models".
    mark = Mark();
    Press({"alt+2"});
    HEARD(mark, "Local models page tab");
    // The page gives the focus back to where it was, Download; past Remove and Refresh, both on
    // once the download has ended.
    HEARD(mark, "Download push button");
    mark = Mark();
    Tabs(3);
    HEARD(mark, "Where to find models push button");
    // Its text goes to the pane, where the focus is not: how much is said.
    mark = Mark();
    Press({"space"});
    HEARD(mark, "Where to find models: 6 lines in the output below");
    mark = Mark();
    Press({"Tab", "Tab"});
    HEARD(mark, "Models output read only text");
    // From the caret at the start, Orca's Say All (the keypad's +) reads each row whole, the last
    // character too: the reader takes the text's attributes in runs.
    mark = Mark();
    Press({"ctrl+Home"});
    Press({"KP_Add"});
    HEARD_ALONE(mark, "> vesk models pull llama3.2:1b");
    HEARD_ALONE(mark, "llama3.2:1b for ollama: 1.2 GB to download");
    HEARD_ALONE(mark, "done: llama3.2:1b, 1.2 GB on disk (pulled as robin)");
    HEARD(mark, "LocalAI    https://models.localai.io; type localai:<name>");

    // Tab goes from address to address, each selected and read; the menu from the keyboard
    // offers to open it.
    Press({"ctrl+Home"});
    mark = Mark();
    Press({"Tab"});
    HEARD(mark, "https://ollama.com/library");
    HEARD(mark, "selected");
    mark = Mark();
    Press({"Tab"});
    HEARD(mark, "https://huggingface.co/models?library=gguf");
    mark = Mark();
    Press({"shift+F10"});
    HEARD(mark, "Copy");
    mark = Mark();
    Press({"Down"});
    HEARD(mark, "Open link");
    mark = Mark();
    Press({"Escape"});
    HEARD(mark, "Models output");

    // The About box reads each key with what it does.
    mark = Mark();
    Press({"F1"});
    HEARD(mark, "About Veskara Settings dialog");
    HEARD(mark, "F5, Ctrl+R: reload the page shown");
    HEARD(mark, "Ctrl+L: show the command log");
    mark = Mark();
    Press({"Escape"});
    HEARD(mark, "Veskara Settings");

    // The Update page speaks for itself on its first visit and on Reload, from what the window
    // knows, where the settings' summary was said before.
    // The page's first control takes the focus.
    mark = Mark();
    Press({"alt+3"});
    HEARD(mark, "Update page tab");
    HEARD(mark, "Check for updates push button");
    HEARD(mark, "Veskara 2.3.1 is installed.");
    mark = Mark();
    Press({"F5"});
    HEARD(mark, "Veskara 2.3.1 is installed.");

    // Update now and Restart now are off, out of the Tab order, until the check and the update:
    // the message says when each can be reached, and the focus goes to Restart now.
    mark = Mark();
    Press({"space"});
    HEARD(mark, "A newer version is available. Update now is ready.");
    mark = Mark();
    Press({"Tab"});
    HEARD(mark, "Update now push button");
    mark = Mark();
    Press({"space"});
    HEARD(mark, "Update Veskara now?");
    mark = Mark();
    Press({"alt+y"});
    HEARD(mark, "Updated. Restart now opens the new version.");
    HEARD(mark, "Restart now push button");

    // Connect, above the list, turns on as the user moves to an agent that is not connected.
    mark = Mark();
    Press({"alt+4"});
    HEARD(mark, "Agents page tab");
    HEARD(mark, "6 agents listed, 2 installed but not connected.");
    // Connect is off: the first control is Refresh, and the list comes after it.
    HEARD(mark, "Refresh agents push button");
    mark = Mark();
    Tabs(1);
    HEARD(mark, "Agents tree");
    mark = Mark();
    Press({"Down"});
    HEARD(mark, "Agent: Codex CLI");
    HEARD(mark, "Connect is ready.");

    // The Save was said once, and nothing said the focus left the value field for the list.
    QCOMPARE(SaidSince(saved).filter(QStringLiteral("Saved: ")).size(), 1);
    QCOMPARE(SaidSince(saved).filter(QStringLiteral("Settings tree")).size(), 0);

    // A menu says its name and size as it opens, and starts at the value the setting has.
    mark = Mark();
    Press({"alt+1"});
    HEARD(mark, "Settings page tab");
    Press({"ctrl+f"});
    Type(QStringLiteral("log_l"));
    mark = Mark();
    Press({"Down"});
    HEARD(mark, "Setting: log_level");
    HEARD(mark, "row 1 of 1");
    mark = Mark();
    Press({"Down"});
    HEARD(mark, "end of list");
    // The list's menu, named after the list.
    mark = Mark();
    Press({"shift+F10"});
    HEARD(mark, "Settings, 6 items");
    Press({"Escape"});
    // The field reads its text whole and once, with its selection.
    mark = Mark();
    Press({"Tab"});
    HEARD(mark, "Value of log_level text");
    HEARD_ALONE(mark, "normal selected.");
    QCOMPARE(SaidSince(mark).filter(QRegularExpression(QStringLiteral("^norma"))).size(), 1);
    mark = Mark();
    Press({"alt+Down"});
    HEARD(mark, "Values of log_level, 4 items");
    HEARD(mark, "normal checked");
    QVERIFY(HeardAt(mark, QStringLiteral("Values of log_level")) <
            HeardAt(mark, QStringLiteral("normal checked")));
    mark = Mark();
    Press({"Escape"});
    HEARD(mark, "Value of log_level text");

    // Changes that the screen shows in place are said: Escape putting the stored value back,
    // a copy from the list, the theme button's new caption.
    Type(QStringLiteral("x"));
    mark = Mark();
    Press({"Escape"});
    HEARD(mark, "Put back: normal");
    mark = Mark();
    Press({"shift+Tab"});
    HEARD(mark, "Setting: log_level");
    mark = Mark();
    Press({"ctrl+c"});
    HEARD(mark, "Copied");
    TabTo(QStringLiteral("Light theme push button"));
    mark = Mark();
    Press({"space"});
    HEARD(mark, "Dark theme");

    // The settings' filter: a filter that leaves none says so; Changed only by its key says
    // how many it leaves; a value typed and not saved is heard as such in the list.
    mark = Mark();
    Press({"ctrl+f"});
    HEARD(mark, "Filter settings text");
    Press({"ctrl+a"});
    mark = Mark();
    Type(QStringLiteral("zzz"));
    HEARD(mark, "0 of 15 settings shown");
    HEARD(mark, "No setting matches \"zzz\".");
    Press({"Escape"});
    mark = Mark();
    Press({"alt+g"});
    HEARD(mark, "5 of 15 settings shown");
    mark = Mark();
    Press({"alt+g"});
    HEARD(mark, "15 of 15 settings shown");
    Type(QStringLiteral("log_l"));
    Press({"Return"});
    Type(QStringLiteral("quiet"));
    mark = Mark();
    Press({"shift+Tab"});
    HEARD(mark, "Value: quiet, not saved");
    // Dropped again, so that the window closes without asking.
    Press({"Tab"});
    mark = Mark();
    Press({"Escape"});
    HEARD(mark, "Put back: normal");

    QVERIFY2(window.state() == QProcess::Running, "the window ended on its own");
    window.terminate(); // as a desktop's logout closes it
    QVERIFY(window.waitForFinished(60'000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);

    // Without vesk the notice comes first: its first button says what the notice says, and Tab
    // goes on to the second, in their order on the screen.
    environment.insert(QStringLiteral("HOME"), FHome.path());
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.remove(QStringLiteral("VESK_BIN"));
    QProcess bare;
    bare.setProcessEnvironment(environment);
    bare.setProcessChannelMode(QProcess::ForwardedChannels);
    mark = Mark();
    bare.start(QStringLiteral(VESK_BUILD_DIR "/vesk-settings"), {QStringLiteral("--vesk"), {}});
    QVERIFY2(bare.waitForStarted(30'000), qPrintable(bare.errorString()));
    const auto stopBare = qScopeGuard([&bare] {
        bare.terminate();
        if (!bare.waitForFinished(30'000)) {
            bare.kill();
            bare.waitForFinished(-1);
        }
    });
    HEARD(mark, "Choose vesk... push button");
    HEARD(mark, "The vesk command was not found. Veskara keeps a folder that your AI agents share");
    mark = Mark();
    Press({"Tab"});
    HEARD(mark, "Look again push button");
}

QTEST_GUILESS_MAIN(TestOrca)
#include "test_orca.moc"
