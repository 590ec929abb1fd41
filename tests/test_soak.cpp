// Thousands of runs in one process: each must give back its descriptors, its child and its
// memory, or a window left open for days runs out of them.

#include "await.h"
#include "frame/mainform.h"
#include "processes.h"
#include "shown.h"
#include "widgets/outputpane.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

namespace {

struct TFootprint
{
    QStringList Descriptors;
    QStringList Children;
    qint64 ResidentKb = 0;
};

TFootprint Now()
{
    // Painting starts threads of Qt's pool, each with a descriptor of its own, and they end
    // when idle for a while; they are let go first so that only what the runs hold counts.
    QThreadPool::globalInstance()->waitForDone();
    return {OpenDescriptors(), ChildrenOfThisProcess(), ResidentKb()};
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manyRunsLeaveNothingBehind();
};

void TestSoak::manyRunsLeaveNothingBehind()
{
    // echo as the tool: the fastest child there is, so the runs' own cost is what is measured.
    TMainForm form({QStringLiteral("--vesk"), QStringLiteral("/bin/echo")});
    AwaitRuns();
    auto *reload = form.findChild<QPushButton *>(QStringLiteral("FReloadButton"));
    auto *status = form.findChild<QLabel *>(QStringLiteral("FStatusLabel"));
    auto *pane = form.findChild<TOutputPane *>(QStringLiteral("FModelsOutput"));
    QVERIFY(Shown(form));

    // Each reload of the settings runs the tool twice, captured.
    const auto captured = [&](int runs) {
        for (int i = 0; i < runs / 2; ++i) {
            reload->click();
            AwaitRuns();
        }
    };
    const auto live = [&](int runs) {
        for (int i = 0; i < runs; ++i) {
            if (!Await(form.RunVeskLive({QStringLiteral("live")}, pane)).Succeeded())
                QFAIL("a live run failed");
            pane->clear();
        }
    };
    // Qt sets up some things on first use (the child watcher, caches); they are not leaks.
    captured(100);
    live(20);
    const TFootprint before = Now();

    captured(2'000);
    live(200);
    QCOMPARE(status->text(),
             QStringLiteral("0 settings, 0 not at their default. Changes apply to the next vesk "
                            "command. You change "
                            "them as \"\"."));
    const TFootprint after = Now();
    qInfo("descriptors %lld -> %lld, children %lld -> %lld, resident %lld kB -> %lld kB",
          qint64(before.Descriptors.size()), qint64(after.Descriptors.size()),
          qint64(before.Children.size()), qint64(after.Children.size()), before.ResidentKb,
          after.ResidentKb);

    QVERIFY2(after.Descriptors == before.Descriptors,
             qPrintable(before.Descriptors.join(u", ") + QStringLiteral("\nnow:  ") +
                        after.Descriptors.join(u", ")));
    QCOMPARE(after.Children, before.Children);
    QCOMPARE(after.Children, QStringList());
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back on purpose; LeakSanitizer checks for leaks here.
#else
    QVERIFY2(after.ResidentKb - before.ResidentKb < 5 * 1024,
             qPrintable(QString::number(after.ResidentKb - before.ResidentKb)));
#endif
}

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
