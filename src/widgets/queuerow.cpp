#include "widgets/queuerow.h"

#include "core/isolate.h"
#include "core/markup.h"
#include "widgets/builders.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

TQueueRow::TQueueRow(QWidget *parent, const QString &name, const QString &accessibleName,
                     std::function<void(int index)> remove, std::function<void()> clear)
    : QWidget(parent), FRemove(std::move(remove))
{
    setObjectName(name);
    setAccessibleName(accessibleName);
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(6);
    FQueueLabel = NewLabel(this, QStringLiteral("FQueueLabel"),
                           tr("The downloads that start when the one running has ended"));
    row->addWidget(FQueueLabel);
    FRemoveButtons = new QWidget(this);
    FRemoveButtons->setObjectName(QStringLiteral("FQueueRemoveButtons"));
    auto *buttons = new QHBoxLayout(FRemoveButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    row->addWidget(FRemoveButtons);
    row->addStretch(1);
    FClearQueueButton = new QPushButton(tr("Clear queue"), this);
    FClearQueueButton->setObjectName(QStringLiteral("FClearQueueButton"));
    FClearQueueButton->setAccessibleName(FClearQueueButton->text());
    FClearQueueButton->setAutoDefault(false);
    // What its caption needs in any language, laid out or not.
    FClearQueueButton->setFixedWidth(FClearQueueButton->sizeHint().width());
    connect(FClearQueueButton, &QPushButton::clicked, this, std::move(clear));
    row->addWidget(FClearQueueButton);
    hide();
}

void TQueueRow::SetNames(const QStringList &names)
{
    // The focus stays in the row when the control that had it goes: on the one that takes its
    // place, else on Clear queue.
    int focused = -1;
    const QList<QPushButton *> old = FRemoveButtons->findChildren<QPushButton *>();
    for (int i = 0; i < old.size(); ++i) {
        if (old.at(i)->hasFocus())
            focused = i;
    }
    // Later: a button's own click may be what changed the queue.
    for (QPushButton *button : old) {
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
    auto *buttons = static_cast<QBoxLayout *>(FRemoveButtons->layout());
    for (int i = 0; i < names.size(); ++i) {
        // The name is the tool's word or the user's, shown as it is.
        auto *button = new QPushButton(QStringLiteral("\u00d7 ") + names.at(i), FRemoveButtons);
        button->setObjectName(QStringLiteral("FQueueRemoveButton"));
        const QString what = tr("Remove %1 from the queue").arg(Isolated(names.at(i)));
        button->setAccessibleName(what);
        button->setToolTip(PlainToolTip(what));
        button->setAutoDefault(false);
        button->setFlat(true);
        button->setFixedWidth(button->sizeHint().width());
        connect(button, &QPushButton::clicked, this, [this, i] { FRemove(i); });
        buttons->addWidget(button);
        // At once, not at the layout's next turn: the focus may have to go to it now.
        button->show();
    }
    // Tab goes through them in the queue's order, then to Clear queue.
    const QList<QPushButton *> made = FRemoveButtons->findChildren<QPushButton *>();
    if (!made.isEmpty())
        QWidget::setTabOrder(made.last(), FClearQueueButton);
    QStringList apart;
    for (const QString &name : names)
        apart.append(Isolated(name));
    FQueueLabel->setText(names.isEmpty() ? QString() : tr("Next: %1").arg(apart.join(u", ")));
    setAccessibleDescription(FQueueLabel->text());
    setVisible(!names.isEmpty());
    if (focused >= 0 && !names.isEmpty()) {
        const QList<QPushButton *> now = FRemoveButtons->findChildren<QPushButton *>();
        if (focused < now.size())
            now.at(focused)->setFocus();
        else
            FClearQueueButton->setFocus();
    }
}

QString TQueueRow::Text() const
{
    return FQueueLabel->text();
}
