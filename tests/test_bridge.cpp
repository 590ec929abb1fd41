#include <QTest>
class TestBridge : public QObject { Q_OBJECT private Q_SLOTS: void nothing() {} };
QTEST_GUILESS_MAIN(TestBridge)
#include "test_bridge.moc"
