#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// A queue of names that wait for the run going on: "Next: a, b", a control for each name that
// takes it out of the queue, and Clear queue. Hidden while the queue is empty.
class TQueueRow : public QWidget
{
    Q_OBJECT

public:
    TQueueRow(QWidget *parent, const QString &name, const QString &accessibleName,
              std::function<void(int index)> remove, std::function<void()> clear);

    void SetNames(const QStringList &names);
    // As the row reads: "Next: mistral:7b, gemma2:2b"; empty while the queue is.
    QString Text() const;
    QLabel *Label() const { return FQueueLabel; }

private:
    std::function<void(int index)> FRemove;
    QLabel *FQueueLabel = nullptr;
    QWidget *FRemoveButtons = nullptr; // their row
    QList<QPushButton *> FButtons;     // one for each name, in the queue's order
    QPushButton *FClearQueueButton = nullptr;
};
