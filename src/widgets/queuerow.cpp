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
    SizeButton(FClearQueueButton);
    connect(FClearQueueButton, &QPushButton::clicked, this, std::move(clear));
    row->addWidget(FClearQueueButton);
    hide();
}

void TQueueRow::SetNames(const QStringList &names)
{
    // The focus stays in the row when the control that had it goes: on the one that takes its
    // place, else on Clear queue.
    int focused = -1;
    for (int i = 0; i < FButtons.size(); ++i) {
        if (FButtons.at(i)->hasFocus())
            focused = i;
    }
    // Later, and under their row till then, so that the window takes them along if it goes
    // first: a button's own click may be what changed the queue.
    for (QPushButton *button : std::as_const(FButtons)) {
        button->hide();
        button->setObjectName(QString());
        button->deleteLater();
    }
    FButtons.clear();
    auto *buttons = static_cast<QBoxLayout *>(FRemoveButtons->layout());
    for (int i = 0; i < names.size(); ++i) {
        // The name is the user's word, shown as it is: an "&" in it marks no key.
        auto *button = new QPushButton(
            QStringLiteral("\u00d7 ") + Isolated(names.at(i)).replace(u'&', QStringLiteral("&&")),
            FRemoveButtons);
        button->setObjectName(QStringLiteral("FQueueRemoveButton"));
        const QString what = tr("Remove %1 from the queue").arg(Isolated(names.at(i)));
        button->setAccessibleName(what);
        button->setToolTip(PlainToolTip(what));
        button->setAutoDefault(false);
        button->setFlat(true);
        SizeButton(button);
        connect(button, &QPushButton::clicked, this, [this, i] { FRemove(i); });
        buttons->addWidget(button);
        FButtons.append(button);
        // At once, not at the layout's next turn: the focus may have to go to it now.
        button->show();
    }
    // Tab goes through them in the queue's order, then to Clear queue.
    if (!FButtons.isEmpty())
        QWidget::setTabOrder(FButtons.last(), FClearQueueButton);
    QStringList apart;
    for (const QString &name : names)
        apart.append(Isolated(name));
    FQueueLabel->setText(names.isEmpty() ? QString() : tr("Next: %1").arg(apart.join(u", ")));
    setAccessibleDescription(FQueueLabel->text());
    setVisible(!names.isEmpty());
    if (focused >= 0 && !names.isEmpty()) {
        if (focused < FButtons.size())
            FButtons.at(focused)->setFocus();
        else
            FClearQueueButton->setFocus();
    }
}

QString TQueueRow::Text() const
{
    return FQueueLabel->text();
}
