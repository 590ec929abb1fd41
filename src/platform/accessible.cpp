#include "platform/accessible.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

// The status line as a status bar whose name is the message it shows; a label's own interface
// would give it the static-text role, which no reader looks at for the status.
class TStatusLineAccessible : public QAccessibleWidget
{
public:
    explicit TStatusLineAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StatusBar)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *StatusLineFactory(const QString &key, QObject *object)
{
    if (key != u"QLabel" || object->objectName() != u"FStatusLabel")
        return nullptr;
    return new TStatusLineAccessible(static_cast<QLabel *>(object));
}

} // namespace

void InstallStatusLineAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(StatusLineFactory);
        return true;
    }();
    (void)installed;
}
